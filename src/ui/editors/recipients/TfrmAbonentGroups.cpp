/*
 * Shows the configuration's recipient groups as a two-column tree. Each top row names a group, and
 * each member that has a loaded subscriber gets a child row under it. Add, edit and delete first
 * change the configuration's Recipients, then rebuild clears the model and refills it, keeping the
 * focused group and the groups the user had expanded. After each change the host refreshes the
 * other forms' group lists and is told that the configuration changed. Edit and Delete are enabled
 * only for groups whose id is above kAllSubscribersGroupId.
 */
#include "TfrmAbonentGroups.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>

#include "RecipientWidgets.h"
#include "TfrmAbonentGroupEdit.h"
#include "model/Configuration.h"
#include "model/GroupReferences.h"
#include "ui/editors/EditorHost.h"

namespace telmara {
namespace {

// kGroupIdRole sits on a group row's name cell and on each member row's first cell, so either row
// type resolves to its group; kSubscriberIdRole is only on member rows.
constexpr int kGroupIdRole = Qt::UserRole + 1;
constexpr int kSubscriberIdRole = Qt::UserRole + 2;
// The order must match the header labels set in the constructor.
enum Column { NameColumn, SubscriberColumn, ColumnCount };

}  // namespace

TfrmAbonentGroups::TfrmAbonentGroups(EditorHost& host, QWidget* parent) : EditorPanel(host, parent)
{
    auto* layout = new QVBoxLayout(this);
    const ListButtons buttons = addListButtons(*layout, *this);
    edit_ = buttons.edit;
    delete_ = buttons.remove;

    model_ = new QStandardItemModel(0, ColumnCount, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Subscriber")});
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("groupTree"));
    tree_->setModel(model_);
    setUpListView(*tree_);
    // A double-click edits the group instead of folding it.
    tree_->setExpandsOnDoubleClick(false);
    layout->addWidget(tree_, 1);

    connect(buttons.add, &QPushButton::clicked, this, &TfrmAbonentGroups::addGroup);
    connect(edit_, &QPushButton::clicked, this, &TfrmAbonentGroups::editGroup);
    connect(delete_, &QPushButton::clicked, this, &TfrmAbonentGroups::deleteGroup);
    // A double-click goes through the same check as the Edit button, so built-in groups and empty
    // space do nothing.
    connect(tree_, &QTreeView::doubleClicked, this, [this] {
        if (edit_->isEnabled()) editGroup();
    });
    // The connection needs the selection model, which exists only after setModel.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmAbonentGroups::updateButtons);
    // There is no current index yet, so focusedGroupId gives -1 and both buttons start disabled.
    updateButtons();
}

void TfrmAbonentGroups::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    setShownNode(node);
    // The focused group is read before rebuild removes the rows that hold it.
    rebuild(focusedGroupId());
}

int TfrmAbonentGroups::focusedGroupId() const
{
    const QModelIndex current = tree_->currentIndex();
    if (!current.isValid()) return -1;
    // A click on a member's name lands in SubscriberColumn, whose cell has no group id; moving to
    // NameColumn reaches groupCell, which carries it. A group row's empty second cell is handled
    // the same way.
    return current.siblingAtColumn(NameColumn).data(kGroupIdRole).toInt();
}

void TfrmAbonentGroups::rememberExpanded()
{
    // Only top-level group rows are visited. Opened ids are added and closed ones removed, so the
    // set follows the user's latest toggles across the rebuild.
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QModelIndex index = model_->index(row, NameColumn);
        const int id = index.data(kGroupIdRole).toInt();
        if (tree_->isExpanded(index))
            expanded_.insert(id);
        else
            expanded_.remove(id);
    }
}

