#pragma once
// The module's AT commands on its AT port: one command line in, the module's answer out.

#include <QByteArray>
#include <QList>

#include "ModemState.h"

namespace telmara {

struct AtReply {
    enum class Action { None, EchoOn, EchoOff, EnterObex };

    QByteArray answer;
    Action action = Action::None;
};

// `body` is the command line after its "AT" prefix, without the line end.
AtReply runAtCommand(QByteArrayView body, ModemState& state);

// Parameters of an extended command, split at commas outside double quotes, quotes removed.
QList<QByteArray> splitAtParameters(QByteArrayView text);

}  // namespace telmara
