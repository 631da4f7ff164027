/*
 * Parses the modem's raw answers into the model, the application version, the IMEI and the start
 * log, each time from a copy of the bytes received.
 */
#include "ModemReplies.h"

#include <QList>

namespace telmara {

namespace {

// Removes the first occurrence of `part`, wherever it is.
void removeFirst(QByteArray& text, QByteArrayView part)
{
    const qsizetype at = text.indexOf(part);
    if (at >= 0) text.remove(at, part.size());
}

}  // namespace

TModemModel modelFromReply(const QByteArray& reply)
{
    QByteArray text = reply;
    // The echo and the OK are removed wherever they first appear before trimming, so
    // "AT+CGMM\r\nPX1-ZEL\r\nOK\r\n" leaves "PX1-ZEL".
    removeFirst(text, "AT+CGMM");  // the modem's echo
    removeFirst(text, "OK\r\n");
    text = text.trimmed();
    if (text == "KA50-ZEL") return TModemModel::TModem_KA50_ZEL;
    if (text == "PX1-ZEL") return TModemModel::TModem_PX1_ZEL;
    if (text == "PX2-ZEL") return TModemModel::TModem_PX2_ZEL;
    return TModemModel::TNone;
}

bool isLinkModel(TModemModel model)
{
    return model == TModemModel::TModem_KA50_ZEL || model == TModemModel::TModem_PX1_ZEL ||
           model == TModemModel::TModem_PX2_ZEL;
}

QString firmwareFromListing(const QByteArray& reply)
{
    // Without an OK the listing is treated as incomplete and yields nothing.
    if (!reply.contains("OK\r\n")) return {};
    // Lines end with CR, LF or both.
    QByteArray normalized = reply;
    normalized.replace('\r', '\n');
    for (const QByteArray& line : normalized.split('\n')) {
        if (!line.contains("zel")) continue;
        qsizetype quote = -1;
        // After seven passes, quote sits on the seventh double quote; a "zel" line with fewer
        // quotes ends the search instead of going on to the next line.
        for (int count = 0; count < 7; ++count) {
            quote = line.indexOf('"', quote + 1);
            if (quote < 0) return {};
        }
        const qsizetype end = line.indexOf('"', quote + 1);
        if (end < 0) return {};
        return QString::fromLatin1(line.mid(quote + 1, end - quote - 1));
    }
    return {};
}

QString imeiFromReply(const QByteArray& reply)
{
    const QByteArray text = reply.trimmed();
    if (!text.contains("\r\nOK")) return {};
    // For "\r\n123\r\n\r\nOK\r\n", trimming leaves "123\r\n\r\nOK", and the text before the first
    // CR is "123".
    return QString::fromLatin1(text.left(text.indexOf('\r')).trimmed());
}

QString startLogFromReply(const QByteArray& reply)
{
    QByteArray log = reply.trimmed();
    if (!log.contains("zelmodem terminated")) {
        // The debug port may deliver noise bytes before the first line of the log.
        qsizetype skip = 0;
        while (skip < log.size() && static_cast<unsigned char>(log[skip]) > 0xC0) ++skip;
        log.remove(0, skip);
    }
    return QString::fromUtf8(log);
}

}  // namespace telmara
