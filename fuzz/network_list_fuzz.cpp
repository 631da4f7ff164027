// Fuzz entry for the answers of a network search: the current network of "AT+COPS?" and the
// list of "AT+COPS=?". A NUL byte splits the input into the current network's answer and
// the list.

#include <cstddef>
#include <cstdint>

#include "link/tasks/NetworkList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArray first = split < 0 ? input : input.left(split);
    const QByteArray list = split < 0 ? input : input.mid(split + 1);
    const QByteArray current = telmara::currentNetworkFromReply(first);
    const QList<telmara::NetworkEntry> networks = telmara::parseNetworkList(list, current);
    for (qsizetype i = 1; i < networks.size(); ++i) {
        // The list is sorted and holds each text once.
        if (networks[i - 1].text.compare(networks[i].text, Qt::CaseInsensitive) >= 0)
            __builtin_trap();
    }
    telmara::networkIndexOf(networks, QString::fromLatin1(first));
    return 0;
}
