/*
 * Modal dialog that edits a group's name and members. Each table row holds one subscriber in
 * display order, with a check item carrying the subscriber's id. Checking a box or double-clicking
 * a row changes membership. group() collects the checked ids into the result, and tryAccept checks
 * the name and asks before accepting an empty group.
 */
#include "TfrmAbonentGroupEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "RecipientWidgets.h"

namespace telmara {
namespace {

// The id is kept on the check item, so selectedIds does not depend on row positions matching any
// list.
constexpr int kIdRole = Qt::UserRole + 1;
// ColumnCount is the last enumerator, so it equals the number of columns, 3.
enum Column { SelectedColumn, NameColumn, PhoneColumn, ColumnCount };

}  // namespace

TfrmAbonentGroupEdit::TfrmAbonentGroupEdit(const Recipients& recipients,
                                           const RecipientGroup& group, QWidget* parent)
    : QDialog(parent), recipients_(recipients), id_(group.GroupID)
{
    setWindowTitle(id_ < 0 ? QStringLiteral("Adding a new group of subscribers")
                           : QStringLiteral("Edit group of subscribers"));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    layout->addLayout(form);
    name_ = new QLineEdit(group.GroupName, this);
    name_->setObjectName(QStringLiteral("nameEdit"));
    form->addRow(QStringLiteral("Name"), name_);

    layout->addWidget(new QLabel(QStringLiteral("Group subscribers"), this));
    model_ = new QStandardItemModel(0, ColumnCount, this);
    model_->setHorizontalHeaderLabels(
        {QStringLiteral("Выбран"), QStringLiteral("Subscriber"), QStringLiteral("Phone number")});
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("subscriberTable"));
    table_->setModel(model_);
    setUpListView(*table_);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_, 1);
    fillSubscribers(group);
    // Columns are sized after filling so the widths fit the subscriber names and phones.
    table_->resizeColumnsToContents();
    connect(table_, &QTableView::doubleClicked, this, &TfrmAbonentGroupEdit::toggleRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAbonentGroupEdit::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(480, 420);
}

void TfrmAbonentGroupEdit::fillSubscribers(const RecipientGroup& group)
{
    const QList<int> members = group.memberIds();
    // The disabled text brush greys out inactive subscribers. Their rows can still be checked.
    const QBrush inactive = palette().brush(QPalette::Disabled, QPalette::Text);
    for (const Subscriber* s : subscribersInDisplayOrder(recipients_)) {
        // Items stay in unique_ptrs until appendRow takes ownership of all three through release.
        auto check = std::make_unique<QStandardItem>();
        check->setCheckable(true);
        // Rows exist only for current subscribers. A member id with no matching subscriber gets no
        // row, so group() drops it.
        check->setCheckState(members.contains(s->Id) ? Qt::Checked : Qt::Unchecked);
        check->setData(s->Id, kIdRole);
        auto name = std::make_unique<QStandardItem>(s->Name);
        auto phone = std::make_unique<QStandardItem>(s->Tel);
        if (!s->Active) {
            name->setForeground(inactive);
            phone->setForeground(inactive);
        }
        model_->appendRow({check.release(), name.release(), phone.release()});
    }
}

void TfrmAbonentGroupEdit::toggleRow(const QModelIndex& index)
{
    // A double-click on any column toggles the row's check item. A row without one is ignored.
    QStandardItem* check = model_->item(index.row(), SelectedColumn);
    if (!check) return;
    check->setCheckState(check->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

QList<int> TfrmAbonentGroupEdit::selectedIds() const
{
    QList<int> ids;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QStandardItem* check = model_->item(row, SelectedColumn);
        if (check->checkState() == Qt::Checked) ids.append(check->data(kIdRole).toInt());
    }
    return ids;
}

RecipientGroup TfrmAbonentGroupEdit::group() const
{
    // Members appear in table order, which is the display order, not the order they were stored
    // in.
    return {id_, name_->text().trimmed(), joinIds(selectedIds())};
}

void TfrmAbonentGroupEdit::tryAccept()
{
    // The check trims the name, matching what group() returns.
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        showRecipientError(this, QStringLiteral("Subscriber group is not set!"));
        name_->setFocus();
        return;
    }
    for (const RecipientGroup& other : recipients_.groups()) {
        // The group's own id is skipped, so renaming "Duty" to "duty" passes. " Duty " and "DUTY"
        // collide with another group, since both sides are trimmed and compared ignoring case.
        if (other.GroupID != id_ &&
            other.GroupName.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            showRecipientError(this, QStringLiteral("A group with this name already exists!"));
            name_->setFocus();
            return;
        }
    }
    // An empty group is allowed once the user answers Yes. Answering No keeps the dialog open with
    // focus on the table.
    if (selectedIds().isEmpty() &&
        !askRecipientWarning(this, QStringLiteral("No subscribers selected! Continue?"))) {
        table_->setFocus();
        return;
    }
    accept();
}

}  // namespace telmara
