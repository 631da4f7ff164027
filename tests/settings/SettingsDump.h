#pragma once
// Lists every stored field of the settings, GPIO, strings, task and recipient parts of a
// configuration as "path=value" lines, so two configurations compare field by field and a
// failing comparison names the field.

#include <QStringList>
#include <string>

namespace telmara {
class Configuration;
class SchedEventActions;
}  // namespace telmara

namespace telmara::test {

QStringList dumpActions(const SchedEventActions& actions, const QString& owner);
QStringList dumpSettingsParts(const Configuration& config);

// The first line where two dumps differ ("actual | expected"), empty when they are equal.
std::string firstDifference(const QStringList& actual, const QStringList& expected);
// The same for the settings parts of two configurations.
std::string settingsDifference(const Configuration& actual, const Configuration& expected);

}  // namespace telmara::test
