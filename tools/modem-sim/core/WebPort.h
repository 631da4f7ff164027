#pragma once
// The module's modem port as the web interface uses it: starting the servlet, the probe page
// and the "at^zel_http" tunnel that carries one HTTP request and its answer. Behind the
// tunnel: a status page, and the download and upload of the configuration container, guarded
// by the device password of the stored settings.

#include <QByteArray>

#include "ModemState.h"

namespace telmara {

class WebPort {
public:
    explicit WebPort(ModemState& state) : state_(state) {}

    QByteArray feed(QByteArrayView bytes);

private:
    enum class Stage { Command, RequestHead, RequestBody };

    bool takeCommand(QByteArray& out);
    bool takeRequestHead(QByteArray& out);
    bool takeRequestBody(QByteArray& out);
    QByteArray commandAnswer(const QByteArray& line);
    QByteArray tunnelAnswer(const QByteArray& head, const QByteArray& body);
    QByteArray downloadAnswer(const QByteArray& query) const;
    QByteArray uploadAnswer(const QByteArray& method, const QByteArray& query,
                            const QByteArray& body);
    // The device password of the stored settings; empty when there is none to ask for.
    QString devicePassword() const;
    QString containerPassword() const;

    ModemState& state_;  // not owned
    QByteArray buffer_;
    Stage stage_ = Stage::Command;
    QByteArray requestHead_;
    qsizetype bodyLength_ = 0;
    bool skipLineFeed_ = false;
};

}  // namespace telmara
