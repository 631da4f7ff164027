#pragma once
// The three module settings that decide whether and how the Java application starts after a
// restart. They survive restarts, and whole runs when a state file is given.

#include <QByteArray>
#include <QString>

#include <optional>

namespace telmara {

struct UserwareSettings {
    QString autostart = QStringLiteral("0");        // "Userware/Autostart"
    QString delay = QStringLiteral("0");            // "Userware/Autostart/Delay", in 100 ms units
    QString stdoutTarget = QStringLiteral("null");  // "Userware/Stdout"

    bool operator==(const UserwareSettings&) const = default;

    // The value of a setting by its name (matched without regard to case), or nothing.
    std::optional<QString> value(QStringView name) const;
    // False when the name is unknown or the value is not one the module accepts.
    bool set(QStringView name, const QString& value);
    // The module's canonical spelling of a setting name.
    static std::optional<QString> canonicalName(QStringView name);
};

// A missing or unreadable state file gives the module's factory settings.
UserwareSettings loadUserwareSettings(const QString& path);
// Written atomically; false when it could not be written.
bool saveUserwareSettings(const QString& path, const UserwareSettings& settings);

}  // namespace telmara
