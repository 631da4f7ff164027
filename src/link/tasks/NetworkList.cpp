/*
 * Turns the modem's operator replies into text. The current operator's name is taken from one
 * reply. The search reply is walked entry by entry by cutting the text at markers. The resulting
 * sorted list is then searched by numeric code to find the user's selection.
 */
#include "NetworkList.h"

#include <algorithm>

namespace telmara {

namespace {

// Removes everything up to and including the first `marker`; nothing when there is none.
void deleteThrough(QByteArray& text, char marker)
{
    const qsizetype at = text.indexOf(marker);
    if (at >= 0) text.remove(0, at + 1);
}

// The text before the first `marker`; empty when there is none.
QByteArray textBefore(const QByteArray& text, char marker)
{
    const qsizetype at = text.indexOf(marker);
    // Because the test is at > 0, a marker at the very start also gives empty, which the caller
    // treats like a missing long name.
    return at > 0 ? text.left(at) : QByteArray();
}

}  // namespace

QByteArray currentNetworkFromReply(const QByteArray& reply)
{
    if (!reply.contains("OK")) return {};
    const qsizetype first = reply.indexOf('"');
    if (first < 0) return {};
    const qsizetype second = reply.indexOf('"', first + 1);
    // For +COPS: 0,0,"Op" followed by OK this gives Op; with no closing quote it takes everything
    // after the opening one.
    return second < 0 ? reply.mid(first + 1) : reply.mid(first + 1, second - first - 1);
}

QList<NetworkEntry> parseNetworkList(const QByteArray& reply, const QByteArray& currentNetwork)
{
    QList<NetworkEntry> networks;
    QByteArray rest = reply;
    // Each round removes at least the "(" it starts at, so the loop ends.
    while (rest.contains('(')) {
        // For an entry such as (2,"Long","Short","12345",2) the cuts give Long as the long name,
        // skip past two commas to "12345", take 12345 as the code, and leave ,2) for the next
        // round.
        deleteThrough(rest, '(');
        deleteThrough(rest, '"');
        const QByteArray longNameBytes = textBefore(rest, '"');
        QString longName = QString::fromLatin1(longNameBytes);
        deleteThrough(rest, ',');
        deleteThrough(rest, ',');
        deleteThrough(rest, '"');
        const QByteArray code = textBefore(rest, '"');
        deleteThrough(rest, '"');

        // The current network may be given by name or by numeric code, so either match marks the
        // entry.
        if (!currentNetwork.isEmpty() && (longNameBytes == currentNetwork || code == currentNetwork))
            longName += QStringLiteral(" (Active)");
        bool isNumber = false;
        const int number = code.trimmed().toInt(&isNumber);
        if (longNameBytes.isEmpty() || !isNumber) continue;

        NetworkEntry entry{longName + QStringLiteral(" = ") + QString::fromLatin1(code), number};
        // Inserting at the lower bound keeps the list sorted as it grows. An entry whose text
        // equals one already present, ignoring case, is dropped, so the first one seen wins.
        const auto place = std::lower_bound(
            networks.begin(), networks.end(), entry, [](const NetworkEntry& a, const NetworkEntry& b) {
                return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
            });
        if (place != networks.end() && place->text.compare(entry.text, Qt::CaseInsensitive) == 0)
            continue;
        networks.insert(place, entry);
    }
    return networks;
}

int networkIndexOf(const QList<NetworkEntry>& networks, const QString& selected)
{
    bool isNumber = false;
    const int code = selected.trimmed().toInt(&isNumber);
    if (!isNumber) return -1;
    // A linear scan; the first entry with a matching code wins.
    for (qsizetype i = 0; i < networks.size(); ++i)
        if (networks[i].code == code) return static_cast<int>(i);
    return -1;
}

}  // namespace telmara
