/*
 * Drives the GSM settings panel on its own against a fake host, through a fixture that shows it at
 * 800 by 900. Keys arrive as real key events, so the fields' input limits apply, while edit() sets
 * text and then emits textEdited as a user edit would. The tests check that edits reach the
 * TGSMSettings record and survive saving and reopening, and that the PIN and network code are
 * stored only when complete. They also check which controls follow the GPRS and registration
 * choices, how the network search goes through the host, and that showing the panel or loading
 * stores nothing.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ModbusTagFixture.h"
#include "PersonInput.h"
#include "model/ProgramDefaults.h"
#include "model/QtPrinters.h"
#include "model/SettingsRecords.h"
#include "ui/editors/gsm/TfrmGSMSettings.h"

namespace telmara {
namespace {

// Types `keys` into `widget`; "\b" is the backspace key.
void type(QWidget* widget, const QString& keys)
{
    // Each character becomes one key press carrying its upper-case key code and the character as
    // text, while "\b" sends Backspace with no text; no key releases are sent.
    for (const QChar c : keys) {
        const bool back = c == QLatin1Char('\b');
        QKeyEvent event(QEvent::KeyPress,
                        back ? int(Qt::Key_Backspace) : int(c.toUpper().unicode()), Qt::NoModifier,
                        back ? QString() : QString(c));
        QApplication::sendEvent(widget, &event);
    }
}

class GsmSettingsPanel : public test::ModbusTagFixture {
protected:
    GsmSettingsPanel()
    {
        // The panel is shown so that isVisible() on its notices follows the panel's own hiding
        // rules.
        panel.resize(800, 900);
        panel.show();
    }

    TGSMSettings& rec() { return *node->dataAs<TGSMSettings>(); }
    template <typename T>
    T* w(const char* name)
    {
        T* found = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The user replaces the text of a line field.
    void edit(const char* name, const QString& text)
    {
        auto* field = w<QLineEdit>(name);
        field->setText(text);
        Q_EMIT field->textEdited(text);
    }
    // Reloads every control from the record, as happens when the node is selected.
    void show() { panel.UpdateDisplayData(node); }

    TreeNode* node = host.config.fGSMSettings;
    TfrmGSMSettings panel{host};
};

// Each control is edited once; the configuration is then saved and read back and compared field by
// field, and every change the host saw must be for the GSM node.
TEST_F(GsmSettingsPanel, EditedControlsSurviveSavingAndReopening)
{
    show();
    type(w<QLineEdit>("edtPin"), QStringLiteral("\b\b\b\b4321"));
    w<QRadioButton>("rbManual")->click();
    edit("edtNetworkCode", QStringLiteral("250991"));
    w<QRadioButton>("rbCustomGprs")->click();
    edit("edtApn", QStringLiteral("internet.plant"));
    edit("edtLogin", QStringLiteral("gprs"));
    edit("edtPassword", QStringLiteral("s3cret"));
    edit("edtDns", QStringLiteral("10.0.0.53"));
    w<QCheckBox>("chkGeolocation")->click();
    edit("edtSelfNumber", QStringLiteral("+15550100"));
    auto* rat = w<QComboBox>("cbRat");
    rat->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand; index 2 is
    // expected to store rat2G.
    Q_EMIT rat->activated(2);
    w<QCheckBox>("chkDoNotUseInRoaming")->click();
    w<QCheckBox>("chkSendSmsInRoaming")->click();
    for (TreeNode* changed : host.changes) EXPECT_EQ(changed, node);

    // Typed secrets stay unreadable.
    EXPECT_FALSE(w<QLineEdit>("edtPin")->displayText().contains(QStringLiteral("4321")));
    EXPECT_EQ(w<QLineEdit>("edtPassword")->echoMode(), QLineEdit::Password);

    const auto config = reopened();
    const TGSMSettings& g = *config->fGSMSettings->dataAs<TGSMSettings>();
    EXPECT_EQ(g.pinCode, "4321");
    EXPECT_FALSE(g.RegisterAutomatically);
    EXPECT_EQ(g.ManualLAI, "250991");
    EXPECT_TRUE(g.useGPRS);
    EXPECT_TRUE(g.useCustomGPRSSettings);
    EXPECT_EQ(g.gprsAPN, "internet.plant");
    EXPECT_EQ(g.gprsLogin, "gprs");
    EXPECT_EQ(g.gprsPassword, "s3cret");
    EXPECT_EQ(g.gprsDNS, "10.0.0.53");
    EXPECT_TRUE(g.useGeolocation);
    EXPECT_EQ(g.SelfNumber, "+15550100");
    EXPECT_EQ(g.RAT, TRAT::rat2G);
    EXPECT_TRUE(g.DoNotUseInRoaming);
    EXPECT_TRUE(g.SendSMSThatInRoaming);
}

// A cleared field stores its default, and a partial one keeps the previous record value and shows
// its notice. Traced here, a PIN counts as complete at 4 to 8 digits and a network code at 5 or 6.
TEST_F(GsmSettingsPanel, PinAndNetworkCodeAreStoredOnlyCompleteAndClearedOnesStoreTheirDefaults)
{
    rec().pinCode = QStringLiteral("1234");
    rec().ManualLAI = QStringLiteral("25002");
    rec().RegisterAutomatically = false;
    show();
    auto* pin = w<QLineEdit>("edtPin");
    auto* pinNotice = w<QLabel>("lblPinNotice");
    EXPECT_FALSE(pinNotice->isVisible());
    test::clickInto(pin);
    test::pressKey(pin, Qt::Key_End);  // the click may land inside the digits
    type(pin, QStringLiteral("\b\b"));
    EXPECT_EQ(rec().pinCode, "1234") << "a PIN being typed is never padded into another one";
    EXPECT_TRUE(pinNotice->isVisible());
    type(pin, QStringLiteral("\b\b"));
    EXPECT_EQ(rec().pinCode, QString::fromLatin1(kDefaultPinCode));
    EXPECT_FALSE(pinNotice->isVisible());
    // Three digits are not yet a PIN, so the default stays stored. From the next digit on, each
    // key gives a complete PIN, 9876 up to 98765432, five stores in all, until the field stops at
    // eight.
    type(pin, QStringLiteral("987"));
    EXPECT_EQ(rec().pinCode, QString::fromLatin1(kDefaultPinCode));
    type(pin, QStringLiteral("6543210"));  // eight digits at most
    EXPECT_EQ(pin->text(), "98765432");
    EXPECT_EQ(rec().pinCode, "98765432");
    EXPECT_FALSE(pinNotice->isVisible());
    // The backspaces leave 9876543, 987654 and 98765, each complete and each stored: three more
    // changes.
    type(pin, QStringLiteral("\b\b\b"));
    EXPECT_EQ(rec().pinCode, "98765");

    auto* code = w<QLineEdit>("edtNetworkCode");
    auto* codeNotice = w<QLabel>("lblNetworkCodeNotice");
    test::clickInto(code);
    test::pressKey(code, Qt::Key_End);
    // Two backspaces leave 250, too short to store, so the old code stays and the notice appears;
    // three more empty the field and store the default 00000.
    type(code, QStringLiteral("\b\b"));
    EXPECT_EQ(rec().ManualLAI, "25002");
    EXPECT_TRUE(codeNotice->isVisible());
    type(code, QStringLiteral("\b\b\b"));
    EXPECT_EQ(rec().ManualLAI, "00000");
    EXPECT_FALSE(codeNotice->isVisible());
    // The field takes digits only, six at most.
    type(code, QStringLiteral("25a0-99123"));
    // The letter and the dash are refused and input stops at six digits; 25099 and 250991 are both
    // complete, so each is stored.
    EXPECT_EQ(code->text(), "250991");
    EXPECT_EQ(rec().ManualLAI, "250991");
    // Stored: the default PIN and every complete PIN on the way; "00000" and two codes.
    EXPECT_EQ(host.changes.size(), 1u + 5u + 3u + 1u + 2u);

    // Shown again, the fields hold what is stored and no notice is left.
    type(pin, QStringLiteral("\b\b"));
    // The field now holds 987, a partial PIN with its notice showing; showing again puts the
    // stored 98765 back and hides the notice.
    show();
    EXPECT_EQ(pin->text(), rec().pinCode);
    EXPECT_FALSE(pinNotice->isVisible());
}

// Turning GPRS off disables the custom access point choice, its fields and geolocation, and shows
// a notice. The stored APN and both flags are left as they were.
TEST_F(GsmSettingsPanel, AccessPointAndGeolocationFollowGprsAndKeepTheirValues)
{
    rec().useCustomGPRSSettings = false;
    rec().gprsAPN = QStringLiteral("internet");
    rec().gprsPassword = QStringLiteral("pw");
    rec().useGeolocation = true;
    show();
    auto* apn = w<QLineEdit>("edtApn");
    auto* notice = w<QLabel>("lblGeolocationNotice");
    EXPECT_EQ(apn->text(), "internet");
    EXPECT_EQ(w<QLineEdit>("edtPassword")->text(), "pw");
    // With the default GPRS settings chosen, the custom fields are greyed but still show the
    // stored text.
    EXPECT_FALSE(apn->isEnabled());
    EXPECT_FALSE(w<QLineEdit>("edtPassword")->isEnabled());
    EXPECT_TRUE(w<QRadioButton>("rbCustomGprs")->isEnabled());
    EXPECT_TRUE(w<QCheckBox>("chkGeolocation")->isEnabled());
    EXPECT_FALSE(notice->isVisible());

    w<QRadioButton>("rbCustomGprs")->click();
    EXPECT_TRUE(apn->isEnabled());

    w<QCheckBox>("chkUseGprs")->click();
    EXPECT_FALSE(rec().useGPRS);
    EXPECT_FALSE(w<QRadioButton>("rbCustomGprs")->isEnabled());
    EXPECT_FALSE(apn->isEnabled());
    EXPECT_FALSE(w<QCheckBox>("chkGeolocation")->isEnabled());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), "(Geolocation is not available because GPRS usage is not enabled.)");
    // Greyed, not cleared.
    EXPECT_EQ(rec().gprsAPN, "internet");
    EXPECT_TRUE(rec().useGeolocation);
    EXPECT_TRUE(rec().useCustomGPRSSettings);

    // Shown again from the record, the same rules apply.
    show();
    EXPECT_FALSE(w<QCheckBox>("chkGeolocation")->isEnabled());
    EXPECT_TRUE(notice->isVisible());
}

// The search button needs manual registration and a modem reported by the host;
// modemAvailabilityChanged reads the host's flag again, and the code field follows the
// registration choice.
TEST_F(GsmSettingsPanel, NetworkSearchNeedsManualRegistrationAndAModem)
{
    auto* search = w<QPushButton>("btnSelectNetwork");
    rec().RegisterAutomatically = true;
    host.modemIsAvailable = true;
    show();
    EXPECT_FALSE(search->isEnabled());
    EXPECT_FALSE(w<QLineEdit>("edtNetworkCode")->isEnabled());

    w<QRadioButton>("rbManual")->click();
    EXPECT_TRUE(search->isEnabled());
    EXPECT_TRUE(w<QLineEdit>("edtNetworkCode")->isEnabled());

    host.modemIsAvailable = false;
    panel.modemAvailabilityChanged();
    EXPECT_FALSE(search->isEnabled());
    host.modemIsAvailable = true;
    panel.modemAvailabilityChanged();
    EXPECT_TRUE(search->isEnabled());

    w<QRadioButton>("rbAutomatic")->click();
    EXPECT_FALSE(search->isEnabled());
    EXPECT_TRUE(rec().RegisterAutomatically);
}

// The search receives the record's PIN trimmed and as bytes, together with the current code. The
// host's chosen code is stored trimmed, in the field and the record, as one change.
TEST_F(GsmSettingsPanel, NetworkSearchAsksWithThePinAndCodeAndTakesTheChosenNetwork)
{
    rec().pinCode = QStringLiteral(" 4321 ");
    rec().RegisterAutomatically = false;
    rec().ManualLAI = QStringLiteral("25001");
    host.modemIsAvailable = true;
    host.networkChosen = QStringLiteral(" 25099 ");
    show();
    w<QPushButton>("btnSelectNetwork")->click();
    ASSERT_EQ(host.networkSearches.size(), 1u);
    EXPECT_EQ(host.networkSearches[0].pin, QByteArray("4321"));
    EXPECT_EQ(host.networkSearches[0].selectedOperator, "25001");
    EXPECT_EQ(w<QLineEdit>("edtNetworkCode")->text(), "25099");
    EXPECT_EQ(rec().ManualLAI, "25099");
    EXPECT_EQ(host.changes, std::vector<TreeNode*>({node}));

    // Nothing chosen: nothing changes.
    host.networkChosen.reset();
    w<QPushButton>("btnSelectNetwork")->click();
    // A search without a choice still reaches the host, but nothing is stored.
    EXPECT_EQ(host.networkSearches.size(), 2u);
    EXPECT_EQ(host.changes.size(), 1u);
}

// Showing, clearing with null, showing again and a change in modem availability store nothing and
// keep the saved bytes identical. This holds even for a seven-digit code and a RAT value the
// controls cannot show.
TEST_F(GsmSettingsPanel, ShowingStoresNothingAndOtherEditsKeepWhatNoControlCanShow)
{
    rec().pinCode = QStringLiteral("12345678");
    rec().ManualLAI = QStringLiteral("2500123");
    rec().RAT = static_cast<TRAT>(9);
    const QByteArray before = savedBytes();
    show();
    panel.UpdateDisplayData(nullptr);
    show();
    panel.modemAvailabilityChanged();
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(savedBytes(), before);
    // The RAT value 9 matches no entry in the list, so no item is selected.
    EXPECT_EQ(w<QComboBox>("cbRat")->currentIndex(), -1);

    w<QCheckBox>("chkDoNotUseInRoaming")->click();
    edit("edtApn", QStringLiteral("apn"));
    w<QRadioButton>("rbManual")->click();
    // Three edits give three changes, and the PIN, code and RAT stay as stored, although no
    // control showed them.
    EXPECT_EQ(host.changes.size(), 3u);
    EXPECT_EQ(rec().pinCode, "12345678");
    EXPECT_EQ(rec().ManualLAI, "2500123");
    EXPECT_EQ(static_cast<int>(rec().RAT), 9);
}

// While the host is loading, a click and a text edit reach neither the record nor the host.
TEST_F(GsmSettingsPanel, NothingIsStoredWhileTheWindowLoads)
{
    show();
    host.loading = true;
    w<QCheckBox>("chkUseGprs")->click();
    edit("edtSelfNumber", QStringLiteral("1"));
    EXPECT_TRUE(host.changes.empty());
    EXPECT_TRUE(rec().useGPRS);
    EXPECT_TRUE(rec().SelfNumber.isEmpty());
}

}  // namespace
}  // namespace telmara
