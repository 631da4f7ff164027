#pragma once
// The byte channel over a real serial port. The port belongs to the thread that created the
// channel and must be used only there: reads and writes block that thread.

#include <QSerialPort>

#include "SerialChannel.h"

namespace telmara {

class QtSerialChannel : public SerialChannel {
public:
    QtSerialChannel(const QString& systemName, const SerialSettings& settings);
    ~QtSerialChannel() override;

    void open() override;
    void close() override;
    void setFlowControl(FlowControl flow) override { settings_.flowControl = flow; }
    bool isOpen() const override { return port_.isOpen(); }
    QString systemName() const override { return systemName_; }
    void setReadTimeout(int ms) override { readTimeoutMs_ = ms; }
    int readTimeout() const override { return readTimeoutMs_; }
    QByteArray read(qsizetype maxBytes) override;
    void write(QByteArrayView bytes) override;
    void purge() override;

private:
    [[noreturn]] void fail(const QString& message) const;

    QString systemName_;
    SerialSettings settings_;
    int readTimeoutMs_;
    QSerialPort port_;
};

class QtSerialChannelFactory : public SerialChannelFactory {
public:
    std::unique_ptr<SerialChannel> create(const QString& systemName,
                                          const SerialSettings& settings) override;
};

// The message for a port the user may not open: the cause and how to fix it.
QString permissionDeniedMessage(const QString& systemName);

}  // namespace telmara
