#pragma once
// The modem's answer to a network search ("AT+COPS=?") as the list the user chooses from.

#include <QByteArray>
#include <QList>
#include <QString>

namespace telmara {

struct NetworkEntry {
    QString text;  // long name, " = ", numeric code; " (Active)" marks the current network
    int code = 0;  // the numeric code

    bool operator==(const NetworkEntry&) const = default;
};

// The current network's name in an "AT+COPS?" answer: the first quoted text, when the answer
// holds "OK". Empty otherwise.
QByteArray currentNetworkFromReply(const QByteArray& reply);

// The networks of an "AT+COPS=?" answer, sorted by text (ignoring letter case) without
// duplicates. Entries without a long name or with a code that is not an integer are left out.
QList<NetworkEntry> parseNetworkList(const QByteArray& reply, const QByteArray& currentNetwork);

// The position of the network with code `selected` (decimal text); -1 when none.
int networkIndexOf(const QList<NetworkEntry>& networks, const QString& selected);

}  // namespace telmara
