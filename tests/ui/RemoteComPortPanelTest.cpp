/*
 * Tests the remote COM port editor panel, which edits the web server connection record of a
 * configuration tree node. The fixture appends recipient group 5, then finds child widgets by
 * object name and drives them as a user would. Each test calls show() to load the node into the
 * panel, which refreshes the panel from the stored record. It then checks the record, the editor
 * host's list of reported changes, or a configuration saved and reopened through the fixture.
 * Stored values that no control shows must come through every edit unchanged.
 */
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "ModbusTagFixture.h"
#include "model/CommRecords.h"
#include "model/GroupReferences.h"
#include "model/QtPrinters.h"
#include "model/Recipients.h"
#include "model/SettingsRecords.h"
#include "ui/editors/gsm/TfrmGSMSettings.h"
#include "ui/editors/remote/TfrmRemoteComPort.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/RecipientGroupCombo.h"

namespace telmara {
namespace {

class RemoteComPortPanel : public test::ModbusTagFixture {
protected:
    RemoteComPortPanel()
    {
        // Group 5 named "Dispatch" exists from the start so that chooseGroup(5) finds it in the
        // combo.
        host.config.recipients().AppendAbonentGroup(5, QStringLiteral("Dispatch"), {});
        panel.resize(800, 600);
        panel.show();
    }

    // The record behind the node the panel edits; tests set odd values here before show() to see
    // how the panel treats them.
    TRemoteComPortSettings& rec() { return *node->dataAs<TRemoteComPortSettings>(); }
    // The GSM record, whose GPRS flag decides whether the web server controls can be used at all.
    TGSMSettings& gsm() { return *host.config.fGSMSettings->dataAs<TGSMSettings>(); }
    template <typename T>
    T* w(const char* name)
    {
        // Widgets are looked up by object name, so renaming a control in the panel breaks these
        // lookups.
        T* found = panel.findChild<T*>(QString::fromLatin1(name));
        // A missing widget is reported with its name, but the null pointer is still returned to
        // the caller.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void chooseGroup(int id)
    {
        auto* combo = w<RecipientGroupCombo>("cbGroup");
        const int index = combo->findData(id);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the test emits it to make the panel treat this as a choice and store it.
        Q_EMIT combo->activated(index);
    }
    // Reloads the panel from the node; needed after any change made outside the panel, such as the
    // GSM settings.
    void show() { panel.UpdateDisplayData(node); }

    // Declared before panel, so it is set before the panel is built from the same host.
    TreeNode* node = host.config.fRemoteComPort;
    TfrmRemoteComPort panel{host};
};

TEST_F(RemoteComPortPanel, EditedControlsSurviveSavingAndReopeningAndKeepTheStatusMessages)
{
    // A value with several bits set; only its exact byte coming back after reopening is checked.
    rec().SendSMSConnectionStatus =
        TConnectionStatusSendSMSReactions::fromByte(0b10101);  // no control shows these
    show();
    EXPECT_EQ(w<QCheckBox>("chkUseRemote")->text(), "Connect to Telmara Web");
    w<QRadioButton>("rbByEvents")->click();
    chooseGroup(5);
    auto* minutes = w<Int64SpinBox>("edtMinutes");
    minutes->setValue(90);
    minutes->stepBy(1);
    w<QCheckBox>("chkPreserve")->click();
    // Four stored edits, each reported for this node: the radio click, the group choice, the spin
    // step and the checkbox. setValue(90) is not counted because only the step commits, giving 91.
    EXPECT_EQ(host.changes, std::vector<TreeNode*>(4, node));

    // Saves the configuration and loads it back, so the checks below read what was written to the
    // document.
    const auto config = reopened();
    const auto& web = *config->fRemoteComPort->dataAs<TRemoteComPortSettings>();
    EXPECT_TRUE(web.UseRemoteComPort);
    EXPECT_EQ(web.ConnectionType, 1);
    EXPECT_EQ(config->recipients().GetGroupName(web.RemoteComPortAbonentsGroup), "Dispatch");
    EXPECT_EQ(web.CancelConnectionInMins, 91);
    // Clicking the box once stores false, so the new record must have held true.
    EXPECT_FALSE(web.PreserveConnectionIfMonitoring);
    EXPECT_EQ(web.SendSMSConnectionStatus.toByte(), 0b10101);
}

TEST_F(RemoteComPortPanel, ConnectBoxAndConnectionTypeGovernTheOtherControls)
{
    // Type 0 is the permanent connection, for which group, minutes and preserve do not apply.
    rec().ConnectionType = 0;
    show();
    auto* group = w<RecipientGroupCombo>("cbGroup");
    auto* permanent = w<QRadioButton>("rbPermanent");
    EXPECT_TRUE(permanent->isEnabled());
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(w<Int64SpinBox>("edtMinutes")->isEnabled());
    EXPECT_FALSE(w<QCheckBox>("chkPreserve")->isEnabled());

    w<QRadioButton>("rbByEvents")->click();
    EXPECT_TRUE(group->isEnabled());
    EXPECT_TRUE(w<QCheckBox>("chkPreserve")->isEnabled());

    // Unchecking the connect box greys every other control but leaves the box itself enabled so it
    // can be checked again.
    w<QCheckBox>("chkUseRemote")->click();
    EXPECT_FALSE(rec().UseRemoteComPort);
    EXPECT_FALSE(permanent->isEnabled());
    EXPECT_FALSE(group->isEnabled());
    EXPECT_TRUE(w<QCheckBox>("chkUseRemote")->isEnabled());
}

// Turning mobile internet off in the GSM settings takes the web server editor with it, even
// while the connection is stored as used; turning it on brings it back.
TEST_F(RemoteComPortPanel, GprsOffInTheGsmSettingsGreysTheEditorWithItsNotice)
{
    TfrmGSMSettings gsmPanel(host);
    gsmPanel.UpdateDisplayData(host.config.fGSMSettings);
    auto* useGprs = gsmPanel.findChild<QCheckBox*>(QStringLiteral("chkUseGprs"));
    ASSERT_NE(useGprs, nullptr);
    EXPECT_TRUE(useGprs->text().endsWith(QStringLiteral("sending data to Telmara Web")));
    useGprs->click();
    ASSERT_FALSE(gsm().useGPRS);
    ASSERT_TRUE(rec().UseRemoteComPort);

    // The panel reads the GPRS flag only when it loads a node, so show() follows each GSM change.
    show();
    auto* notice = w<QLabel>("lblGprsNotice");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(),
              "(The web server is not available because the use of GPRS is not enabled)");
    // The record still says the connection is used; only the displayed controls are disabled.
    EXPECT_FALSE(w<QCheckBox>("chkUseRemote")->isEnabled());
    EXPECT_FALSE(w<QRadioButton>("rbPermanent")->isEnabled());

