/*
 * Shows one modem strings list in a two-column table and changes it through the string dialog.
 * UpdateDisplayData takes the node's list, rebuild refills the table from that list and puts the
 * focus back on a row, and updateButtons enables the buttons from the strings rules and the
 * focused row. Adding, editing and deleting each hand the change to a model rule, then rebuild the
 * table from the changed record and report the node to the host. A refused or cancelled change
 * returns before either step.
 */
#include "TfrmModemStrings.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "TfrmStringAdd.h"
#include "model/Configuration.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/recipients/RecipientWidgets.h"

namespace telmara {

TfrmModemStrings::TfrmModemStrings(EditorHost& host, QWidget* parent) : EditorPanel(host, parent)
{
    auto* layout = new QVBoxLayout(this);
    const ListButtons buttons = addListButtons(*layout, *this);
    add_ = buttons.add;
    edit_ = buttons.edit;
    delete_ = buttons.remove;

    model_ = new QStandardItemModel(0, 2, this);
    model_->setHorizontalHeaderLabels({tr("Name"), tr("Value")});
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("stringTable"));
    table_->setModel(model_);
    setUpListView(*table_);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_, 1);

    connect(add_, &QPushButton::clicked, this, &TfrmModemStrings::addString);
    connect(edit_, &QPushButton::clicked, this, &TfrmModemStrings::editString);
    connect(delete_, &QPushButton::clicked, this, &TfrmModemStrings::deleteString);
    connect(table_, &QTableView::doubleClicked, this, &TfrmModemStrings::editString);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmModemStrings::updateButtons);
    updateButtons();
}

void TfrmModemStrings::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    // Compared before setShownNode, which makes the node the shown one. Showing the same node
    // again keeps the focused row; another node starts with no focus (-1).
    const bool sameNode = node == shownNode();
    setShownNode(node);
    // A null node gives an empty list whose `list` is null, so the table is empty and add stays
    // disabled.
    list_ = node ? modemStringListOf(*node) : ModemStringList{};
    rebuild(sameNode ? focusedRow() : -1);
}

int TfrmModemStrings::focusedRow() const
{
    const QModelIndex current = table_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TfrmModemStrings::rebuild(int focusRow)
{
    // The whole table is rebuilt from `list_` each time, so it always mirrors the record rather
    // than being patched row by row.
    model_->removeRows(0, model_->rowCount());
    if (list_.list) {
        for (const TModemString& s : *list_.list)
            model_->appendRow({new QStandardItem(s.Name), new QStandardItem(s.Value)});
    }
    table_->resizeColumnToContents(0);
    // An empty list still gets a name column wide enough to read the header and a name.
    table_->setColumnWidth(0, std::max(table_->columnWidth(0), 180));
    // Clamps the focus to the last row. For example, deleting row 2 of 3 rebuilds with 2 rows, so
    // row 1 gets the focus. An empty table leaves -1 and nothing is selected.
    if (focusRow >= model_->rowCount()) focusRow = model_->rowCount() - 1;
    if (focusRow >= 0) {
        table_->setCurrentIndex(model_->index(focusRow, 0));
        table_->scrollTo(table_->currentIndex());
    }
    updateButtons();
}

void TfrmModemStrings::updateButtons()
{
    // The second argument is true only when a list is shown and a row has the focus.
    const ModemStringButtons allowed =
        modemStringButtons(list_.isSystemStrings, list_.list && focusedRow() >= 0);
    add_->setEnabled(list_.list && allowed.add);
    edit_->setEnabled(allowed.edit);
    delete_->setEnabled(allowed.remove);
}

void TfrmModemStrings::addString()
{
    // Refuses when there is no list or the list holds system strings, even though the button may
    // already be disabled.
    if (!list_.list || list_.isSystemStrings) return;
    Configuration& config = host().configuration();
    // The settings document cannot hold more; refuse before anything is typed.
    const QString refusal = userStringAddRefusal(config);
    if (!refusal.isEmpty()) {
        showRecipientError(host().dialogParent(), refusal);
        return;
    }
    TfrmStringAdd::Setup setup;
    setup.adding = true;
    // The store captures `config` by reference; the dialog runs modally inside this method, so the
    // reference outlives every call.
    TfrmStringAdd dialog(
        setup,
        [&config](const QString& name, const QString& value) {
            return addUserString(config, name, value);
        },
        host().dialogParent());
    if (dialog.exec() != QDialog::Accepted) return;
    // Passes the old row count. For example, 3 rows before the add and 4 after puts the focus on
    // row 3, the row just past the old ones.
    rebuild(model_->rowCount());
    host().configurationChanged(shownNode());
}

void TfrmModemStrings::editString()
{
    const int row = focusedRow();
    // The row must also index the record's list, not just the table.
    if (!list_.list || row < 0 || row >= static_cast<int>(list_.list->size())) return;
    Configuration& config = host().configuration();
    const TModemString& entry = (*list_.list)[static_cast<std::size_t>(row)];
    TfrmStringAdd::Setup setup;
    setup.adding = false;
    setup.name = entry.Name;
    setup.value = entry.Value;
    TfrmStringAdd::Store store;
    // A system string keeps its name and only gets a new value, with its initial value shown for
    // reference. A user string may also be renamed.
    if (list_.isSystemStrings) {
        setup.nameEditable = false;
        setup.showInitialValue = true;
        setup.initialValue = systemStringInitialValue(entry.Name);
        // `row` is captured by value, so the store acts on the row that was focused when the
        // dialog opened.
        store = [&config, row](const QString&, const QString& value) {
            return editSystemString(config, row, value);
        };
    } else {
        store = [&config, row](const QString& name, const QString& value) {
            return editUserString(config, row, name, value);
        };
    }
    TfrmStringAdd dialog(setup, std::move(store), host().dialogParent());
    if (dialog.exec() != QDialog::Accepted) return;
    rebuild(row);
    host().configurationChanged(shownNode());
}

void TfrmModemStrings::deleteString()
{
    const int row = focusedRow();
    if (!list_.list || list_.isSystemStrings || row < 0) return;
    // A declined question returns with nothing changed.
    if (!askRecipientQuestion(host().dialogParent(), deleteStringQuestion())) return;
    const ModemStringOutcome outcome = deleteUserString(host().configuration(), row);
    // A failed delete leaves the table as it is; its message is shown only if it is non-empty.
    if (!outcome.done) {
        if (!outcome.message.isEmpty()) showRecipientError(host().dialogParent(), outcome.message);
        return;
    }
    // After the delete, rebuild clamps `row` when the last row was removed.
    rebuild(row);
    host().configurationChanged(shownNode());
}

}  // namespace telmara
