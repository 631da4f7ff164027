#pragma once
// The simulator's command line.

#include <QStringList>

#include <variant>

#include "core/SimConfig.h"

namespace telmara {

struct SimOptions {
    SimConfig config;
    QString portsFile;
    bool storeIsTemporary = false;  // no --store: the caller provides a scratch folder
};

// The options, or the message that tells what is wrong with them (also for --help).
struct SimOptionsExit {
    QString message;
    int exitCode = 0;
};

std::variant<SimOptions, SimOptionsExit> parseSimOptions(const QStringList& arguments);

}  // namespace telmara
