#pragma once
// The OBEX file-transfer client on the modem's AT port: switches the module into its OBEX
// mode, lists its folder, reads or writes one file and brings the module back to command
// mode. Runs in the task's worker thread on a port that is already open.

#include <QByteArray>
#include <QString>

#include "link/LinkHost.h"
#include "link/ModemSession.h"
#include "link/SerialChannel.h"
#include "link/obex/ObexAnswers.h"

namespace telmara {

// A module that keeps sending more than any settings file holds is refused past this.
constexpr qint64 kObexMaxReceived = 64LL * 1024 * 1024;
// Trailing bytes of an answer are dropped one by one up to this many, then the read ends.
constexpr qint64 kObexMaxDiscarded = 64 * 1024;

enum class ObexTransfer { Get, Put };

// Switches the module from command mode into OBEX mode and connects to its file service.
void EnterObexMode(ModemSession& session, SerialChannel& port, ObexTransfer transfer);

// The module's folder listing (an XML document); empty when it sent none.
QByteArray ObexGetFolderListing(ModemSession& session, SerialChannel& port);

// Fetches `remoteName` into the local file `localName`, created or emptied in any case.
// True when content arrived. Throws LinkError when the local file cannot be written.
bool ObexGetFile(ModemSession& session, const QString& remoteName, const QString& localName,
                 SerialChannel& port, const ProgressProc& progress);

// Stores the local file `localName` as `remoteName`, replacing an older one. Throws
// LinkError when the local file cannot be read or the module does not take the file; the
// module then stays in OBEX mode.
void ObexPutFile(ModemSession& session, const QString& remoteName, const QString& localName,
                 SerialChannel& port, const ProgressProc& progress);

}  // namespace telmara
