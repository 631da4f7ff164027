#pragma once
// The differences between two configurations, node by node (by caption path) and field by
// field, for reviewing a changed file.

#include <QString>
#include <vector>

namespace telmara {

class Configuration;

struct ConfigDifference {
    enum class Kind { Added, Removed, Changed };
    Kind kind = Kind::Changed;
    QString path;   // captions joined by "->"; a repeated caption gets " #2", " #3", ...
    QString field;  // Changed only
    QString oldValue;
    QString newValue;
    bool hadOld = true;  // false when only the new record has this field
    bool hasNew = true;  // false when only the old record has it
};

// Nodes only in `after` (Added), only in `before` (Removed), and the fields whose values
// differ (Changed), sorted by path, the fields of one path in their record's order.
// Subscribers and groups appear as "Recipients->#ID" and "Recipient groups->#ID".
std::vector<ConfigDifference> diffConfigurations(const Configuration& before,
                                                 const Configuration& after);

// One line for review: "+ path", "- path" or "~ path: field: "old" -> "new"", values quoted
// with backslash escapes for quotes, backslashes and line breaks.
QString formatDifference(const ConfigDifference& d);

}  // namespace telmara
