/*
 * Tests the system settings panel and its clock page against a Modbus tag fixture's host, then
 * inside the full main window. Helpers change named widgets and send the signal a user's action
 * sends. The tests check the stored settings, the host's change list and model-change requests,
 * the configuration after saving and reopening, which controls are enabled, the sync notices, and
 * how wide the drop-downs are. The last test saves a file full of odd stored values, opens it in
 * TfrmMain, selects every node, and requires the saved document to stay the same.
 */
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <algorithm>

#include "ModalDriver.h"
#include "ModbusTagFixture.h"
#include "model/QtPrinters.h"
#include "model/Recipients.h"
#include "model/SampleConfiguration.h"
#include "model/SettingsRecords.h"
#include "ui/editors/system/TfrmSystemSettings.h"
#include "ui/editors/system/TfrmSystemSettingsClock.h"
#include "ui/editors/system/TfrmSystemSettingsEmail.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

template <typename T>
T* w(QWidget& panel, const char* name)
{
    // A missing widget is reported by name and null is returned; the test itself goes on.
    T* found = panel.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// What the user's pick in a drop-down sends.
void pick(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

void type(QLineEdit* edit, const QString& text)
{
    // setText does not send textEdited, since Qt sends that signal only for user edits. The panel
    // reacts to textEdited, so it is sent by hand.
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

// Three zones. Universal time sits at index 2 with a default rule, and later tests expect it there
// as the default zone.
TimeZoneList testZones()
{
    TimeZoneRule berlin;
    berlin.Bias = -60;
    TimeZoneRule moscow;
    moscow.Bias = -180;
    return {
        {QStringLiteral("(UTC+01:00) Berlin"), QStringLiteral("W. Europe Standard Time"), berlin},
        {QStringLiteral("(UTC+03:00) Moscow"), QStringLiteral("Russian Standard Time"), moscow},
        {QStringLiteral("(UTC) Coordinated Universal Time"),
         QStringLiteral("Coordinated Universal Time"), TimeZoneRule{}},
    };
}

class SystemSettingsPanels : public test::ModbusTagFixture {
protected:
    SystemSettingsPanels()
    {
        // Group 5, "Admins", is added and the list refilled before any test, so the sysadmin group
        // combo can offer it.
        host.config.recipients().AppendAbonentGroup(5, QStringLiteral("Admins"), {});
        panel.FillAbonentGroupsList();
    }

    TSystemSettings& settings() { return *host.config.systemSettings(); }
    TGSMSettings& gsm() { return *host.config.fGSMSettings->dataAs<TGSMSettings>(); }
    TreeNode* node() { return host.config.fSystemSettings; }
    // The clock page's node is the first child of the system settings node.
    TreeNode* clockNode() { return host.config.fSystemSettings->firstChild(); }

    TfrmSystemSettings panel{host};
    // Declared before clock, so it is built before clock's initializer takes it.
    TimeZoneList zones = testZones();
    TfrmSystemSettingsClock clock{host, zones};
};

TEST_F(SystemSettingsPanels, AModelChangeIsLeftToTheWindowAndTheStoredModelIsShownAfterIt)
{
    settings().ModemModel = TModemModel::TModem_KA50_ZEL;
    panel.UpdateDisplayData(node());
    auto* model = w<QComboBox>(panel, "cbModemModel");
    ASSERT_EQ(model->currentText(), "KA50-ZEL");

    // Refused: the drop-down returns to the stored model and asks nothing again.
    pick(model, model->findText(QStringLiteral("PX2-ZEL")));
    // The host's default answer refuses the change. The request is recorded, but the drop-down and
    // the stored model stay at KA50-ZEL.
    EXPECT_EQ(host.modelChangeRequests, std::vector<TModemModel>({TModemModel::TModem_PX2_ZEL}));
    EXPECT_EQ(model->currentText(), "KA50-ZEL");
    EXPECT_EQ(settings().ModemModel, TModemModel::TModem_KA50_ZEL);

    // Done: the window empties the panels while it rebuilds the tree; the panel shows the
    // settings again with the new model.
    host.onModelChange = [this](TModemModel wanted) {
        panel.UpdateDisplayData(nullptr);
        settings().ModemModel = wanted;
        return true;
    };
    pick(model, model->findText(QStringLiteral("GH-R-ZEL")));
    EXPECT_EQ(host.modelChangeRequests.back(), TModemModel::TGH_R_ZEL);
    EXPECT_EQ(panel.shownNode(), node());
    EXPECT_EQ(model->currentText(), "GH-R-ZEL");

    // Picking the shown model again is no change.
    pick(model, model->currentIndex());
    EXPECT_EQ(host.modelChangeRequests.size(), 2u);
    EXPECT_TRUE(host.changes.empty());  // the window announces the model change itself
}

TEST_F(SystemSettingsPanels, TheDataSourceModelShowsAsNotDefinedAndStaysUntilAnotherIsPicked)
{
    settings().ModemModel = TModemModel::TDatasource_HRB;
    panel.UpdateDisplayData(node());
    auto* model = w<QComboBox>(panel, "cbModemModel");
    // The data-source model has no entry of its own and shows as "Not defined". Picking index 0
    // asks nothing and keeps that model.
    EXPECT_EQ(model->currentText(), "Not defined");
    pick(model, 0);
    EXPECT_TRUE(host.modelChangeRequests.empty());
    EXPECT_EQ(settings().ModemModel, TModemModel::TDatasource_HRB);

    settings().ModemModel = static_cast<TModemModel>(9);  // no model has this code
    panel.UpdateDisplayData(node());
    // An unknown code shows no selection. Picking index 0 from there counts as a real change and
    // requests TNone.
    EXPECT_EQ(model->currentIndex(), -1);
    pick(model, 0);
    EXPECT_EQ(host.modelChangeRequests, std::vector<TModemModel>({TModemModel::TNone}));
}

TEST_F(SystemSettingsPanels, EditsAreStoredAndReopenedEqual)
{
    panel.UpdateDisplayData(node());
    auto* password = w<QLineEdit>(panel, "edtDevicePwd");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    // Each of the three edits (age, group, password) reports one change for the settings node.
    w<QSpinBox>(panel, "edtCommandAge")->setValue(360);
    auto* group = w<QComboBox>(panel, "cbSysadminGroup");
    pick(group, group->findText(QStringLiteral("Admins")));
    type(password, QStringLiteral("s3cret"));
    EXPECT_EQ(host.changes, std::vector<TreeNode*>(3, node()));

    const auto config = reopened();
    const TSystemSettings& saved = *config->systemSettings();
    EXPECT_EQ(saved.IgnoreControlMessageTime, 360);
    // The group is found in the reopened recipients by its stored id, so the check proves the id
    // round-trips, not only a name.
    const RecipientGroup* admins = config->recipients().groupById(saved.SystemAbonentsGroup);
    ASSERT_NE(admins, nullptr);
    EXPECT_EQ(admins->GroupName, "Admins");
    EXPECT_EQ(saved.DevicePwd, "s3cret");
}

// An age outside the spin's range and a group no longer there are shown as the nearest
// the controls can show, and kept until their own control is edited.
TEST_F(SystemSettingsPanels, OddStoredValuesAreShownWithoutStoringAndSurviveOtherEdits)
{
    settings().IgnoreControlMessageTime = 500;
    settings().SystemAbonentsGroup = 77;
    panel.UpdateDisplayData(node());
    // The stored 500 shows as 360 and the missing group 77 shows as the entry whose data is 0,
    // with no change reported.
    EXPECT_EQ(w<QSpinBox>(panel, "edtCommandAge")->value(), 360);
    EXPECT_EQ(w<QComboBox>(panel, "cbSysadminGroup")->currentData().toInt(), 0);
    EXPECT_TRUE(host.changes.empty());

    // Editing only the password stores just the password. The age and group keep their odd stored
    // values.
    type(w<QLineEdit>(panel, "edtDevicePwd"), QStringLiteral("other"));
    EXPECT_EQ(settings().IgnoreControlMessageTime, 500);
    EXPECT_EQ(settings().SystemAbonentsGroup, 77);
    EXPECT_EQ(settings().DevicePwd, "other");
}

TEST_F(SystemSettingsPanels, TheClockStoresItsControlsAndReopensEqual)
{
    settings().TimeZoneSelectedStandard = QStringLiteral("Russian Standard Time");
    settings().TimeSyncSource = TTimeSync::spNone;
    clock.UpdateDisplayData(clockNode());
    auto* zone = w<QComboBox>(clock, "cbTimeZone");
    EXPECT_EQ(zone->currentText(), "(UTC+03:00) Moscow");
    auto* ntp = w<QComboBox>(clock, "cbNtpServer");
    EXPECT_FALSE(ntp->isEnabled());
    // With no sync source the NTP combo is disabled and offers 2 entries.
    EXPECT_EQ(ntp->count(), 2);

    // Index 0 is the Berlin entry, which stores its standard name.
    pick(zone, 0);
    // Index 1 of the sync source stores spInternet and enables the NTP server combo.
    pick(w<QComboBox>(clock, "cbTimeSync"), 1);
    EXPECT_TRUE(ntp->isEnabled());
    // The NTP combo is editable, so the server is typed into its line edit.
    type(ntp->lineEdit(), QStringLiteral("ntp.example.net"));
    pick(w<QComboBox>(clock, "cbStatusMessage"), 1);
    // Four edits produce four change notices, all for the clock node.
    EXPECT_EQ(host.changes, std::vector<TreeNode*>(4, clockNode()));

    const auto config = reopened();
    const TSystemSettings& saved = *config->systemSettings();
    EXPECT_EQ(saved.TimeZoneSelectedStandard, "W. Europe Standard Time");
    EXPECT_EQ(saved.TimeSyncSource, TTimeSync::spInternet);
    EXPECT_EQ(saved.NTPServer, "ntp.example.net");
    EXPECT_EQ(saved.DTSyncStatusMessage, TDTSyncStatusMessage::dtMessageStartError);
}

// A zone name the list does not have shows the default zone (universal time here) but keeps
// the stored name until the user picks a zone, also through other clock edits.
TEST_F(SystemSettingsPanels, AnUnlistedZoneShowsTheDefaultZoneWithoutStoringIt)
{
    // Both an unknown name and an empty one show index 2, universal time.
    for (const char* stored : {"Nowhere Time", ""}) {
        settings().TimeZoneSelectedStandard = QString::fromLatin1(stored);
        clock.UpdateDisplayData(clockNode());
        auto* zone = w<QComboBox>(clock, "cbTimeZone");
        EXPECT_EQ(zone->currentIndex(), 2) << stored;
        EXPECT_TRUE(host.changes.empty()) << stored;

        // An unrelated clock edit must keep the unlisted name stored.
        pick(w<QComboBox>(clock, "cbStatusMessage"), 0);
        EXPECT_EQ(settings().TimeZoneSelectedStandard, stored);
        pick(zone, 2);
        EXPECT_EQ(settings().TimeZoneSelectedStandard, "Coordinated Universal Time");
        // Cleared so that the next stored name starts again from an empty change list.
        host.changes.clear();
    }
}

TEST_F(SystemSettingsPanels, TheClockNoticeAndEnablingFollowTheSynchronisation)
{
    // Each case gives the sync source index, the GSM settings it depends on, the notice expected,
    // and whether the status-message and NTP combos should be enabled.
    struct Case {
        int source;
        bool useGprs;
        const char* selfNumber;
        const char* notice;  // empty: hidden
        bool statusEnabled;
        bool ntpEnabled;
    };
    const Case cases[] = {
        {0, false, "", "", false, false},
        {1, false, "+100",
         "Synchronization will not be performed, because using of GPRS/3G is disabled", true, true},
        {1, true, "", "", true, true},
        {2, true, " ", "Synchronization will not be performed, because self number is not defined",
         true, false},
        {2, false, "+100", "", true, false},
    };
    for (const Case& c : cases) {
        gsm().useGPRS = c.useGprs;
        gsm().SelfNumber = QString::fromLatin1(c.selfNumber);
        clock.UpdateDisplayData(clockNode());
        pick(w<QComboBox>(clock, "cbTimeSync"), c.source);
        auto* notice = w<QLabel>(clock, "lblNotice");
        const QString expected = QString::fromLatin1(c.notice);
        // The notice is hidden exactly when the case expects no text; otherwise its text is
        // compared word for word.
        EXPECT_EQ(notice->isHidden(), expected.isEmpty()) << c.source << c.selfNumber;
        if (!expected.isEmpty()) {
            EXPECT_EQ(notice->text(), expected);
        }
        EXPECT_EQ(w<QComboBox>(clock, "cbStatusMessage")->isEnabled(), c.statusEnabled) << c.source;
        EXPECT_EQ(w<QComboBox>(clock, "cbNtpServer")->isEnabled(), c.ntpEnabled) << c.source;
    }
}

// Where the drop-down draws its text.
QRect textField(const QComboBox& combo)
{
    // Builds the style option the combo would use when painting, so the rectangle is the edit
    // field where the text goes, without the arrow button and frame.
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                         &combo);
}

TEST_F(SystemSettingsPanels, DropDownsAreAsWideAsTheirLongestTextAndNoWider)
{
    // Texts longer than the drop-downs were once given room for.
    host.config.recipients().AppendAbonentGroup(
        6, QStringLiteral("Night shift maintenance and emergency dispatch"), {});
    // Copies the three test zones and adds one longer name, shown through a separate clock panel.
    TimeZoneList longZones = testZones();
    longZones.push_back({QStringLiteral("(UTC+03:00) Moscow, St. Petersburg, Volgograd and the "
                                        "Western Federal District"),
                         QStringLiteral("Far West Standard Time"), TimeZoneRule{}});
    TfrmSystemSettingsClock longClock{host, longZones};
    TfrmSystemSettingsEmail email{host};
    // Refilled so that the long group name appears in the sysadmin group combo.
    panel.FillAbonentGroupsList();
    panel.UpdateDisplayData(node());
    longClock.UpdateDisplayData(clockNode());
    // The email page is the third child of the system settings node.
    email.UpdateDisplayData(host.config.fSystemSettings->child(2));
    for (EditorPanel* shown : std::initializer_list<EditorPanel*>{&panel, &longClock, &email}) {
        // Panels far wider than any text, so a combo stretched by its layout would show up as
        // wider than its size hint.
        shown->resize(1400, 800);
        shown->show();
        for (QComboBox* combo : shown->findChildren<QComboBox*>()) {
            SCOPED_TRACE(combo->objectName().toStdString());
            ASSERT_GT(combo->count(), 0);
            const QFontMetrics metrics = combo->fontMetrics();
            int longest = 0;
            for (int i = 0; i < combo->count(); ++i)
                longest = std::max(longest, metrics.horizontalAdvance(combo->itemText(i)));
            // The edit field must fit the longest item text, so nothing is cut off.
            EXPECT_GE(textField(*combo).width(), longest) << "the longest text is cut";
            // The combo keeps its size hint, so the layout did not stretch it.
            EXPECT_EQ(combo->width(), combo->sizeHint().width()) << "stretched by the layout";
            EXPECT_LT(combo->width(), shown->width());
        }
    }
}

// The window shows the five system settings pages with their panels, and walking through a
// configuration full of odd stored values changes nothing in the saved document.
TEST(SystemSettingsPanelsInWindow, SelectingTheirNodesChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.xml"));
    {
        // The sample is filled with values no control can show: ages over the range, an unknown
        // zone, and codes 9 and 7 that name no entry.
        Configuration sample;
        sample.NewConfiguration();
        buildSampleConfiguration(sample, SampleSize{1, 2, 1, 1});
        TSystemSettings& s = *sample.systemSettings();
        s.IgnoreControlMessageTime = 500;
        s.MessageSendDelay = 900;
        s.TimeZoneSelectedStandard = QStringLiteral("Nowhere Time");
        s.TimeSyncSource = static_cast<TTimeSync>(9);
        s.DTSyncStatusMessage = static_cast<TDTSyncStatusMessage>(9);
        s.SendMessagesBehaviour = static_cast<TSendMessagesBehaviour>(7);
        s.SendWayPriority1 = 4;
        s.SendWayPriority2 = 0;
        s.SendWayPriority3 = 2;
        saveToFile(sample, path);
    }
    // Reads the file as text without its DateTime attributes, so two saves at different times can
    // compare equal.
    const auto document = [&path] {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll())
            .remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")));
    };

    test::ModalDriver modals;
    TfrmMain window{ProgramDefaults{}};
    window.setProgramFolder(dir.path());
    window.show();
    ASSERT_TRUE(window.OpenFromFile(path, true));
    // The baseline comes from the window's own save, so the comparison at the end is between two
    // saves made by the window.
    ASSERT_TRUE(window.SaveToFile(path));  // the window's own saving, zone fields included
    const QString before = document();

    TreeNode* system = window.configuration().fSystemSettings;
    // The five pages, each with the panel class expected for it: the settings node and its first
    // four children.
    const std::vector<std::pair<TreeNode*, const char*>> pages = {
        {system, "telmara::TfrmSystemSettings"},
        {system->child(0), "telmara::TfrmSystemSettingsClock"},
        {system->child(1), "telmara::TfrmSystemSettingsMessages"},
        {system->child(2), "telmara::TfrmSystemSettingsEmail"},
        {system->child(3), "telmara::TfrmSystemSettingsTelegram"},
    };
    for (const auto& [page, className] : pages) {
        window.selectNode(page);
        EditorPanel* shown = window.dock().currentPanel();
        ASSERT_NE(shown, nullptr) << className;
        // metaObject gives the panel's real class name with its namespace, which is compared with
        // the expected one.
        EXPECT_STREQ(shown->metaObject()->className(), className);
        EXPECT_EQ(shown->shownNode(), page) << className;
    }
    // Selects every node in tree order, so every panel shows and leaves every record in the file.
    for (TreeNode* n = window.configuration().root().firstChild(); n; n = n->nextInTreeOrder())
        window.selectNode(n);
    // Nothing marked the window as modified, the second save matches the baseline, and no dialog
    // came up that the driver did not expect.
    EXPECT_FALSE(window.isModified());
    ASSERT_TRUE(window.SaveToFile(path));
    EXPECT_EQ(document().toStdString(), before.toStdString());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
}

}  // namespace
}  // namespace telmara
