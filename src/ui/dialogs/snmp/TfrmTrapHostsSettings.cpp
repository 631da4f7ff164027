/*
 * Shows a modal dialog that edits a copy of the agent's trap receiving hosts in a read-only
 * seven-column table. fillGrid rebuilds every row from fSnmpAgentTrapHosts after each change and
 * chooses the current row. addHost and editHost run TfrmSnmpHostTrap modally on a local copy of a
 * host and write it back only when that dialog is accepted. deleteHost asks for confirmation
 * first. The Edit and Delete buttons, and double-click editing, are available only while a row is
 * current.
 */
#include "TfrmTrapHostsSettings.h"

#include <algorithm>

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "TfrmSnmpHostTrap.h"
#include "model/SnmpDialogRules.h"

namespace telmara {

namespace {

// Without the editable or user-checkable flags, the cells can be selected but not changed in
// place; the Active check box shows the state, and the user cannot toggle it in the table.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

TfrmTrapHostsSettings::TfrmTrapHostsSettings(const TTrapHosts& hosts, QWidget* parent)
    : QDialog(parent),
      fSnmpAgentTrapHosts(hosts),
      grid(new QTableWidget(0, 7, this)),
      lblEmpty(new QLabel(tr("No hosts specified for sending traps"), grid->viewport())),
      btnAdd(new QPushButton(tr("Add"), this)),
      btnEdit(new QPushButton(tr("Edit"), this)),
      btnDelete(new QPushButton(tr("Delete"), this))
{
    setWindowTitle(tr("Sending traps settings"));
    setSizeGripEnabled(true);
    grid->setObjectName(QStringLiteral("grid"));
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnEdit->setObjectName(QStringLiteral("btnEdit"));
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));

    grid->setHorizontalHeaderLabels({tr("Active"), tr("Host"), tr("Transport"), tr("Port"),
                                     tr("Way"), tr("Retries"), tr("Timeout (ms)")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    // Only the Host column stretches; the other columns keep their default widths.
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* emptyLayout = new QVBoxLayout(grid->viewport());
    emptyLayout->addWidget(lblEmpty, 0, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Hosts - recipients of commands (traps)"), this));
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(grid, 1);
    auto* gridButtons = new QVBoxLayout;
    gridButtons->addWidget(btnAdd);
    gridButtons->addWidget(btnEdit);
    gridButtons->addWidget(btnDelete);
    gridButtons->addStretch();
    gridRow->addLayout(gridButtons);
    layout->addLayout(gridRow, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Ok"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmTrapHostsSettings::addHost);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmTrapHostsSettings::editHost);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmTrapHostsSettings::deleteHost);
    // The button state follows the current cell, whichever way it changes.
    connect(grid, &QTableWidget::currentCellChanged, this, &TfrmTrapHostsSettings::updateButtons);
    // Double-click edits only while Edit is enabled, i.e. while a row is current.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (btnEdit->isEnabled()) editHost();
    });
    // Starts on the first host, or with no current row when the list is empty.
    fillGrid(fSnmpAgentTrapHosts.empty() ? -1 : 0);
    resize(720, 320);
}

void TfrmTrapHostsSettings::fillGrid(int focusRow)
{
    // Dropping to zero rows first deletes every old item, so the rebuild never shows a stale cell.
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(fSnmpAgentTrapHosts.size()));
    for (int row = 0; row < grid->rowCount(); ++row) {
        const TSnmpTrapHost& host = fSnmpAgentTrapHosts[static_cast<std::size_t>(row)];
        QTableWidgetItem* active = cell(QString());
        active->setCheckState(host.isActive ? Qt::Checked : Qt::Unchecked);
        grid->setItem(row, 0, active);
        grid->setItem(row, 1, cell(host.hostName));
        grid->setItem(row, 2, cell(trapTransportName(host.transportIsUDP)));
        grid->setItem(row, 3, cell(QString::number(host.port)));
        grid->setItem(row, 4, cell(trapWayName(host.trapWay)));
        grid->setItem(row, 5, cell(QString::number(host.retries)));
        grid->setItem(row, 6, cell(QString::number(host.timeout)));
    }
    lblEmpty->setVisible(fSnmpAgentTrapHosts.empty());
    // An out-of-range focusRow clears the current cell; for example -1, after the last host is
    // deleted.
    if (focusRow >= 0 && focusRow < grid->rowCount())
        grid->setCurrentCell(focusRow, 1);
    else
        grid->setCurrentCell(-1, -1);
    // Called explicitly because clearing a current cell that was already empty emits no change
    // signal.
    updateButtons();
}

void TfrmTrapHostsSettings::updateButtons()
{
    const bool focused = grid->currentRow() >= 0;
    btnEdit->setEnabled(focused);
    btnDelete->setEnabled(focused);
}

bool TfrmTrapHostsSettings::runHostDialog(TSnmpTrapHost& host, const QString& caption)
{
    TfrmSnmpHostTrap dialog(host, caption, this);
    dialog.adjustSize();
    // Centres on the top-level window that holds the parent widget, or on this dialog when there
    // is no parent.
    const QWidget* mainWindow = parentWidget() ? parentWidget()->window() : this;
    // Subtracting the dialog's own centre puts its centre on the window's centre, which is why
    // adjustSize runs first.
    dialog.move(mainWindow->frameGeometry().center() - dialog.rect().center());
    if (dialog.exec() != QDialog::Accepted) return false;
    // On Cancel, host is left exactly as it was passed in.
    host = dialog.host();
    return true;
}

void TfrmTrapHostsSettings::addHost()
{
    TSnmpTrapHost host = newTrapHost();
    if (!runHostDialog(host, tr("Adding a host - a trap receiver"))) return;
    fSnmpAgentTrapHosts.push_back(host);
    // The new host goes to the end of the list; focus goes to the row trapHostRow returns for its
    // name.
    fillGrid(trapHostRow(fSnmpAgentTrapHosts, host.hostName));
}

void TfrmTrapHostsSettings::editHost()
{
    const int row = grid->currentRow();
    if (row < 0) return;
    TSnmpTrapHost host = fSnmpAgentTrapHosts[static_cast<std::size_t>(row)];
    if (!runHostDialog(host, tr("Editing of the host - traps receiver"))) return;
    // The edited host replaces its record at the same row, and that row stays current.
    fSnmpAgentTrapHosts[static_cast<std::size_t>(row)] = host;
    fillGrid(row);
}

void TfrmTrapHostsSettings::deleteHost()
{
    const int row = grid->currentRow();
    if (row < 0) return;
    if (QMessageBox::question(this, QApplication::applicationDisplayName(),
                              tr("Do you really want to delete a selected host?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    fSnmpAgentTrapHosts.erase(fSnmpAgentTrapHosts.begin() + row);
    // Example: deleting row 2 of 3 leaves 2 hosts and focuses min(2, 1) = 1, the new last row;
    // deleting the only host gives min(0, -1) = -1, so no row is current.
    fillGrid(std::min(row, static_cast<int>(fSnmpAgentTrapHosts.size()) - 1));
}

}  // namespace telmara
