#pragma once
// Rules of the modem-strings editor and its add/change dialog: which list a node shows, what
// the buttons allow, the checks of a typed string name, and the add, change and delete of
// user strings with the rewrite of every "[str.name]" reference. No widget is touched.

#include <QString>
#include <QStringList>

#include "CommRecords.h"

namespace telmara {

class Configuration;
class TreeNode;

// The document stores each list's count in one byte.
inline constexpr int kMaxUserStrings = 255;

// The list a strings node shows; `list` is null for any other node.
struct ModemStringList {
    TModemStringsArray* list = nullptr;
    bool isSystemStrings = false;
};
ModemStringList modemStringListOf(const TreeNode& node);

// What the editor's buttons allow for the shown list.
struct ModemStringButtons {
    bool add = false;
    bool edit = false;
    bool remove = false;
};
ModemStringButtons modemStringButtons(bool isSystemStrings, bool rowFocused);

// The dialog's caption line: adding a user string, or changing a string.
QString stringDialogCaption(bool adding);

// The shipped default value of the system string `name`; empty when there is none.
QString systemStringInitialValue(const QString& name);

// The result of a dialog "Ok" or a delete. A refusal leaves everything as it was; the
// dialog stays open with the focus on the name.
struct ModemStringOutcome {
    bool done = false;
    QString message;  // to show the user; empty when there is none
};

// Why another user string cannot be added, or empty when it can.
QString userStringAddRefusal(const Configuration& config);

// Appends a user string with the trimmed `typedName` and `value` as typed, after the cap
// and the name checks.
ModemStringOutcome addUserString(Configuration& config, const QString& typedName,
                                 const QString& value);

// Changes user string `index`: after the name checks every "[str.old]" reference is renamed
// to the trimmed new name, then the name and `value` are stored.
ModemStringOutcome editUserString(Configuration& config, int index, const QString& typedName,
                                  const QString& value);

// Stores the value of system string `index`; its name never changes.
ModemStringOutcome editSystemString(Configuration& config, int index, const QString& value);

// The question asked before a user string is deleted.
QString deleteStringQuestion();

// One line per node whose actions refer to user string `index` ("[str.name]").
QStringList userStringPlaces(Configuration& config, int index);

// The message that refuses the delete of the string `name` used at `places`.
QString stringDeleteRefusedMessage(const QString& name, const QStringList& places);

// Removes user string `index` (later ones move up) unless an action still refers to it.
ModemStringOutcome deleteUserString(Configuration& config, int index);

}  // namespace telmara
