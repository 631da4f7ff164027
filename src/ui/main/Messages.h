#pragma once
// The window's message boxes: modal, titled with the program's name, answered by the user.

#include <QString>

class QWidget;

namespace telmara {

void showError(QWidget* parent, const QString& text);
// An error box with its own caption.
void showError(QWidget* parent, const QString& text, const QString& title);
void showInformation(QWidget* parent, const QString& text, const QString& title);
// Yes/No question; true for Yes.
bool askYesNo(QWidget* parent, const QString& text);

enum class SaveChangesAnswer { Save, Discard, Cancel };
// Save / Discard / Cancel question about unsaved changes; Escape and closing the box cancel.
SaveChangesAnswer askSaveChanges(QWidget* parent, const QString& text);

}  // namespace telmara
