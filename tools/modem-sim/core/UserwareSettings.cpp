/*
 * Validates and stores the three Userware settings under their canonical names, and moves them to
 * and from a JSON state file. Names are matched without regard to case and mapped to one spelling,
 * which both set and value rely on. Loading passes each stored string back through set, so only
 * values the module accepts are taken from the file.
 */
#include "UserwareSettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace telmara {

namespace {

const QString kAutostart = QStringLiteral("Userware/Autostart");
const QString kDelay = QStringLiteral("Userware/Autostart/Delay");
const QString kStdout = QStringLiteral("Userware/Stdout");

// Reading stops after 64 KiB, so a larger file is cut off, its JSON fails to parse, and the
// factory settings stay.
constexpr qint64 kMaxStateFileSize = 64 * 1024;
constexpr int kMaxDelay = 10000;

bool isStdoutTarget(const QString& value)
{
    static const QStringList kTargets{
        QStringLiteral("null"), QStringLiteral("ASC0"), QStringLiteral("ASC1"),
        QStringLiteral("USB"),  QStringLiteral("USB1"), QStringLiteral("USB2"),
        QStringLiteral("USB3"), QStringLiteral("USB4"), QStringLiteral("USB5")};
    return kTargets.contains(value, Qt::CaseInsensitive);
}

}  // namespace

std::optional<QString> UserwareSettings::canonicalName(QStringView name)
{
    for (const QString& known : {kAutostart, kDelay, kStdout})
        if (name.compare(known, Qt::CaseInsensitive) == 0) return known;
    return std::nullopt;
}

std::optional<QString> UserwareSettings::value(QStringView name) const
{
    const std::optional<QString> canonical = canonicalName(name);
    if (!canonical) return std::nullopt;
    if (*canonical == kAutostart) return autostart;
    if (*canonical == kDelay) return delay;
    // Only the stdout name is left once the other two are ruled out.
    return stdoutTarget;
}

bool UserwareSettings::set(QStringView name, const QString& value)
{
    const std::optional<QString> canonical = canonicalName(name);
    if (!canonical) return false;
    if (*canonical == kAutostart) {
        if (value != u"0" && value != u"1") return false;
        autostart = value;
    } else if (*canonical == kDelay) {
        bool ok = false;
        const int number = value.toInt(&ok);
        // The delay must be a whole number from 0 to 10000, and it is stored reformatted, so "050"
        // becomes "50".
        if (!ok || number < 0 || number > kMaxDelay) return false;
        delay = QString::number(number);
    } else {
        if (!isStdoutTarget(value)) return false;
        // "null" is kept as given only in lower case; any other accepted spelling is upper-cased,
        // so "usb1" becomes "USB1" and "Null" becomes "NULL".
        stdoutTarget = value == u"null" ? value : value.toUpper();
    }
    return true;
}

UserwareSettings loadUserwareSettings(const QString& path)
{
    UserwareSettings settings;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return settings;
    const QJsonObject object = QJsonDocument::fromJson(file.read(kMaxStateFileSize)).object();
    // Values the module would not accept keep their factory setting.
    for (const QString& name : {kAutostart, kDelay, kStdout})
        if (object.value(name).isString()) settings.set(name, object.value(name).toString());
    return settings;
}

bool saveUserwareSettings(const QString& path, const UserwareSettings& settings)
{
    QJsonObject object;
    object.insert(kAutostart, settings.autostart);
    object.insert(kDelay, settings.delay);
    object.insert(kStdout, settings.stdoutTarget);
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves the
    // old state file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QJsonDocument(object).toJson());
    return file.commit();
}

}  // namespace telmara
