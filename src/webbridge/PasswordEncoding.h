#pragma once
// The device password as the modem's web interface takes it in a query string: the bytes of
// its single-byte (Latin-1) form, with every byte that could end or bend the query written
// as "%XX".

#include <QByteArray>
#include <QString>

namespace telmara {

// Whether `byte` is sent as "%XX" rather than as it stands.
bool passwordByteNeedsEscape(unsigned char byte);

// The characters of `password` its single-byte form cannot hold, each once, in order; empty
// when the whole password can be sent.
QString charactersOutsidePasswordEncoding(const QString& password);

// Characters outside Latin-1 become "?" first, as the single-byte form cannot hold them: such
// a password is never the one the modem holds, so callers refuse it before this.
QByteArray encodePassword(const QString& password);

}  // namespace telmara
