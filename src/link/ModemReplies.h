#pragma once
// What the modem's identification and start-up answers mean. Pure functions over the bytes
// received, so every answer, however short, long or garbled, is checked without a port.

#include <QByteArray>
#include <QString>

#include "model/Enums.h"

namespace telmara {

// The answer to "AT+CGMM": one of the three models the link supports, else TNone.
TModemModel modelFromReply(const QByteArray& reply);
// Whether `model` is one the link works with.
bool isLinkModel(TModemModel model);

// The application version in an "AT^SJAM=4" listing: in the first line containing "zel",
// the text between its seventh and eighth double quote. Empty when there is none.
QString firmwareFromListing(const QByteArray& reply);

// The IMEI in an "AT+GSN" answer; empty unless the answer holds "\r\nOK".
QString imeiFromReply(const QByteArray& reply);

// The start log of the modem's application out of what the debug port printed.
QString startLogFromReply(const QByteArray& reply);

}  // namespace telmara
