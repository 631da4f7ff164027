#pragma once
// Lends a channel the test keeps to code that takes ownership of its ports, so the test can
// still read what was written after that code freed the port.

#include "link/SerialChannel.h"

namespace telmara {

class BorrowedChannel : public SerialChannel {
public:
    explicit BorrowedChannel(SerialChannel& channel) : channel_(channel) {}
    void open() override { channel_.open(); }
    void close() override { channel_.close(); }
    bool isOpen() const override { return channel_.isOpen(); }
    void setFlowControl(FlowControl flow) override { channel_.setFlowControl(flow); }
    QString systemName() const override { return channel_.systemName(); }
    void setReadTimeout(int ms) override { channel_.setReadTimeout(ms); }
    int readTimeout() const override { return channel_.readTimeout(); }
    QByteArray read(qsizetype maxBytes) override { return channel_.read(maxBytes); }
    void write(QByteArrayView bytes) override { channel_.write(bytes); }
    void purge() override { channel_.purge(); }

private:
    SerialChannel& channel_;  // not owned
};

}  // namespace telmara
