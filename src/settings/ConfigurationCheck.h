#pragma once
// Everything that would go wrong with a configuration on the modem or on the next save, as
// one list: the command line's check and the window's problems panel both show it.

#include <QString>
#include <vector>

namespace telmara {

class Configuration;
class TreeNode;

struct ConfigurationProblem {
    enum class Kind {
        RepairedId,         // a tag's id was taken by another tag when the file was read
        MissingTag,         // an action, formula, trap or set value names a missing tag or task
        UnsavableChannel,   // the writer would refuse the channel
        RegisterOverlap,    // two values of one device read overlapping registers
        TypeForFunction,    // a value's type cannot be read with its function
        CommandValueRange,  // a Modbus command writes a number its value type cannot hold
    };
    Kind kind = Kind::MissingTag;
    // The node to show for the problem; null when it names none (a repaired id whose tag has
    // gone since). Compared or looked up in the live tree before use: it may be freed.
    const TreeNode* node = nullptr;
    QString place;        // captions joined by "->" (a channel: its caption)
    QString description;  // English, without the place
};

// In a fixed order: repaired ids, missing tags, channels, register problems, then command
// values, each in tree order.
std::vector<ConfigurationProblem> checkConfiguration(Configuration& config);

// One line of the command line's report: "<kind>: <place>: <description>".
QString problemReportLine(const ConfigurationProblem& problem);

}  // namespace telmara
