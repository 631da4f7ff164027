#include "SysfsPortEnumerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "link/LinkError.h"

namespace telmara {

namespace {

// Attributes we read are a few characters; a larger file is not what we expect.
constexpr qint64 kMaxAttributeSize = 64;
constexpr qsizetype kMaxTtyNameLength = 64;
// ttyACM: the tty's device is the interface; ttyUSB: the interface is its parent.
constexpr int kInterfaceSearchDepth = 3;

QByteArray readAttribute(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(kMaxAttributeSize);
}

// Tty names end up in paths and in device names: only plain ones are taken.
bool isPlainTtyName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxTtyNameLength) return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'_' || c == u'-' || c == u'.';
    });
}

qsizetype trailingDigitsStart(const QString& name)
{
    qsizetype start = name.size();
    while (start > 0 && name[start - 1] >= u'0' && name[start - 1] <= u'9') --start;
    return start;
}

// The USB interface a tty device belongs to, or an empty path when it is not on USB.
QString usbInterfaceOf(const QString& devicePath)
{
    QDir dir(devicePath);
    for (int level = 0; level < kInterfaceSearchDepth; ++level) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("bInterfaceNumber"))))
            return dir.absolutePath();
        if (!dir.cdUp()) break;
    }
    return {};
}

// A ttyS entry exists for every possible legacy port; only one with hardware behind it
// counts. Placeholders hang off the serial8250 platform device and report port type 0.
bool isPlaceholderPort(const QString& ttyDir, const QString& devicePath)
{
    if (QFileInfo(devicePath).fileName() == u"serial8250") return true;
    const QString typePath = ttyDir + QStringLiteral("/type");
    if (!QFileInfo::exists(typePath)) return false;
    return readAttribute(typePath).trimmed() == "0";
}

}  // namespace

bool ttyNameLess(const QString& a, const QString& b)
{
    const qsizetype aDigits = trailingDigitsStart(a);
    const qsizetype bDigits = trailingDigitsStart(b);
    const int prefixOrder = QStringView(a).left(aDigits).compare(QStringView(b).left(bDigits));
    if (prefixOrder != 0) return prefixOrder < 0;
    // Equal prefixes: compare the numbers without converting them (they may be long).
    auto number = [](const QString& name, qsizetype start) {
        QStringView digits = QStringView(name).mid(start);
        while (digits.size() > 1 && digits.front() == u'0') digits = digits.mid(1);
        return digits;
    };
    const QStringView aNumber = number(a, aDigits);
    const QStringView bNumber = number(b, bDigits);
    if (aNumber.size() != bNumber.size()) return aNumber.size() < bNumber.size();
    const int numberOrder = aNumber.compare(bNumber);
    if (numberOrder != 0) return numberOrder < 0;
    return a < b;
}

int parseSysfsHex(QByteArrayView text, int maxDigits)
{
    const QByteArrayView digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > maxDigits) return -1;
    int value = 0;
    for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

SysfsPortEnumerator::SysfsPortEnumerator(UsbPortNaming naming, QString sysfsRoot, QString devRoot)
    : naming_(std::move(naming)), sysfsRoot_(std::move(sysfsRoot)), devRoot_(std::move(devRoot))
{
}

QList<ListedPort> SysfsPortEnumerator::scan() const
{
    const QDir classDir(sysfsRoot_ + QStringLiteral("/class/tty"));
    if (!classDir.exists() || !classDir.isReadable())
        throw LinkError(QStringLiteral("The serial ports could not be listed: %1 is not readable")
                            .arg(classDir.path()));
    QStringList ttys = classDir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    std::sort(ttys.begin(), ttys.end(), ttyNameLess);

    QList<ListedPort> ports;
    for (const QString& tty : ttys) {
        if (!isPlainTtyName(tty)) continue;
        const QString devicePath =
            QFileInfo(classDir.filePath(tty + QStringLiteral("/device"))).canonicalFilePath();
        // Virtual terminals and pseudo-terminals have no device; a node missing from /dev
        // (a container, a device udev has not finished) cannot be opened.
        if (devicePath.isEmpty()) continue;
        const QString node = devRoot_ + u'/' + tty;
        if (!QFileInfo::exists(node)) continue;

        const QString interfacePath = usbInterfaceOf(devicePath);
        if (interfacePath.isEmpty()) {
            if (isPlaceholderPort(classDir.filePath(tty), devicePath)) continue;
            ports.append({ListedPortKind::Serial, QStringLiteral("Serial port ") + tty, node});
            continue;
        }
        const int interfaceNumber =
            parseSysfsHex(readAttribute(interfacePath + QStringLiteral("/bInterfaceNumber")), 2);
        const int vendorId =
            parseSysfsHex(readAttribute(interfacePath + QStringLiteral("/../idVendor")), 4);
        const UsbPortRole* role =
            interfaceNumber < 0 || vendorId < 0
                ? nullptr
                : naming_.roleOf(static_cast<quint16>(vendorId), interfaceNumber);
        if (role)
            ports.append({role->kind, UsbPortNaming::deviceName(role->name, tty), node});
        else
            ports.append({ListedPortKind::Serial, QStringLiteral("USB serial ") + tty, node});
    }
    return ports;
}

QList<ListedPort> SysfsPortEnumerator::serialPorts()
{
    QList<ListedPort> ports = scan();
    ports.removeIf([](const ListedPort& port) { return port.kind != ListedPortKind::Serial; });
    return ports;
}

QList<ListedPort> SysfsPortEnumerator::modemPorts()
{
    QList<ListedPort> ports = scan();
    ports.removeIf([](const ListedPort& port) { return port.kind != ListedPortKind::Modem; });
    return ports;
}

}  // namespace telmara
