/*
 * Shows a modal dialog that edits a copy of an SNMP channel's security settings: three community
 * strings for v1/v2c in one group, and the v3 users in an embedded TfrmSnmpUSM in another. The
 * community fields are copied into the settings on every text change. The users are copied back
 * only when OK is pressed, through getUsers, which checks them first and keeps the dialog open if
 * it reports an error. The two groups are enabled by the version flags, and scenarioIsManager
 * chooses the wording for a manager or an agent.
 */
#include "TfrmSnmpSecurity.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "TfrmSnmpUSM.h"

namespace telmara {

// enabled3Ver is kept in fV3Enabled because tryAccept needs it after construction; enable1and2Ver
// is only used to enable the community group.
TfrmSnmpSecurity::TfrmSnmpSecurity(const TSnmpSecuritySettings& settings, bool enable1and2Ver,
                                   bool enabled3Ver, bool scenarioIsManager, QWidget* parent)
    : QDialog(parent),
      fSnmpSecuritySettings(settings),
      fV3Enabled(enabled3Ver),
      grpV1V2(new QGroupBox(tr("Security settings for v1 / v2c"), this)),
      edtReadCommunity(new QLineEdit(settings.readCommunity, grpV1V2)),
      edtWriteCommunity(new QLineEdit(settings.writeCommunity, grpV1V2)),
      edtTrapCommunity(new QLineEdit(settings.trapCommunity, grpV1V2)),
      grpV3(new QGroupBox(tr("Security settings for v3"), this)),
      fFrmSnmpUsm(new TfrmSnmpUSM(settings.USM, scenarioIsManager, grpV3))
{
    setObjectName(QStringLiteral("frmSnmpSecurity"));
    setWindowTitle(scenarioIsManager ? tr("Security settings for SNMP manager")
                                     : tr("Security settings for SNMP agent"));
    edtReadCommunity->setObjectName(QStringLiteral("edtReadCommunity"));
    edtWriteCommunity->setObjectName(QStringLiteral("edtWriteCommunity"));
    edtTrapCommunity->setObjectName(QStringLiteral("edtTrapCommunity"));
    grpV1V2->setObjectName(QStringLiteral("grpV1V2"));
    grpV3->setObjectName(QStringLiteral("grpV3"));

    auto* layout = new QVBoxLayout(this);
    auto* communities = new QFormLayout(grpV1V2);
    communities->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // Only the label wording depends on the scenario; the same three fields are stored either way.
    if (scenarioIsManager) {
        communities->addRow(tr("The community name which will be used for reading"),
                            edtReadCommunity);
        communities->addRow(tr("The community name which will be used for writing"),
                            edtWriteCommunity);
        communities->addRow(tr("The community name, which must be specified in the received "
                               "trap"),
                            edtTrapCommunity);
    } else {
        communities->addRow(tr("The community name which must be used for reading"),
                            edtReadCommunity);
        communities->addRow(tr("The community name which must be used for writing"),
                            edtWriteCommunity);
        communities->addRow(tr("The community name, which will be specified in the sent trap"),
                            edtTrapCommunity);
    }
    layout->addWidget(grpV1V2);
    auto* v3Layout = new QVBoxLayout(grpV3);
    v3Layout->addWidget(fFrmSnmpUsm);
    // Stretch factor 1 gives the v3 group, which holds the user list, all the extra vertical
    // space.
    layout->addWidget(grpV3, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);
    // OK goes through tryAccept instead of accept, so a failed user check keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSnmpSecurity::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Every change in any of the three fields copies all three texts, so the settings always match
    // the fields.
    for (QLineEdit* edit : {edtReadCommunity, edtWriteCommunity, edtTrapCommunity})
        connect(edit, &QLineEdit::textChanged, this, &TfrmSnmpSecurity::storeCommunities);

    // A disabled group disables every control inside it, the user panel's included.
    grpV1V2->setEnabled(enable1and2Ver);
    grpV3->setEnabled(enabled3Ver);
    // The width leaves room for the user list and the parameter form side by side.
    setMinimumWidth(640);
}

void TfrmSnmpSecurity::storeCommunities()
{
    if (fUpdating) return;
    // The texts are stored exactly as typed, untrimmed and possibly empty.
    fSnmpSecuritySettings.readCommunity = edtReadCommunity->text();
    fSnmpSecuritySettings.writeCommunity = edtWriteCommunity->text();
    fSnmpSecuritySettings.trapCommunity = edtTrapCommunity->text();
}

void TfrmSnmpSecurity::tryAccept()
{
    // With v3 disabled the users cannot be edited here, so they are kept as they are: a
    // stored short password must not lock the user out of the community settings.
    if (!fV3Enabled) {
        // Here fSnmpSecuritySettings.USM is still the list passed to the constructor.
        accept();
        return;
    }
    // getUsers writes USM only when it returns no error; on an error it has already selected the
    // offending user and focused the field, and the message box is shown over it.
    if (const QString error = fFrmSnmpUsm->getUsers(fSnmpSecuritySettings.USM); !error.isEmpty()) {
        QMessageBox::critical(this, QApplication::applicationDisplayName(), error);
        return;
    }
    accept();
}

}  // namespace telmara
