/*
 * Lists the configuration's subscribers in a table, one row each in the order
 * subscribersInDisplayOrder gives. A hidden ID column maps each row back to its subscriber. Add
 * and edit go through a modal TfrmAbonentEdit dialog, delete through a confirmation question. Each
 * changes Recipients and then rebuilds the whole model from the configuration, putting the focus
 * back by subscriber id. Unlike the groups panel, changes here report only configurationChanged
 * and do not ask the host to refresh group lists.
 */
#include "TfrmAbonents.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "RecipientWidgets.h"
#include "TfrmAbonentEdit.h"
#include "model/Configuration.h"
#include "ui/editors/EditorHost.h"

namespace telmara {
namespace {

// The order must match the header labels in the constructor. IdColumn holds the id as display
// text, which focusedSubscriberId parses back.
enum Column {
    IdColumn,
    NameColumn,
    ActiveColumn,
    TelColumn,
    SendSmsColumn,
    EmailColumn,
    SendEmailColumn,
    TelegramColumn,
    SendTelegramColumn,
    ColumnCount
};

std::unique_ptr<QStandardItem> textItem(const QString& text)
{
    return std::make_unique<QStandardItem>(text);
}

// A check indicator with no text. Nothing here reads its state back, and the next rebuild redraws
// it from the configuration.
std::unique_ptr<QStandardItem> flagItem(bool on)
{
    auto item = std::make_unique<QStandardItem>();
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

}  // namespace

TfrmAbonents::TfrmAbonents(EditorHost& host, QWidget* parent) : EditorPanel(host, parent)
{
    auto* layout = new QVBoxLayout(this);
    const ListButtons buttons = addListButtons(*layout, *this);
    edit_ = buttons.edit;
    delete_ = buttons.remove;

    model_ = new QStandardItemModel(0, ColumnCount, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Subscriber"),
                                       QStringLiteral("Active"), QStringLiteral("Phone number"),
                                       QStringLiteral("Send SMS"), QStringLiteral("Email"),
                                       QStringLiteral("Send Email"), QStringLiteral("Telegram ID"),
                                       QStringLiteral("Send telegram")});
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("subscriberTable"));
    table_->setModel(model_);
    setUpListView(*table_);
    // The column is hidden but stays in the model, because it is the only link from a row to its
    // subscriber.
    table_->setColumnHidden(IdColumn, true);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_, 1);

    connect(buttons.add, &QPushButton::clicked, this, &TfrmAbonents::addSubscriber);
    connect(edit_, &QPushButton::clicked, this, &TfrmAbonents::editSubscriber);
    connect(delete_, &QPushButton::clicked, this, &TfrmAbonents::deleteSubscriber);
    // No enabled check is needed here: editSubscriber itself falls back to adding when the row has
    // no subscriber.
    connect(table_, &QTableView::doubleClicked, this, &TfrmAbonents::editSubscriber);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmAbonents::updateButtons);
    updateButtons();
}

void TfrmAbonents::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    setShownNode(node);
    // The focus is read before rebuild clears the rows.
    rebuild(focusedSubscriberId());
}

int TfrmAbonents::focusedSubscriberId() const
{
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return -1;
    // The id is read from the row, so any focused column works; a row whose ID cell reads "17"
    // gives 17.
    return model_->item(current.row(), IdColumn)->data(Qt::DisplayRole).toInt();
}

void TfrmAbonents::rebuild(int focusId)
{
    model_->removeRows(0, model_->rowCount());
    int focusRow = -1;
    for (const Subscriber* s : subscribersInDisplayOrder(host().configuration().recipients())) {
        // rowCount is taken before the append, so it equals the new row's index: with three rows
        // already added, this subscriber lands at row 3.
        if (s->Id == focusId) focusRow = model_->rowCount();
        // The model takes ownership of the released items, and their order must follow the Column
        // enum.
        model_->appendRow({textItem(QString::number(s->Id)).release(), textItem(s->Name).release(),
                           flagItem(s->Active).release(), textItem(s->Tel).release(),
                           flagItem(s->SendSMS).release(), textItem(s->Email).release(),
                           flagItem(s->SendEmail).release(), textItem(s->Telegram).release(),
                           flagItem(s->SendTelegram).release()});
    }
    table_->resizeColumnsToContents();
    if (focusRow >= 0) {
        // The focus goes to NameColumn because the ID column is hidden.
        table_->setCurrentIndex(model_->index(focusRow, NameColumn));
        table_->scrollTo(table_->currentIndex());
    }
    updateButtons();
}

void TfrmAbonents::updateButtons()
{
    // Any focused row enables both buttons; this list has no built-in entries to protect.
    const bool focused = table_->currentIndex().isValid();
    edit_->setEnabled(focused);
    delete_->setEnabled(focused);
}

bool TfrmAbonents::runDialog(const Subscriber& start, Subscriber& result)
{
    TfrmAbonentEdit dialog(host().configuration().recipients(), start, host().dialogParent());
    if (dialog.exec() != QDialog::Accepted) return false;
    result = dialog.subscriber();
    return true;
}

void TfrmAbonents::addSubscriber()
{
    Subscriber entered;
    // The default Subscriber only seeds the dialog. The stored id comes from nextFreeSubscriberId
    // after the dialog is accepted.
    if (!runDialog(Subscriber{}, entered)) return;
    Recipients& recipients = host().configuration().recipients();
    const int id = recipients.nextFreeSubscriberId();
    recipients.AppendAbonent(id, entered.Name, entered.Tel, entered.SendSMS, entered.Email,
                             entered.SendEmail, entered.Telegram, entered.SendTelegram,
                             entered.Active);
    // Only group 1's members changed, not the list of groups: the group choices of the
    // other editors stay valid, and the groups panel rebuilds its member rows when shown.
    rebuild(id);
    host().configurationChanged(shownNode());
}

void TfrmAbonents::editSubscriber()
{
    const Subscriber* current =
        host().configuration().recipients().subscriberById(focusedSubscriberId());
    // A null here means there is no focus or the focused id is gone, and the user gets the add
    // dialog instead.
    if (!current) {
        addSubscriber();
        return;
    }
    Subscriber entered;
    if (!runDialog(*current, entered)) return;
    // The record is passed whole and the focus follows entered.Id, so this relies on the dialog's
    // result keeping the edited subscriber's id.
    host().configuration().recipients().updateSubscriber(entered);
    rebuild(entered.Id);
    host().configurationChanged(shownNode());
}

void TfrmAbonents::deleteSubscriber()
{
    const int id = focusedSubscriberId();
    if (id < 0) return;
    if (!askRecipientQuestion(host().dialogParent(),
                              QStringLiteral("Do you really want to delete the selected "
                                             "subscriber?")))
        return;
    // The row is taken while the model still shows the deleted subscriber, because rebuild will
    // drop it.
    const int row = table_->currentIndex().row();
    host().configuration().recipients().deleteSubscriber(id);
    // Keep the focus near the deleted row so several rows can be deleted in a row.
    const QStandardItem* next =
        model_->item(row + 1 < model_->rowCount() ? row + 1 : row - 1, IdColumn);
    rebuild(next ? next->data(Qt::DisplayRole).toInt() : -1);
    host().configurationChanged(shownNode());
}

}  // namespace telmara