void TfrmAbonentGroups::rebuild(int focusId)
{
    rememberExpanded();
    // Clearing the rows also loses the current index, which is why the caller passes focusId.
    model_->removeRows(0, model_->rowCount());
    const Recipients& recipients = host().configuration().recipients();
    QModelIndex focus;
    for (const RecipientGroup& group : recipients.groups()) {
        auto top = std::make_unique<QStandardItem>(group.GroupName);
        top->setData(group.GroupID, kGroupIdRole);
        for (int member : group.memberIds()) {
            // Members without a subscriber (none loaded yet) have nothing to show.
            const Subscriber* s = recipients.subscriberById(member);
            if (!s) continue;
            auto groupCell = std::make_unique<QStandardItem>();
            groupCell->setData(group.GroupID, kGroupIdRole);
            groupCell->setData(member, kSubscriberIdRole);
            auto nameCell = std::make_unique<QStandardItem>(s->Name);
            // Ownership passes to the model on release; the unique_ptrs only cover the time before
            // the append.
            top->appendRow({groupCell.release(), nameCell.release()});
        }
        // The group's second cell is left empty, because only member rows show a subscriber name.
        model_->appendRow({top.release(), std::make_unique<QStandardItem>().release()});
        const QModelIndex index = model_->index(model_->rowCount() - 1, NameColumn);
        // Expansion and focus need the row's index, which exists only after the append.
        if (expanded_.contains(group.GroupID)) tree_->expand(index);
        if (group.GroupID == focusId) focus = index;
    }
    tree_->resizeColumnToContents(NameColumn);
    // If no group has focusId (for example -1 after a delete), the tree has no current index and
    // both buttons end up disabled.
    if (focus.isValid()) {
        tree_->setCurrentIndex(focus);
        tree_->scrollTo(focus);
    }
    updateButtons();
}

void TfrmAbonentGroups::updateButtons()
{
    // The two built-in groups are fixed; everything else refers to them.
    const bool editable = focusedGroupId() > kAllSubscribersGroupId;
    // Both -1 (no focus) and the built-in ids compare at or below kAllSubscribersGroupId.
    edit_->setEnabled(editable);
    delete_->setEnabled(editable);
}

bool TfrmAbonentGroups::runDialog(const RecipientGroup& start, RecipientGroup& result)
{
    TfrmAbonentGroupEdit dialog(host().configuration().recipients(), start, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    // On cancel, result is left as it was.
    result = dialog.group();
    return true;
}

void TfrmAbonentGroups::addGroup()
{
    RecipientGroup entered;
    // The dialog starts from id -1 and empty fields; the real id comes from nextFreeGroupId only
    // after the dialog is accepted.
    if (!runDialog(RecipientGroup{-1, {}, {}}, entered)) return;
    Recipients& recipients = host().configuration().recipients();
    const int id = recipients.nextFreeGroupId();
    recipients.AppendAbonentGroup(id, entered.GroupName, entered.AbonentIDsComaSeparated);
    // A new group opens expanded so its members show at once.
    expanded_.insert(id);
    rebuild(id);
    // The list of groups changed, so other editors' group choices are refilled before the change
    // is reported.
    host().UpdateAllFormsWithNewGroups();
    host().configurationChanged(shownNode());
}

void TfrmAbonentGroups::editGroup()
{
    const int id = focusedGroupId();
    const RecipientGroup* current = host().configuration().recipients().groupById(id);
    // No focus (-1) or an id that no longer exists falls back to adding a group.
    if (!current) {
        addGroup();
        return;
    }
    if (Recipients::isBuiltInGroup(id)) return;
    RecipientGroup entered;
    if (!runDialog(*current, entered)) return;
    host().configuration().recipients().updateGroup(id, entered.GroupName,
                                                    entered.AbonentIDsComaSeparated);
    rebuild(id);
    host().UpdateAllFormsWithNewGroups();
    host().configurationChanged(shownNode());
}

void TfrmAbonentGroups::deleteGroup()
{
    const int id = focusedGroupId();
    if (id < 0 || Recipients::isBuiltInGroup(id)) return;
    if (!askRecipientQuestion(host().dialogParent(),
                              QStringLiteral("Are you sure you want to delete the selected "
                                             "group of subscribers?")))
        return;
    // References to the group go with it: a later group may be given the same id.
    deleteRecipientGroup(host().configuration(), id);
    // Dropping the id here keeps a later group that reuses it from opening expanded.
    expanded_.remove(id);
    rebuild(-1);
    host().UpdateAllFormsWithNewGroups();
    host().configurationChanged(shownNode());
}

}  // namespace telmara
