#pragma once
// The serial devices of a Linux system, read from sysfs: the module's USB interfaces get the
// names of UsbPortNaming, every other serial device a plain name of its own, so a change of
// any port is noticed.

#include <QString>

#include "PortEnumerator.h"
#include "UsbPortNaming.h"

namespace telmara {

class SysfsPortEnumerator : public PortEnumerator {
public:
    explicit SysfsPortEnumerator(UsbPortNaming naming = UsbPortNaming::defaults(),
                                 QString sysfsRoot = QStringLiteral("/sys"),
                                 QString devRoot = QStringLiteral("/dev"));

    QList<ListedPort> serialPorts() override;
    QList<ListedPort> modemPorts() override;

private:
    // Every tty backed by a device whose node exists, in natural order of the tty names.
    QList<ListedPort> scan() const;

    UsbPortNaming naming_;
    QString sysfsRoot_;
    QString devRoot_;
};

// "ttyACM2" before "ttyACM10": the digits at the end compare as a number.
bool ttyNameLess(const QString& a, const QString& b);
// A sysfs attribute in hexadecimal ("1e2d\n") of at most `maxDigits` digits; -1 when the
// text is anything else.
int parseSysfsHex(QByteArrayView text, int maxDigits);

}  // namespace telmara