    useGprs->click();
    show();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(w<QCheckBox>("chkUseRemote")->isEnabled());
    EXPECT_TRUE(w<QRadioButton>("rbPermanent")->isEnabled());
}

TEST_F(RemoteComPortPanel, ShowingStoresNothingAndOddValuesSurviveOtherEdits)
{
    // Type 7 matches neither radio button, and 0 minutes is stored as it is; both must survive
    // later edits.
    rec().ConnectionType = 7;
    rec().CancelConnectionInMins = 0;
    rec().RemoteComPortAbonentsGroup = 5;
    // Bytes of the saved configuration before the panel is shown, compared again once group 5 is
    // restored.
    const QByteArray before = savedBytes();
    // The group goes away behind the editor's back: group 0 is shown, nothing is stored.
    ASSERT_TRUE(host.config.recipients().deleteGroup(5));
    show();
    // With group 5 gone, the combo shows id 0 while the record keeps 5.
    EXPECT_EQ(w<RecipientGroupCombo>("cbGroup")->groupId(-1), 0);
    EXPECT_FALSE(w<QRadioButton>("rbPermanent")->isChecked());
    EXPECT_FALSE(w<QRadioButton>("rbByEvents")->isChecked());
    panel.FillAbonentGroupsList();
    // Loading a null node must not store anything either.
    panel.UpdateDisplayData(nullptr);
    show();
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(rec().RemoteComPortAbonentsGroup, 5);
    // Group 5 comes back so that the saved bytes can match the snapshot taken while it existed.
    host.config.recipients().AppendAbonentGroup(5, QStringLiteral("Dispatch"), {});
    EXPECT_EQ(savedBytes(), before);

    // One real edit stores only the box; the odd type, minutes and group stay as they were.
    w<QCheckBox>("chkUseRemote")->click();
    EXPECT_EQ(host.changes.size(), 1u);
    EXPECT_FALSE(rec().UseRemoteComPort);
    EXPECT_EQ(rec().ConnectionType, 7);
    EXPECT_EQ(rec().CancelConnectionInMins, 0);
    EXPECT_EQ(rec().RemoteComPortAbonentsGroup, 5);
}

}  // namespace
}  // namespace telmara
