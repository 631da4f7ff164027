#pragma once
// One HTTP exchange with the modem's web interface through the tunnel on its web port: the
// request head as lines (request line, header lines, a final empty line) and the body; the
// answer is the modem's complete HTTP response, empty when there was none.

#include <QByteArray>
#include <QStringList>
#include <functional>

namespace telmara {

using ProxyExchange = std::function<QByteArray(const QStringList& head, const QByteArray& body)>;

}  // namespace telmara
