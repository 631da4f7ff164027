/*
 * Provides a widget that edits a list of SNMPv3 users: a list on the left and the selected user's
 * parameters on the right. users_ and the list rows are kept index-aligned, so row i shows
 * users_[i]. A change of the current row calls displaySelected, which fills every field with
 * fUpdating set. A change of any field calls storeSelected, which writes all the fields back into
 * the selected record, renames its list item and applies keepUsmRightsUnique. addUser and
 * deleteUser change users_ and the list together. getUsers checks names and then passwords before
 * handing the copy back.
 */
#include "TfrmSnmpUSM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/SnmpDialogRules.h"

namespace telmara {

namespace {

// An unknown stored protocol shows no selection and is kept until the user chooses one.
void showCode(QComboBox& combo, std::uint8_t code)
{
    // Example: if the combo holds N names, any code from N upward shows index -1, an empty combo.
    combo.setCurrentIndex(code < combo.count() ? code : -1);
}

void storeCode(const QComboBox& combo, std::uint8_t& code)
{
    // storeSelected writes every field on any change. Without this check, editing only the name
    // would overwrite an unknown stored protocol with the -1 of the empty combo.
    if (combo.currentIndex() >= 0) code = static_cast<std::uint8_t>(combo.currentIndex());
}

}  // namespace

TfrmSnmpUSM::TfrmSnmpUSM(const TUSM& users, bool scenarioIsManager, QWidget* parent)
    : QWidget(parent),
      users_(users),
      fScenarioIsManager(scenarioIsManager),
      lstUsers(new QListWidget(this)),
      btnNewUser(new QPushButton(tr("New user"), this)),
      btnDeleteUser(new QPushButton(tr("Delete user"), this)),
      grpParameters(new QGroupBox(tr("Selected user parameters"), this)),
      edtUserName(new QLineEdit(grpParameters)),
      cmbAuthProtocol(new QComboBox(grpParameters)),
      edtAuthPassword(new QLineEdit(grpParameters)),
      cmbPrivacyProtocol(new QComboBox(grpParameters)),
      edtPrivacyPassword(new QLineEdit(grpParameters)),
      cbReading(new QCheckBox(scenarioIsManager ? tr("Use this user for reading")
                                                : tr("Reading by this user is allowed"),
                              grpParameters)),
      cbWriting(new QCheckBox(scenarioIsManager ? tr("Use this user for writing")
                                                : tr("Writing by this user is allowed"),
                              grpParameters)),
      cbTraps(new QCheckBox(scenarioIsManager ? tr("Allow traps receiving with this user")
                                              : tr("Use user to send traps"),
                            grpParameters))
{
    lstUsers->setObjectName(QStringLiteral("lstUsers"));
    btnNewUser->setObjectName(QStringLiteral("btnNewUser"));
    btnDeleteUser->setObjectName(QStringLiteral("btnDeleteUser"));
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    cmbAuthProtocol->setObjectName(QStringLiteral("cmbAuthProtocol"));
    edtAuthPassword->setObjectName(QStringLiteral("edtAuthPassword"));
    cmbPrivacyProtocol->setObjectName(QStringLiteral("cmbPrivacyProtocol"));
    edtPrivacyPassword->setObjectName(QStringLiteral("edtPrivacyPassword"));
    cbReading->setObjectName(QStringLiteral("cbReading"));
    cbWriting->setObjectName(QStringLiteral("cbWriting"));
    cbTraps->setObjectName(QStringLiteral("cbTraps"));

    // The combo index is the protocol code itself; showCode and storeCode rely on the order of
    // these names.
    cmbAuthProtocol->addItems(usmAuthProtocolNames());
    cmbPrivacyProtocol->addItems(usmPrivacyProtocolNames());
    edtAuthPassword->setEchoMode(QLineEdit::Password);
    edtPrivacyPassword->setEchoMode(QLineEdit::Password);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(tr("Setting up USM users (for snmp v3)"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    auto* listColumn = new QVBoxLayout;
    auto* listLabel = new QLabel(tr("List of users"), this);
    listLabel->setBuddy(lstUsers);
    listColumn->addWidget(listLabel);
    listColumn->addWidget(lstUsers);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(btnNewUser);
    listButtons->addWidget(btnDeleteUser);
    listColumn->addLayout(listButtons);
    columns->addLayout(listColumn, 1);

    auto* form = new QFormLayout(grpParameters);
    form->addRow(tr("Username"), edtUserName);
    form->addRow(tr("Authentication protocol"), cmbAuthProtocol);
    form->addRow(tr("Authentication password"), edtAuthPassword);
    form->addRow(tr("Encryption protocol"), cmbPrivacyProtocol);
    form->addRow(tr("Encryption password"), edtPrivacyPassword);
    form->addRow(cbReading);
    form->addRow(cbWriting);
    form->addRow(cbTraps);
    columns->addWidget(grpParameters, 2);

    // The rows are added in users_ order, which sets up the row-to-record alignment the other
    // methods index by.
    for (const TUsmUser& user : users_) lstUsers->addItem(user.userName);

    connect(lstUsers, &QListWidget::currentRowChanged, this, &TfrmSnmpUSM::displaySelected);
    connect(btnNewUser, &QPushButton::clicked, this, &TfrmSnmpUSM::addUser);
    connect(btnDeleteUser, &QPushButton::clicked, this, &TfrmSnmpUSM::deleteUser);
    for (QLineEdit* edit : {edtUserName, edtAuthPassword, edtPrivacyPassword})
        connect(edit, &QLineEdit::textChanged, this, &TfrmSnmpUSM::storeSelected);
    for (QComboBox* combo : {cmbAuthProtocol, cmbPrivacyProtocol})
        connect(combo, &QComboBox::currentIndexChanged, this, &TfrmSnmpUSM::storeSelected);
    for (QCheckBox* box : {cbReading, cbWriting, cbTraps})
        connect(box, &QCheckBox::toggled, this, &TfrmSnmpUSM::storeSelected);

    // An empty list gets no current row, so the explicit displaySelected clears the fields and
    // disables the panel and the Delete button.
    if (!users_.empty()) lstUsers->setCurrentRow(0);
    displaySelected();
}

// Returns -1 for no current row or a row with no matching record, so callers can index users_
// after a single check for -1.
int TfrmSnmpUSM::selectedRow() const
{
    const int row = lstUsers->currentRow();
    return row >= 0 && static_cast<std::size_t>(row) < users_.size() ? row : -1;
}

void TfrmSnmpUSM::displaySelected()
{
    // Filling the fields fires their change signals; this flag makes storeSelected ignore them, so
    // displaying never writes a half-filled record back.
    fUpdating = true;
    const int row = selectedRow();
    // With nothing selected, a default user is shown, which empties the text fields and clears the
    // check boxes.
    const TUsmUser shown = row >= 0 ? users_[static_cast<std::size_t>(row)] : TUsmUser{};
    edtUserName->setText(shown.userName);
    edtAuthPassword->setText(shown.authPassword);
    edtPrivacyPassword->setText(shown.privPassword);
    if (row >= 0) {
        showCode(*cmbAuthProtocol, shown.authProtocol);
        showCode(*cmbPrivacyProtocol, shown.privProtocol);
    } else {
        // Without a selection the combos are cleared, whatever codes the default user holds.
        cmbAuthProtocol->setCurrentIndex(-1);
        cmbPrivacyProtocol->setCurrentIndex(-1);
    }
    cbReading->setChecked(shown.read);
    cbWriting->setChecked(shown.write);
    cbTraps->setChecked(shown.traps);
    // The box's labels follow its enabled state; a disabled list disables the whole panel.
    grpParameters->setEnabled(row >= 0);
    btnDeleteUser->setEnabled(row >= 0);
    fUpdating = false;
}

void TfrmSnmpUSM::storeSelected()
{
    const int row = selectedRow();
    // Storing needs both: no display in progress and a selected record to write to.
    if (fUpdating || row < 0) return;
    TUsmUser& user = users_[static_cast<std::size_t>(row)];
    // The record keeps the trimmed name while the field keeps the text as typed, so the checks in
    // getUsers see names without surrounding spaces.
    user.userName = edtUserName->text().trimmed();
    storeCode(*cmbAuthProtocol, user.authProtocol);
    user.authPassword = edtAuthPassword->text();
    storeCode(*cmbPrivacyProtocol, user.privProtocol);
    user.privPassword = edtPrivacyPassword->text();
    user.read = cbReading->isChecked();
    user.write = cbWriting->isChecked();
    user.traps = cbTraps->isChecked();
    // The list item always shows the stored (trimmed) name.
    lstUsers->item(row)->setText(user.userName);
    // Runs after every store, with the edited row and the scenario, on the whole user list.
    keepUsmRightsUnique(users_, static_cast<std::size_t>(row), fScenarioIsManager);
}

void TfrmSnmpUSM::addUser()
{
    // The record is appended before the list item, so when the new row becomes current,
    // selectedRow finds a record for it.
    users_.push_back(newUsmUser());
    lstUsers->addItem(QString());
    lstUsers->setCurrentRow(lstUsers->count() - 1);
    // The new user is displayed by the row change; focus goes to the name so the user can type it
    // at once.
    edtUserName->setFocus();
}

void TfrmSnmpUSM::deleteUser()
{
    const int row = selectedRow();
    if (row < 0) return;
    users_.erase(users_.begin() + row);
    // Remove the record before the item: taking the item moves the selection, which
    // displays the user now at that row.
    delete lstUsers->takeItem(row);
    // Displays whatever row is current after the removal; with the list now empty it disables the
    // panel and the Delete button.
    displaySelected();
}

QString TfrmSnmpUSM::getUsers(TUSM& users)
{
    // Names are checked before passwords, and only the first fault found is reported.
    if (const auto fault = findUsmNameFault(users_)) {
        // Selecting the row shows the faulty user; the explicit display below also covers a row
        // that was already current and so emits no change.
        lstUsers->setCurrentRow(static_cast<int>(fault->user));
        displaySelected();
        edtUserName->setFocus();
        return usmNameMessage(*fault, users_[fault->user].userName);
    }
    if (const auto fault = findShortUsmPassword(users_)) {
        lstUsers->setCurrentRow(static_cast<int>(fault->user));
        displaySelected();
        (fault->authPassword ? edtAuthPassword : edtPrivacyPassword)->setFocus();
        return usmPasswordMessage();
    }
    // The caller's list is replaced only when both checks pass, with users in list order.
    users = users_;
    return {};
}

}  // namespace telmara
