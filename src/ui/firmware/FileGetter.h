#pragma once
// Fetches one file from a web host with a bare HTTP/1.1 GET and keeps everything the host
// sends, head included, until it closes the connection.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QTcpSocket;

namespace telmara {

class TFileGetter : public QObject {
    Q_OBJECT
public:
    // The socket's own error text when the file could not be asked for, else the bytes.
    struct Result {
        QString error;
        QByteArray text;
    };
    using Receiver = std::function<void(const Result&)>;

    // More than any descriptor needs; a host that keeps sending is cut off here.
    static constexpr qsizetype kMaxDownload = 1024 * 1024;

    // A host that accepts and then says nothing would otherwise keep the dialog waiting for
    // as long as it stays open.
    static constexpr std::chrono::milliseconds kTimeout{60000};

    // Starts at once as a child of `owner` (not null): the result is posted to `done` on the
    // owner's thread exactly once, and the getter goes away afterwards. Deleting the owner
    // first aborts the download and drops its result. A download still unfinished after
    // `timeout` fails with the socket layer's time-out text.
    static TFileGetter* start(const QString& host, const QString& path, quint16 port,
                              QObject* owner, Receiver done,
                              std::chrono::milliseconds timeout = kTimeout);

    ~TFileGetter() override;

private:
    TFileGetter(const QString& host, const QString& path, QObject* owner, Receiver done);

    void connected();
    void readAvailable();
    void failed();
    void timedOut();
    void finish(Result result);

    QString fIpAddress;
    QString fFileName;
    Receiver done_;
    QTcpSocket* socket_;  // owned by the getter
    QByteArray received_;
    qint64 requestLeft_ = 0;
    bool requestSent_ = false;
    bool finished_ = false;
};

}  // namespace telmara
