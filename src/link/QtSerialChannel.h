#pragma once
// The byte channel over a real serial port. Reads and writes block the calling thread. The
// system port exists only while the channel is open and belongs to the thread that opened
// it, so a closed channel may be handed to another thread (as the web port is handed from
// the modem task to the local proxy) and opened there.

#include <QSerialPort>
#include <memory>

#include "SerialChannel.h"

namespace telmara {

class QtSerialChannel : public SerialChannel {
public:
    QtSerialChannel(const QString& systemName, const SerialSettings& settings);
    ~QtSerialChannel() override;

    void open() override;
    void close() override;
    void setFlowControl(FlowControl flow) override { settings_.flowControl = flow; }
    bool isOpen() const override { return port_ && port_->isOpen(); }
    QString systemName() const override { return systemName_; }
    void setReadTimeout(int ms) override { readTimeoutMs_ = ms; }
    int readTimeout() const override { return readTimeoutMs_; }
    QByteArray read(qsizetype maxBytes) override;
    void write(QByteArrayView bytes) override;
    void purge() override;

private:
    [[noreturn]] void fail(const QString& message) const;
    // The device failed under an open port: it went away (unplugged, restarted).
    [[noreturn]] void lost() const;

    QString systemName_;
    SerialSettings settings_;
    int readTimeoutMs_;
    std::unique_ptr<QSerialPort> port_;  // only while open
    bool openedBefore_ = false;          // a device not found now was there before
};

class QtSerialChannelFactory : public SerialChannelFactory {
public:
    std::unique_ptr<SerialChannel> create(const QString& systemName,
                                          const SerialSettings& settings) override;
};

// The message for a port the user may not open: the cause and how to fix it.
QString permissionDeniedMessage(const QString& systemName);

// The message for a port whose device went away while the program was using it.
QString connectionLostMessage(const QString& systemName);

}  // namespace telmara
