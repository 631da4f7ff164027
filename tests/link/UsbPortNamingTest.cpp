/*
 * These tests cover UsbPortNaming, which maps a USB vendor id and an interface number to a port
 * role (a kind and a display name). A naming comes from built-in defaults or is parsed from
 * setting text such as "vendors=1e2d;2=serial:Name". The tests check the default roles, that parse
 * and format round-trip, and that any part the text leaves out keeps its default. They also check
 * that bad text is refused with a reason in two ways: parse throws LinkError, while fromSetting
 * falls back to the defaults and reports the same message through its out-parameter.
 */
#include <gtest/gtest.h>

#include "link/LinkError.h"
#include "link/discovery/UsbPortNaming.h"

namespace telmara {
namespace {

TEST(UsbPortNaming, DefaultsNameTheModulesInterfaces)
{
    // The defaults give roles only to the even interface numbers 0 to 8 of vendor 0x1e2d. An odd
    // number or another vendor gets no role, as the checks after the loop show.
    const UsbPortNaming naming = UsbPortNaming::defaults();
    const std::tuple<int, ListedPortKind, const char*> expected[] = {
        {0, ListedPortKind::Modem, "Cinterion EHx USB Modem"},
        {2, ListedPortKind::Serial, "Cinterion EHx USB Com Port2"},
        {4, ListedPortKind::Serial, "Cinterion EHx USB Com Port3"},
        {6, ListedPortKind::Serial, "Cinterion EHx USB Com Port4"},
        {8, ListedPortKind::Serial, "Cinterion EHx USB Com Port5"},
    };
    for (const auto& [number, kind, name] : expected) {
        // roleOf returns a pointer that is null when there is no role, so ASSERT_NE stops this
        // case before role is dereferenced.
        const UsbPortRole* role = naming.roleOf(0x1e2d, number);
        ASSERT_NE(role, nullptr) << number;
        EXPECT_EQ(role->kind, kind);
        EXPECT_EQ(role->name, QString::fromLatin1(name));
    }
    EXPECT_EQ(naming.roleOf(0x1e2d, 1), nullptr);
    EXPECT_EQ(naming.roleOf(0x0403, 4), nullptr);
    // deviceName appends the system port name in parentheses to the role name, so "…Com Port3"
    // with "ttyACM2" becomes "…Com Port3 (ttyACM2)".
    EXPECT_EQ(UsbPortNaming::deviceName(naming.roleOf(0x1e2d, 4)->name, "ttyACM2"),
              QStringLiteral("Cinterion EHx USB Com Port3 (ttyACM2)"));
}

TEST(UsbPortNaming, OverrideReplacesWhatItGivesAndFormatsBack)
{
    // This text shows the parser's leniency. Blanks around keys and values are trimmed, and hex
    // may be upper or lower case. A short id such as "abc" reads as 0x0abc, and the empty part
    // after the trailing ';' is ignored. A role splits only at its first ':', so "Modem: A=B"
    // keeps its later ':' and '='.
    const UsbPortNaming naming = UsbPortNaming::parse(
        QStringLiteral(" vendors = 1E2D,abc ; 10 = serial : Cinterion EHx USB Com Port3 ;"
                       "3=modem:Cinterion EHx USB Modem: A=B;"));
    EXPECT_EQ(naming.vendorIds(), (QList<quint16>{0x1e2d, 0x0abc}));
    // Roles keep the order of the text (10 before 3) and are not sorted by interface number.
    EXPECT_EQ(naming.roles(),
              (QList<UsbPortRole>{
                  {10, ListedPortKind::Serial, QStringLiteral("Cinterion EHx USB Com Port3")},
                  {3, ListedPortKind::Modem, QStringLiteral("Cinterion EHx USB Modem: A=B")}}));
    // format writes ids as four lower-case hex digits and kinds in lower case, with no blanks and
    // no trailing ';'.
    EXPECT_EQ(naming.format(),
              QStringLiteral("vendors=1e2d,0abc;10=serial:Cinterion EHx USB Com Port3;"
                             "3=modem:Cinterion EHx USB Modem: A=B"));
    // Round trip: parsing the formatted text gives back an equal naming, both for a parsed naming
    // and for the defaults.
    EXPECT_EQ(UsbPortNaming::parse(naming.format()), naming);
    EXPECT_EQ(UsbPortNaming::parse(UsbPortNaming::defaults().format()), UsbPortNaming::defaults());

    // Each part left out keeps its defaults.
    EXPECT_EQ(UsbPortNaming::parse(QStringLiteral("vendors=0403")).roles(),
              UsbPortNaming::defaults().roles());
    // A role override alone leaves the default vendor list, which holds just 0x1e2d.
    EXPECT_EQ(UsbPortNaming::parse(QStringLiteral("2=serial:X")).vendorIds(),
              QList<quint16>{0x1e2d});
    // Text made only of blanks and separators yields exactly the defaults.
    EXPECT_EQ(UsbPortNaming::parse(QStringLiteral(" ; ")), UsbPortNaming::defaults());
}

TEST(UsbPortNaming, BadOverridesAreRefusedWithTheReasonAndKeepTheDefaults)
{
    // Each reason is appended to the fixed prefix built below. Ids are compared by value, so
    // "1e2d" and "1E2D" clash, and the message quotes the second spelling. A name of only blanks
    // counts as empty. A name may not contain '(' or ')', the characters deviceName adds around
    // the port name.
    const std::pair<const char*, const char*> cases[] = {
        {"vendors", "\"vendors\" has no \"=\""},
        {"vendors=", "\"\" is not a USB vendor id (up to four hex digits)"},
        {"vendors=1e2d0", "\"1e2d0\" is not a USB vendor id (up to four hex digits)"},
        {"vendors=0x1e2d", "\"0x1e2d\" is not a USB vendor id (up to four hex digits)"},
        {"vendors=1e2d,1E2D", "vendor id 1E2D is listed twice"},
        {"vendors=1;vendors=2", "\"vendors\" is given twice"},
        {"256=serial:X", "\"256\" is neither \"vendors\" nor an interface number 0 to 255"},
        {"-1=serial:X", "\"-1\" is neither \"vendors\" nor an interface number 0 to 255"},
        {"port=serial:X", "\"port\" is neither \"vendors\" nor an interface number 0 to 255"},
        {"2=Port3", "interface 2 needs \"serial:<name>\" or \"modem:<name>\""},
        {"2=tty:Port3", "interface 2 needs \"serial:<name>\" or \"modem:<name>\""},
        {"2=serial: ", "interface 2 needs a name of 1 to 200 characters"},
        {"2=serial:Port (x)", "the name of interface 2 may not contain \"(\" or \")\""},
        {"2=serial:A;2=modem:B", "interface 2 is given twice"},
    };
    for (const auto& [text, reason] : cases) {
        const QString expected =
            QStringLiteral("The setting modem/usbPortNames is not valid: ") + reason;
        // parse must throw for every case; reaching ADD_FAILURE means the text was accepted.
        try {
            UsbPortNaming::parse(QString::fromLatin1(text));
            ADD_FAILURE() << text << " was accepted";
        } catch (const LinkError& error) {
            EXPECT_EQ(error.message(), expected) << text;
        }
        // fromSetting does not throw here: it returns the whole defaults, not a partly applied
        // override, and writes the same message as parse.
        QString problem;
        EXPECT_EQ(UsbPortNaming::fromSetting(QString::fromLatin1(text), &problem),
                  UsbPortNaming::defaults());
        EXPECT_EQ(problem, expected);
    }
    // problem starts as "stale" so the check below shows that fromSetting empties it on success.
    QString problem = QStringLiteral("stale");
    // A valid vendors list replaces the default list rather than adding to it.
    EXPECT_EQ(UsbPortNaming::fromSetting(QStringLiteral("vendors=0403"), &problem).vendorIds(),
              QList<quint16>{0x0403});
    EXPECT_TRUE(problem.isEmpty());
}

}  // namespace
}  // namespace telmara
