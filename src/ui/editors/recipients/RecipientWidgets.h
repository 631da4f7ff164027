#pragma once
// Pieces shared by the subscriber and group lists and their dialogs: display order, list
// view set-up, the Add/Edit/Delete button row and the product's message boxes.

#include <QString>
#include <vector>

class QAbstractItemView;
class QBoxLayout;
class QPushButton;
class QWidget;

namespace telmara {

class Recipients;
struct Subscriber;

// Subscribers sorted by name (ignoring letter case), then by phone; ties keep list order.
std::vector<const Subscriber*> subscribersInDisplayOrder(const Recipients& recipients);

// Read-only, whole-row, single selection with alternating row colours.
void setUpListView(QAbstractItemView& view);

struct ListButtons {
    QPushButton* add = nullptr;     // owned by the parent widget
    QPushButton* edit = nullptr;    // owned by the parent widget
    QPushButton* remove = nullptr;  // owned by the parent widget
};
// Adds a row of "Add", "Edit", "Delete" buttons to `layout`; the buttons belong to `owner`.
ListButtons addListButtons(QBoxLayout& layout, QWidget& owner);

// Modal boxes titled with the application's name: an error with OK, a question with
// Yes/No that answers true for Yes, and a warning with Yes/No.
void showRecipientError(QWidget* parent, const QString& text);
bool askRecipientQuestion(QWidget* parent, const QString& text);
bool askRecipientWarning(QWidget* parent, const QString& text);

}  // namespace telmara
