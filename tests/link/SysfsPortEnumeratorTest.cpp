/*
 * Builds a small sysfs tree and /dev folder under a temporary directory and checks what
 * SysfsPortEnumerator lists from it. It also tests the two helpers ttyNameLess and parseSysfsHex.
 * FakeSysfs::SetUp writes plain files and links class/tty/<name>/device to device folders, and
 * enumerator() points the enumerator at the temporary root and its dev folder. Which ttys appear,
 * and under which name, therefore depends only on these files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "link/LinkError.h"
#include "link/discovery/SysfsPortEnumerator.h"

namespace telmara {
namespace {

// A small sysfs and /dev: the module (1e2d) on ttyACM0..4 plus an interface without a role,
// an FTDI adapter, a device with a garbled vendor id, legacy ports real and placeholder, a
// virtual terminal, and a module port whose /dev node is missing.
class FakeSysfs : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString usb = QStringLiteral("devices/pci0000:00/usb1");
        // The vendor and product ids are hex text with a trailing newline, as sysfs writes them.
        file(usb + "/1-1/idVendor", "1e2d\n");
        file(usb + "/1-1/idProduct", "0061\n");
        // The pairs hold the tty name and the interface number. 00 is expected as the modem, 02 to
        // 08 as Com Port2 to Port5, and 0a has no role, so ttyACM10 is listed plainly.
        const std::pair<const char*, const char*> acm[] = {
            {"ttyACM0", "00"}, {"ttyACM1", "02"}, {"ttyACM2", "04"},
            {"ttyACM3", "06"}, {"ttyACM4", "08"}, {"ttyACM10", "0a"},
        };
        for (const auto& [tty, number] : acm) {
            // The folder name ends in the same hex interface number that bInterfaceNumber holds.
            const QString interface = usb + "/1-1/1-1:1." + number;
            file(interface + "/bInterfaceNumber", QByteArray(number) + "\n");
            tty_(tty, interface);
        }
        file(usb + "/1-2/idVendor", "0403\n");
        file(usb + "/1-2/1-2:1.0/bInterfaceNumber", "00\n");
        // The device link of ttyUSB0 points at a tty folder below the interface. Its vendor is
        // named only in the override test, so the enumerator must look upward to find
        // bInterfaceNumber and idVendor.
        file(usb + "/1-2/1-2:1.0/ttyUSB0/uevent", "");
        tty_("ttyUSB0", usb + "/1-2/1-2:1.0/ttyUSB0");
        // With a malformed vendor id, ttyACM5 is listed as a plain USB serial port even though its
        // interface 04 would be a module role.
        file(usb + "/1-3/idVendor", "1e2d-bad\n");
        file(usb + "/1-3/1-3:1.4/bInterfaceNumber", "04\n");
        tty_("ttyACM5", usb + "/1-3/1-3:1.4");
        file(usb + "/1-1/1-1:1.c/bInterfaceNumber", "04\n");
        // ttyACM6 sits under the module's device but has no /dev node, so it is absent from every
        // list.
        tty_("ttyACM6", usb + "/1-1/1-1:1.c", false);

        // Of the three legacy ports, only ttyS4, whose type file holds 4, is expected in the
        // listing; ttyS0 (no type file) and ttyS5 (type 0) are not.
        file("devices/platform/serial8250/uevent", "");
        tty_("ttyS0", "devices/platform/serial8250");
        file("devices/pnp0/00:05/uevent", "");
        tty_("ttyS4", "devices/pnp0/00:05");
        file("class/tty/ttyS4/type", "4\n");
        file("devices/pnp0/00:06/uevent", "");
        tty_("ttyS5", "devices/pnp0/00:06");
        file("class/tty/ttyS5/type", "0\n");
        // tty0 has a dev file and a /dev node but no device link, and it is not listed.
        file("class/tty/tty0/dev", "4:0\n");
        file("dev/tty0", "");
    }

    void file(const QString& path, const QByteArray& content)
    {
        const QString full = sys(path);
        // Creates any missing parent folders first, so files can be written in any order.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
        QFile out(full);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // A tty whose device is `devicePath`, with its node in /dev unless told otherwise.
    void tty_(const QString& tty, const QString& devicePath, bool node = true)
    {
        ASSERT_TRUE(QDir().mkpath(sys("class/tty/" + tty)));
        // The link target is absolute inside the temporary root, so the enumerator resolves it
        // without depending on the working directory.
        ASSERT_TRUE(QFile::link(sys(devicePath), sys("class/tty/" + tty + "/device")));
        if (node) file("dev/" + tty, "");
    }
    QString sys(const QString& path) const { return dir.filePath(path); }
    QString dev(const QString& tty) const { return dir.filePath("dev/" + tty); }

    SysfsPortEnumerator enumerator(UsbPortNaming naming = UsbPortNaming::defaults()) const
    {
        return SysfsPortEnumerator(std::move(naming), dir.path(), dir.filePath("dev"));
    }

    QTemporaryDir dir;
};

TEST_F(FakeSysfs, ListsTheModulesPortsByRoleAndOtherSerialDevicesPlainly)
{
    SysfsPortEnumerator ports = enumerator();
    const auto serial = [&](const char* name, const char* tty) {
        return ListedPort{ListedPortKind::Serial, QString::fromLatin1(name), dev(tty)};
    };
    // The expected order is natural tty order (ttyACM10 after ttyACM5, then ttyS, then ttyUSB).
    // Ports with a role get "(tty)" after their role name, while others are named "USB serial" or
    // "Serial port" plus the tty. The system name is the node under the fake dev folder.
    EXPECT_EQ(ports.serialPorts(), (QList<ListedPort>{
                                       serial("Cinterion EHx USB Com Port2 (ttyACM1)", "ttyACM1"),
                                       serial("Cinterion EHx USB Com Port3 (ttyACM2)", "ttyACM2"),
                                       serial("Cinterion EHx USB Com Port4 (ttyACM3)", "ttyACM3"),
                                       serial("Cinterion EHx USB Com Port5 (ttyACM4)", "ttyACM4"),
                                       serial("USB serial ttyACM5", "ttyACM5"),
                                       serial("USB serial ttyACM10", "ttyACM10"),
                                       serial("Serial port ttyS4", "ttyS4"),
                                       serial("USB serial ttyUSB0", "ttyUSB0"),
                                   }));
    const ListedPort modem{ListedPortKind::Modem,
                           QStringLiteral("Cinterion EHx USB Modem (ttyACM0)"), dev("ttyACM0")};
    EXPECT_EQ(ports.modemPorts(), QList<ListedPort>{modem});
}

TEST_F(FakeSysfs, AnOverrideNamesAnotherVendorsInterfaces)
{
    // The override takes the place of the default naming rather than adding to it: ttyUSB0 gets
    // the override's name, and the module's interface 00 no longer yields a modem.
    SysfsPortEnumerator ports =
        enumerator(UsbPortNaming::parse(QStringLiteral("vendors=0403;0=serial:Adapter Port3")));
    const QList<ListedPort> serial = ports.serialPorts();
    const auto named = std::find_if(serial.begin(), serial.end(), [&](const ListedPort& port) {
        return port.systemName == dev("ttyUSB0");
    });
    ASSERT_NE(named, serial.end());
    EXPECT_EQ(named->name, QStringLiteral("Adapter Port3 (ttyUSB0)"));
    EXPECT_TRUE(ports.modemPorts().isEmpty());
}

TEST_F(FakeSysfs, AnUnreadableTreeFailsTheEnumeration)
{
    // A missing root makes both listings throw LinkError instead of returning an empty list.
    SysfsPortEnumerator ports(UsbPortNaming::defaults(), dir.filePath("missing"),
                              dir.filePath("dev"));
    EXPECT_THROW(ports.serialPorts(), LinkError);
    EXPECT_THROW(ports.modemPorts(), LinkError);
}

TEST(TtyNames, SortNaturally)
{
    QStringList names{"ttyUSB0",
                      "ttyACM10",
                      "ttyS1",
                      "ttyACM2",
                      "ttyACM",
                      "ttyACM02",
                      "ttyACM99999999999999999999",
                      "ttyACM9"};
    // Names compare by prefix first and then by numeric value: a bare prefix comes first,
    // "ttyACM02" precedes "ttyACM2", and a twenty-digit number sorts last.
    std::sort(names.begin(), names.end(), ttyNameLess);
    EXPECT_EQ(names, (QStringList{"ttyACM", "ttyACM02", "ttyACM2", "ttyACM9", "ttyACM10",
                                  "ttyACM99999999999999999999", "ttyS1", "ttyUSB0"}));
}

TEST(SysfsHex, IsParsedStrictly)
{
    // Each case is text, digit limit, expected value, with -1 meaning rejected. Surrounding
    // whitespace is allowed, so "  0A \n" gives 10. More digits than the limit ("1e2d0" with 4), a
    // "0x" prefix, an inner space, a sign, a non-hex letter or empty text all give -1.
    const std::tuple<const char*, int, int> cases[] = {
        {"1e2d\n", 4, 0x1e2d}, {"  0A \n", 2, 10}, {"ff", 2, 255}, {"", 4, -1},   {"\n", 4, -1},
        {"1e2d0", 4, -1},      {"0x1e", 4, -1},    {"1 2", 4, -1}, {"-1", 4, -1}, {"g", 2, -1},
    };
    for (const auto& [text, digits, value] : cases)
        EXPECT_EQ(parseSysfsHex(QByteArrayView(text), digits), value) << text;
}

}  // namespace
}  // namespace telmara
