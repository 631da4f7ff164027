#pragma once
// The module's OBEX file-transfer server on the AT port: CONNECT, folder listing, GET, PUT,
// delete and DISCONNECT on the flat file store, until "+++" returns to command mode.

#include <QByteArray>
#include <QString>

#include <optional>

#include "ModemState.h"
#include "ObexPacket.h"

namespace telmara {

class ObexServer {
public:
    // The largest packet the module takes; it announces this size in its CONNECT answer.
    static constexpr int kMaxPacket = 0x4006;
    // Content bytes per GET answer, so larger files travel in several continue answers.
    static constexpr int kAnswerBody = 1024;

    struct Result {
        QByteArray answer;
        bool escaped = false;  // "+++" arrived: back to command mode
        QByteArray leftover;   // bytes after the "+++", meant for command mode
    };

    explicit ObexServer(ModemState& state) : state_(state) {}

    Result feed(QByteArrayView bytes);

private:
    struct GetTransfer {
        QByteArray data;
        qsizetype sent = 0;
        bool isFile = false;
        int contentAnswers = 0;
    };
    struct PutTransfer {
        QString name;
        QByteArray data;
        bool hasBody = false;
    };

    QByteArray handlePacket(QByteArrayView packet);
    QByteArray connect(QByteArrayView packet);
    QByteArray get(quint8 opcode, const QList<obex::Header>& headers);
    QByteArray startGet(const QList<obex::Header>& headers);
    QByteArray nextGetAnswer();
    QByteArray put(quint8 opcode, const QList<obex::Header>& headers);
    QByteArray finishPut(const PutTransfer& transfer);
    void resetTransfers();

    ModemState& state_;  // not owned
    QByteArray input_;
    bool connected_ = false;
    std::optional<GetTransfer> get_;
    std::optional<PutTransfer> put_;
};

}  // namespace telmara
