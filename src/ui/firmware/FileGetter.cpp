#include "FileGetter.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace telmara {

TFileGetter* TFileGetter::start(const QString& host, const QString& path, quint16 port,
                                QObject* owner, Receiver done, std::chrono::milliseconds timeout)
{
    auto* getter = new TFileGetter(host, path, owner, std::move(done));  // owned by `owner`
    QTimer::singleShot(timeout, getter, [getter] { getter->timedOut(); });
    getter->socket_->connectToHost(host, port, QIODevice::ReadWrite,
                                   QAbstractSocket::IPv4Protocol);
    return getter;
}

TFileGetter::TFileGetter(const QString& host, const QString& path, QObject* owner,
                         Receiver done)
    : QObject(owner),
      fIpAddress(host),
      fFileName(path),
      done_(std::move(done)),
      socket_(new QTcpSocket(this))
{
    connect(socket_, &QTcpSocket::connected, this, [this] { connected(); });
    connect(socket_, &QTcpSocket::bytesWritten, this,
            [this](qint64 written) {
                requestLeft_ -= written;
                if (requestLeft_ <= 0) requestSent_ = true;
            });
    connect(socket_, &QTcpSocket::readyRead, this, [this] { readAvailable(); });
    // The host closing the connection is how a download ends well.
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        readAvailable();
        finish({QString(), received_});
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] { failed(); });
}

TFileGetter::~TFileGetter()
{
    // Aborting the socket while it dies must not call back into a half-destroyed getter.
    disconnect(socket_, nullptr, this, nullptr);
}

void TFileGetter::connected()
{
    const QByteArray request = "GET /" + fFileName.toLatin1() + " HTTP/1.1\r\nHost: " +
                               fIpAddress.toLatin1() + "\r\nConnection: close\r\n\r\n";
    requestLeft_ = request.size();
    socket_->write(request);
}

void TFileGetter::readAvailable()
{
    if (finished_) return;
    received_ += socket_->read(kMaxDownload - received_.size());
    if (received_.size() >= kMaxDownload) {
        socket_->abort();
        finish({QString(), received_});
    }
}

void TFileGetter::failed()
{
    // Once the whole request went out, a broken or closed connection only ends the text.
    if (requestSent_ || socket_->error() == QAbstractSocket::RemoteHostClosedError) {
        readAvailable();
        finish({QString(), received_});
        return;
    }
    finish({socket_->errorString(), {}});
}

void TFileGetter::timedOut()
{
    if (finished_) return;
    disconnect(socket_, nullptr, this, nullptr);
    socket_->abort();
    // The text Qt's sockets give their own time-outs, translated like the other socket errors.
    finish({QCoreApplication::translate("QAbstractSocket", "Socket operation timed out"), {}});
}

void TFileGetter::finish(Result result)
{
    if (std::exchange(finished_, true)) return;
    // Posted, like a window message: the owner handles it from its own event loop, and
    // never once it is gone.
    QMetaObject::invokeMethod(
        parent(), [done = std::move(done_), result = std::move(result)] { done(result); },
        Qt::QueuedConnection);
    deleteLater();
}

}  // namespace telmara
