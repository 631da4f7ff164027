/*
 * Builds, parses and prints the mapping from a USB vendor id and interface number to a port kind
 * and display name. parse splits the setting text on ";" and each entry on its first "=", then
 * hands vendor lists to parseVendors and interface entries to parseRole. Any bad entry throws
 * LinkError through reject, and fromSetting catches that and falls back to the defaults. format
 * writes the mapping back in the same entry syntax, and roleOf looks up an interface only after
 * checking the vendor list.
 */
#include "UsbPortNaming.h"

#include <QStringList>

#include "link/LinkError.h"

namespace telmara {

namespace {

constexpr int kMaxInterfaceNumber = 255;  // bInterfaceNumber is one byte
constexpr qsizetype kMaxNameLength = 200;

// Every parse error goes through here, so all messages share the prefix that names the setting.
[[noreturn]] void reject(const QString& detail)
{
    throw LinkError(QStringLiteral("The setting modem/usbPortNames is not valid: %1").arg(detail));
}

bool isAsciiDigits(QStringView text)
{
    // Empty text is refused, so an entry such as "=serial:x" is never read as interface 0.
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool isHexDigits(QStringView text)
{
    if (text.isEmpty()) return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex =
            (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex) return false;
    }
    return true;
}

// Each comma-separated item is trimmed and must be 1 to 4 hex digits, so it always fits quint16;
// "1e2d, 1234" gives 0x1e2d and 0x1234. An empty value splits into one empty item and is rejected.
// Duplicates are compared by value, so "0001" and "1" count as the same vendor.
QList<quint16> parseVendors(const QString& value)
{
    QList<quint16> vendors;
    for (const QString& item : value.split(u',')) {
        const QString id = item.trimmed();
        if (id.size() > 4 || !isHexDigits(id))
            reject(QStringLiteral("\"%1\" is not a USB vendor id (up to four hex digits)").arg(id));
        const quint16 vendor = static_cast<quint16>(id.toUInt(nullptr, 16));
        if (vendors.contains(vendor))
            reject(QStringLiteral("vendor id %1 is listed twice").arg(id));
        vendors.append(vendor);
    }
    return vendors;
}

UsbPortRole parseRole(const QString& key, const QString& value)
{
    // At most three decimal digits and at most 255, so toInt cannot overflow; "007" is accepted as
    // interface 7.
    if (key.size() > 3 || !isAsciiDigits(key) || key.toInt() > kMaxInterfaceNumber)
        reject(QStringLiteral("\"%1\" is neither \"vendors\" nor an interface number 0 to 255")
                   .arg(key));
    UsbPortRole role;
    role.interfaceNumber = key.toInt();
    // Only the first colon splits, so a name may itself contain ":". With no colon, left(-1)
    // yields the whole value, and the colon < 0 test rejects the entry.
    const qsizetype colon = value.indexOf(u':');
    const QString kind = value.left(colon).trimmed();
    if (colon < 0 || (kind != u"serial" && kind != u"modem"))
        reject(QStringLiteral("interface %1 needs \"serial:<name>\" or \"modem:<name>\"").arg(key));
    role.kind = kind == u"modem" ? ListedPortKind::Modem : ListedPortKind::Serial;
    role.name = value.mid(colon + 1).trimmed();
    if (role.name.isEmpty() || role.name.size() > kMaxNameLength)
        reject(QStringLiteral("interface %1 needs a name of 1 to %2 characters")
                   .arg(key)
                   .arg(kMaxNameLength));
    // Refused because deviceName appends the device in parentheses; ";" cannot reach here since
    // parse already split on it.
    if (role.name.contains(u'(') || role.name.contains(u')'))
        reject(QStringLiteral("the name of interface %1 may not contain \"(\" or \")\"").arg(key));
    return role;
}

}  // namespace

UsbPortNaming UsbPortNaming::defaults()
{
    UsbPortNaming naming;
    naming.vendorIds_ = {0x1e2d};
    const QString com = QStringLiteral("Cinterion EHx USB Com Port");
    naming.roles_ = {
        {0, ListedPortKind::Modem, QStringLiteral("Cinterion EHx USB Modem")},
        {2, ListedPortKind::Serial, com + u'2'},
        {4, ListedPortKind::Serial, com + u'3'},
        {6, ListedPortKind::Serial, com + u'4'},
        {8, ListedPortKind::Serial, com + u'5'},
    };
    return naming;
}

UsbPortNaming UsbPortNaming::parse(const QString& text)
{
    // Starting from the defaults lets a text without "vendors" keep the default vendor list.
    UsbPortNaming naming = defaults();
    bool vendorsSeen = false;
    QList<UsbPortRole> roles;
    for (const QString& rawEntry : text.split(u';')) {
        const QString entry = rawEntry.trimmed();
        // Empty entries, such as from a trailing ";" or an empty text, are skipped, so an empty
        // text returns the defaults unchanged.
        if (entry.isEmpty()) continue;
        const qsizetype equals = entry.indexOf(u'=');
        if (equals < 0) reject(QStringLiteral("\"%1\" has no \"=\"").arg(entry));
        const QString key = entry.left(equals).trimmed();
        const QString value = entry.mid(equals + 1).trimmed();
        if (key == u"vendors") {
            if (vendorsSeen) reject(QStringLiteral("\"vendors\" is given twice"));
            vendorsSeen = true;
            naming.vendorIds_ = parseVendors(value);
            continue;
        }
        // Interface entries are collected apart and replace the default roles as a whole at the
        // end, so "4=serial:X" alone leaves just interface 4.
        const UsbPortRole role = parseRole(key, value);
        for (const UsbPortRole& earlier : roles)
            if (earlier.interfaceNumber == role.interfaceNumber)
                reject(QStringLiteral("interface %1 is given twice").arg(key));
        roles.append(role);
    }
    if (!roles.isEmpty()) naming.roles_ = roles;
    return naming;
}

UsbPortNaming UsbPortNaming::fromSetting(const QString& text, QString* problem)
{
    // Cleared first, so a caller that reuses the string sees no stale message after a good text.
    if (problem) problem->clear();
    try {
        return parse(text);
    } catch (const LinkError& error) {
        if (problem) *problem = error.message();
        return defaults();
    }
}

QString UsbPortNaming::format() const
{
    QStringList vendors;
    for (quint16 vendor : vendorIds_)
        vendors.append(QStringLiteral("%1").arg(vendor, 4, 16, QChar(u'0')));
    QStringList entries{QStringLiteral("vendors=") + vendors.join(u',')};
    for (const UsbPortRole& role : roles_) {
        const QString kind =
            role.kind == ListedPortKind::Modem ? QStringLiteral("modem") : QStringLiteral("serial");
        entries.append(QStringLiteral("%1=%2:%3").arg(role.interfaceNumber).arg(kind, role.name));
    }
    return entries.join(u';');
}

const UsbPortRole* UsbPortNaming::roleOf(quint16 vendorId, int interfaceNumber) const
{
    // An unlisted vendor has no roles, whatever the interface. The first matching role wins,
    // though parse never lets two roles share a number.
    if (!vendorIds_.contains(vendorId)) return nullptr;
    for (const UsbPortRole& role : roles_)
        if (role.interfaceNumber == interfaceNumber) return &role;
    return nullptr;
}

QString UsbPortNaming::deviceName(const QString& portName, const QString& device)
{
    return QStringLiteral("%1 (%2)").arg(portName, device);
}

}  // namespace telmara
