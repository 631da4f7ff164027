#pragma once
// The options telmara-cli takes before or between its arguments.

#include <QProcessEnvironment>
#include <QStringList>
#include <optional>

namespace telmara {

inline constexpr const char* kContainerPasswordOption = "--container-password";
inline constexpr const char* kContainerPasswordVariable = "TELMARA_CONTAINER_PASSWORD";

struct CliOptions {
    std::optional<QString> containerPassword;  // overrides the program setting
    QStringList arguments;                     // everything else, in order
    QString error;                             // a usage error; empty when none
};

// Takes "--container-password VALUE" and "--container-password=VALUE" out of `arguments`
// (without the program name); the environment variable gives the value when the option is
// absent.
CliOptions parseCliOptions(const QStringList& arguments, const QProcessEnvironment& environment);

}  // namespace telmara
