#pragma once
// The proxy's side of the modem's web port: every HTTP exchange, from a browser connection or
// from a configuration transfer, is tunnelled through the one port with "at^zel_http", one
// exchange at a time.

#include <QByteArray>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

#include "link/LinkClock.h"
#include "link/LinkTiming.h"
#include "link/SerialChannel.h"
#include "link/WebPortSink.h"
#include "webbridge/ProxyExchange.h"

namespace telmara {

class WebTunnel : public WebPortSink {
public:
    // What a misbehaving modem can make us buffer; more counts as no answer.
    static constexpr qsizetype kMaxHeadSize = 64 * 1024;
    static constexpr qsizetype kMaxBodySize = 64 * 1024 * 1024;

    WebTunnel(LinkClock& clock, LinkTiming timing);
    ~WebTunnel() override;
    WebTunnel(const WebTunnel&) = delete;
    WebTunnel& operator=(const WebTunnel&) = delete;

    // The port is kept closed between exchanges, so it may be handed over from any thread.
    void setCPort(std::unique_ptr<SerialChannel> port) override;
    bool hasCPort() const { return hasPort_.load(); }

    // `headers`: the request line, the header lines and a final empty line. Returns the
    // modem's complete HTTP answer, or nothing when there was none. `request` is the path;
    // `attempt` is 0 for the first try.
    QByteArray proxyToModem(const QStringList& headers, const QByteArray& inputData,
                            const QString& request, int attempt);

    // The tunnel as an exchange function for the configuration transfer.
    ProxyExchange exchange();

private:
    QByteArray exchangeOnPort(SerialChannel& port, const QStringList& headers,
                              const QByteArray& inputData, const QString& request, int attempt);
    QByteArray readAnswer(SerialChannel& port);
    bool startApplication(SerialChannel& port);

    LinkClock& clock_;  // not owned
    const LinkTiming timing_;
    // Recursive: a repeated exchange takes it again in the same thread.
    QRecursiveMutex critSect_;
    std::unique_ptr<SerialChannel> fcPort_;
    std::atomic<bool> hasPort_{false};
};

}  // namespace telmara
