/*
 * Fills a list with network names and keeps each network's code in the item's user role. Select is
 * enabled only while the selected item's code is above zero. Select, Enter on the default button
 * and an allowed double click all go through selectClicked, which stores the code as decimal text
 * and accepts.
 */
#include "TfrmOperators.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace telmara {

TfrmOperators::TfrmOperators(const QList<OperatorEntry>& entries, int currentIndex, QWidget* parent)
    : QDialog(parent), lstOperators(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Networks list"));

    lstOperators->setObjectName(QStringLiteral("lstOperators"));
    for (const OperatorEntry& entry : entries) {
        auto* item = new QListWidgetItem(entry.text, lstOperators);  // owned by the list
        item->setData(Qt::UserRole, entry.code);
    }

    auto* buttons = new QDialogButtonBox(this);
    btnSelect = buttons->addButton(QStringLiteral("Select"), QDialogButtonBox::AcceptRole);
    btnSelect->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { selectClicked(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lstOperators, &QListWidget::itemSelectionChanged, this,
            [this] { updateSelectButton(); });
    // A double click picks the network as "Select" would, but only one that can be picked.
    connect(lstOperators, &QListWidget::itemActivated, this, [this] {
        if (btnSelect->isEnabled()) selectClicked();
    });

    // An index outside the list selects nothing, so the first updateSelectButton call leaves
    // Select disabled.
    if (currentIndex >= 0 && currentIndex < lstOperators->count())
        lstOperators->setCurrentRow(currentIndex);
    updateSelectButton();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstOperators, 1);
    layout->addWidget(buttons);
    resize(360, 300);
}

int TfrmOperators::selectedCode() const
{
    const QList<QListWidgetItem*> selected = lstOperators->selectedItems();
    // No selection counts as code 0, which both callers treat as nothing to pick.
    return selected.isEmpty() ? 0 : selected.first()->data(Qt::UserRole).toInt();
}

void TfrmOperators::updateSelectButton()
{
    btnSelect->setEnabled(selectedCode() > 0);
}

void TfrmOperators::selectClicked()
{
    const int code = selectedCode();
    // Codes of 0 or below are refused here too; a code of 1234 is stored as "1234".
    if (code <= 0) return;
    userselectedOperator = QString::number(code);
    accept();
}

}  // namespace telmara
