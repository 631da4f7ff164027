#pragma once
// A byte channel to one of the modem's ports. The link and the local proxy talk through this
// interface only: production uses a serial port, unit tests a scripted fake, integration
// tests the pseudo-terminals of the modem simulator.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

namespace telmara {

enum class FlowControl { None, RtsCts };

struct SerialSettings {
    int baudRate = 921600;
    FlowControl flowControl = FlowControl::RtsCts;
    int readTimeoutMs = 200;
};

class SerialChannel {
public:
    virtual ~SerialChannel() = default;

    // Opens the port; throws LinkError with the system's message (and, for a port the user
    // may not open, the cause and the fix).
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Takes effect at the next open().
    virtual void setFlowControl(FlowControl flow) = 0;
    // The device the channel talks to ("/dev/ttyACM2", "COM7").
    virtual QString systemName() const = 0;

    // A read returns when `maxBytes` have arrived or the read time-out has passed since the
    // read began, whichever is first, with what arrived (possibly nothing).
    virtual void setReadTimeout(int ms) = 0;
    virtual int readTimeout() const = 0;
    virtual QByteArray read(qsizetype maxBytes) = 0;
    // Writes all bytes in one go; throws LinkError when the port refuses them.
    virtual void write(QByteArrayView bytes) = 0;
    // Drops what is waiting in the receive and the transmit buffers.
    virtual void purge() = 0;
};

// Makes channels for port names found by discovery. Each channel lives in the thread that
// created it.
class SerialChannelFactory {
public:
    virtual ~SerialChannelFactory() = default;
    virtual std::unique_ptr<SerialChannel> create(const QString& systemName,
                                                  const SerialSettings& settings) = 0;
};

}  // namespace telmara
