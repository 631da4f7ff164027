#pragma once
// The commit of a typed device name, tag name or alias: the checks that may refuse it, the
// rewrite of every reference to the old text, and the store of the trimmed text with the
// node's caption. Editors call it when a name field is left; it never touches a widget.

#include <QString>

namespace telmara {

class Configuration;
class TreeNode;

// What an empty (after trimming) text means for a field.
enum class EmptyName {
    Refused,      // refused with the character rule's message; the stored text comes back
    Stored,       // stored without any check (an alias may be cleared)
    KeepsStored,  // nothing happens; the stored text comes back
};

// How one kind of name field is checked and stored.
struct NameFieldRule {
    bool deviceName = false;      // device names: reserved words, unique among all devices
    bool checkCharacters = true;  // the character rule runs before the scope check
    EmptyName empty = EmptyName::Refused;
    bool renamesReferences = true;  // references to the old text follow the new one
    bool captionFollows = true;     // the node's caption shows the stored text
};

namespace namerule {
// Modbus and SNMP device names.
inline constexpr NameFieldRule device{true, true, EmptyName::Refused, true, true};
// Value and variable names and aliases.
inline constexpr NameFieldRule tagName{false, true, EmptyName::Refused, true, true};
inline constexpr NameFieldRule tagAlias{false, true, EmptyName::Stored, true, false};
// Command names and aliases: checked by the scope rule only.
inline constexpr NameFieldRule commandName{false, false, EmptyName::Refused, true, true};
inline constexpr NameFieldRule commandAlias{false, false, EmptyName::Stored, true, false};
// Variables-group names: unique in the scope, not referred to by actions.
inline constexpr NameFieldRule variablesGroup{false, false, EmptyName::Refused, false, true};
// Pin aliases: a cleared field keeps the stored alias.
inline constexpr NameFieldRule pinAlias{false, false, EmptyName::KeepsStored, true, false};
}  // namespace namerule

struct NameCommitOutcome {
    enum class Status {
        Unchanged,  // the trimmed text is the stored one: nothing was checked or stored
        Committed,  // stored, references rewritten, caption set
        Refused,    // nothing stored
    };
    Status status = Status::Unchanged;
    // The message to show the user; empty when there is none.
    QString message;
    // The field should get the stored text back (and the focus, after a refusal); when
    // false after a refusal the field keeps what the user typed.
    bool restoreField = false;
    // The node's caption changed: its siblings need sorting again.
    bool captionChanged = false;

    bool committed() const { return status == Status::Committed; }
};

// The prefix by which actions refer to the tags of `node` ("[prefix.name]"), climbed from
// the node itself: the nearest device's name; "var" for variables outside devices; the
// socket name for a pin; "str" for user strings; "sys" for system tags; empty elsewhere.
QString referencePrefix(const TreeNode& node);

// True when a device other than `self`, on any channel, is named `name`, ignoring letter
// case (references match device prefixes ignoring case, so two such names would collide).
bool isDeviceNameTaken(const TreeNode& treeRoot, const QString& name, const TreeNode* self);

// Commits `typed` into `stored` (the record's name or alias field of `node`). References are
// rewritten from `node`'s own prefix, and never from or to an empty text, which would turn
// "[Pump.lvl]" into "[Pump.]" or "[]" into "[X]".
NameCommitOutcome commitTagName(Configuration& config, TreeNode& node, QString& stored,
                                const QString& typed, const NameFieldRule& rule);

}  // namespace telmara
