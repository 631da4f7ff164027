#pragma once
// Pieces the tests of the window's unsaved changes share: a device panel whose name edit
// stays pending until FinishEnteringName, and an answer for file dialogs.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ModalDriver.h"
#include "model/ModelError.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/EditorPanel.h"

namespace telmara::test {

// Edits a device's name; stores it only when the window asks for pending edits. An empty
// name is refused with an error.
class PendingNamePanel : public EditorPanel {
public:
    PendingNamePanel(EditorHost& host, QWidget* parent)
        : EditorPanel(host, parent), nameEdit(new QLineEdit(this))
    {
        (new QVBoxLayout(this))->addWidget(nameEdit);
    }

    static QString refusal() { return QStringLiteral("A device needs a name."); }

    void UpdateDisplayData(TreeNode* node) override
    {
        setShownNode(node);
        nameEdit->setText(node ? node->caption() : QString());
    }

    void FinishEnteringName() override
    {
        TreeNode* node = shownNode();
        if (!node || nameEdit->text() == node->caption()) return;
        if (nameEdit->text().isEmpty()) {
            nameEdit->setText(node->caption());
            throw UserError(refusal());
        }
        ++commits;
        node->dataAs<TBasicDevice>()->Name = nameEdit->text();
        node->setCaption(nameEdit->text());
        host().configurationChanged(node);
    }

    QLineEdit* nameEdit;  // owned by this panel
    int commits = 0;
};

// Chooses `path` in the next file dialog.
inline ModalDriver::Handler chooseFile(const QString& path)
{
    return [path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) {
            ADD_FAILURE() << "expected a file dialog, got " << w->metaObject()->className();
            w->close();
            return;
        }
        // selectFile() leaves the name field alone while it has the focus: type the name.
        dialog->setDirectory(QFileInfo(path).absolutePath());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            ADD_FAILURE() << "the file dialog has no name field";
            dialog->reject();
            return;
        }
        name->setText(QFileInfo(path).fileName());
        static_cast<QDialog*>(dialog)->accept();  // the file dialog's own accept
    };
}

}  // namespace telmara::test
