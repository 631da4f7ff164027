#include "QtSerialChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

#include "LinkError.h"

namespace telmara {

namespace {

// Long enough for the largest packet at the port's speed, short enough that a port whose
// flow control never lets bytes out fails the task instead of hanging it.
constexpr int kWriteTimeoutMs = 10000;

}  // namespace

QString permissionDeniedMessage(const QString& systemName)
{
    // A bare name such as "ttyACM0" is a device under /dev, as the serial port reads it.
    const QString device = systemName.startsWith(u'/') ? systemName : "/dev/" + systemName;
    QString group = QFileInfo(device).group();
    if (group.isEmpty()) group = QStringLiteral("dialout");
    return QStringLiteral(
               "Permission denied opening %1. Add your user to the group that owns "
               "the device (for example: sudo usermod -aG %2 $USER) and log in again.")
        .arg(systemName, group);
}

QtSerialChannel::QtSerialChannel(const QString& systemName, const SerialSettings& settings)
    : systemName_(systemName), settings_(settings), readTimeoutMs_(settings.readTimeoutMs)
{
}

QtSerialChannel::~QtSerialChannel() = default;

QString connectionLostMessage(const QString& systemName)
{
    return QCoreApplication::translate("SerialChannel", "Connection to the modem on %1 was lost.")
        .arg(systemName);
}

void QtSerialChannel::fail(const QString& message) const
{
    throw LinkError(message.isEmpty() ? QStringLiteral("Serial port error on %1").arg(systemName_)
                                      : message);
}

void QtSerialChannel::lost() const
{
    // The system's words for a device that went away ("No such file or directory",
    // "Inappropriate ioctl for device") name neither the port nor what happened.
    throw LinkError(connectionLostMessage(systemName_));
}

void QtSerialChannel::open()
{
    if (isOpen()) return;
    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(systemName_);
    port_->setBaudRate(settings_.baudRate);
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(settings_.flowControl == FlowControl::RtsCts
                              ? QSerialPort::HardwareControl
                              : QSerialPort::NoFlowControl);
    if (port_->open(QIODevice::ReadWrite)) {
        openedBefore_ = true;
        return;
    }
    const QSerialPort::SerialPortError error = port_->error();
    const QString message = port_->errorString();
    port_.reset();
    if (error == QSerialPort::PermissionError) fail(permissionDeniedMessage(systemName_));
    // Opened again during a transfer (OBEX reopens a silent port) and gone meanwhile.
    if (error == QSerialPort::DeviceNotFoundError && openedBefore_) lost();
    fail(message);
}

void QtSerialChannel::close()
{
    if (port_) port_->close();
    port_.reset();
}

QByteArray QtSerialChannel::read(qsizetype maxBytes)
{
    if (!isOpen()) fail(QStringLiteral("The port %1 is not open").arg(systemName_));
    QByteArray received;
    const QDeadlineTimer deadline(readTimeoutMs_);
    while (received.size() < maxBytes) {
        if (port_->bytesAvailable() > 0) {
            received += port_->read(maxBytes - received.size());
            continue;
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0) break;
        port_->clearError();
        if (port_->waitForReadyRead(static_cast<int>(remaining))) continue;
        const QSerialPort::SerialPortError error = port_->error();
        if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) lost();
    }
    return received;
}

void QtSerialChannel::write(QByteArrayView bytes)
{
    if (!isOpen()) fail(QStringLiteral("The port %1 is not open").arg(systemName_));
    port_->clearError();
    if (port_->write(bytes.data(), bytes.size()) != bytes.size()) lost();
    const QDeadlineTimer deadline(kWriteTimeoutMs);
    while (port_->bytesToWrite() > 0) {
        const qint64 remaining = deadline.remainingTime();
        port_->clearError();
        if (remaining <= 0 || !port_->waitForBytesWritten(static_cast<int>(remaining))) {
            if (port_->bytesToWrite() == 0) break;
            const QSerialPort::SerialPortError error = port_->error();
            if (error != QSerialPort::TimeoutError && error != QSerialPort::NoError) lost();
            fail(QStringLiteral("Timed out writing to %1").arg(systemName_));
        }
    }
}

void QtSerialChannel::purge()
{
    if (isOpen()) port_->clear(QSerialPort::AllDirections);
}

std::unique_ptr<SerialChannel> QtSerialChannelFactory::create(const QString& systemName,
                                                              const SerialSettings& settings)
{
    return std::make_unique<QtSerialChannel>(systemName, settings);
}

}  // namespace telmara
