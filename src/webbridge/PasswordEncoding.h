#pragma once
// The device password as the modem's web interface takes it in a query string: the bytes of
// its single-byte (Latin-1) form, with every byte that could end or bend the query written
// as "%XX".

#include <QByteArray>
#include <QString>

namespace telmara {

// Whether `byte` is sent as "%XX" rather than as it stands.
bool passwordByteNeedsEscape(unsigned char byte);

// Characters outside Latin-1 become "?" first, as the single-byte form cannot hold them.
QByteArray encodePassword(const QString& password);

}  // namespace telmara
