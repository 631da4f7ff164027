#pragma once
// Which USB interface of the modem's module is which port, and the name the port is shown
// with. The module's CDC-ACM interfaces are told apart by their interface number; the names
// follow the pattern the module's Windows driver uses, so the same name rules find the AT,
// debug and web ports on every platform.
//
// The program setting `modem/usbPortNames` can replace the defaults for another module or
// firmware. Its text is a list of entries separated by ";":
//
//   vendors=1e2d,1234                  USB vendor ids of the module, hexadecimal
//   <n>=serial:<name>                  interface number n (decimal) is a serial port
//   <n>=modem:<name>                   interface number n (decimal) is a modem-class device
//
// for example "vendors=1e2d;0=modem:Cinterion EHx USB Modem;4=serial:Cinterion EHx USB Com
// Port3;6=serial:Cinterion EHx USB Com Port4;8=serial:Cinterion EHx USB Com Port5". Spaces
// around entries and around "=" and ":" are ignored. A text without a "vendors" entry keeps
// the default vendors; one without interface entries keeps the default interfaces. Names may
// not contain "(", ")" or ";": the device is appended in parentheses.

#include <QList>
#include <QString>
#include <QtGlobal>

#include "link/PortsFile.h"

namespace telmara {

struct UsbPortRole {
    int interfaceNumber = 0;
    ListedPortKind kind = ListedPortKind::Serial;
    QString name;

    bool operator==(const UsbPortRole&) const = default;
};

class UsbPortNaming {
public:
    static UsbPortNaming defaults();
    // Throws LinkError naming the entry at fault; an empty text gives the defaults.
    static UsbPortNaming parse(const QString& text);
    // For the program setting: a bad text gives the defaults and `problem` says why.
    static UsbPortNaming fromSetting(const QString& text, QString* problem = nullptr);
    QString format() const;

    const QList<quint16>& vendorIds() const { return vendorIds_; }
    const QList<UsbPortRole>& roles() const { return roles_; }
    // The role of an interface of a device of `vendorId`; null when it has none.
    const UsbPortRole* roleOf(quint16 vendorId, int interfaceNumber) const;

    // "Cinterion EHx USB Com Port3" on ttyACM2 reads "Cinterion EHx USB Com Port3 (ttyACM2)".
    static QString deviceName(const QString& portName, const QString& device);

    bool operator==(const UsbPortNaming&) const = default;

private:
    QList<quint16> vendorIds_;
    QList<UsbPortRole> roles_;
};

}  // namespace telmara
