/*
 * Rules behind the modem-strings editor and its dialog, with no widget involved. Every change
 * first reaches the strings node through stringsNode, which throws when that node is missing. A
 * typed user-string name passes this file's own checks first and then the shared commitTagName
 * rule, which also rewrites references when a name changes. A delete is refused while any action
 * still refers to the string. A bad row index returns the default outcome: not done, with no
 * message.
 */
#include "ModemStringRules.h"

#include <QCoreApplication>

#include "Configuration.h"
#include "ModelError.h"
#include "SystemTagTables.h"
#include "TagNameCommit.h"
#include "TagReferences.h"
#include "TreeNode.h"

namespace telmara {

namespace {

// Passed as both the old and the new prefix, so a scan can only touch the name part of
// "[str.name]".
const QString kStringPrefix = QStringLiteral("str");

// The translation context is the dialog's form name, so translations are looked up under that
// form.
QString dialogText(const char* text)
{
    return QCoreApplication::translate("TfrmStringAdd", text);
}

// The translation context is the editor's form name.
QString editorText(const char* text)
{
    return QCoreApplication::translate("TfrmModemStrings", text);
}

// User-string names are checked by the shared tag-name rule only after the string rules
// (the scope of the strings branch leaves the identifier rule); the node keeps its caption.
constexpr NameFieldRule kEditedName{false, false, EmptyName::Refused, true, false};
// A new string has no references yet.
constexpr NameFieldRule kNewName{false, false, EmptyName::Refused, false, false};

// Throws ModelError when the node or its TModemStrings record is missing. Callers can then
// dereference the result without checking it.
TreeNode& stringsNode(Configuration& config)
{
    if (!config.fStrings || !config.fStrings->dataAs<TModemStrings>())
        throw ModelError(QStringLiteral("The configuration has no strings node"));
    return *config.fStrings;
}

TModemStrings& stringsOf(Configuration& config)
{
    return *stringsNode(config).dataAs<TModemStrings>();
}

// The negative test runs first, so the cast to size_t never turns -1 into a huge valid-looking
// index.
bool validIndex(const TModemStringsArray& list, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// The string rules that run before the shared tag-name check, in the dialog's order; the
// refusal message, or empty when the name passes them. `strId` is the row being changed,
// -1 when adding.
QString stringNameRefusal(const TModemStringsArray& list, const QString& typedName, int strId)
{
    const QString name = typedName.trimmed();
    // Checked on the trimmed, upper-cased name, so " _sys_x" is refused as well. This check comes
    // before the empty-name check.
    if (name.toUpper().startsWith(QLatin1String("_SYS_")))
        return dialogText("_SYS_ string names are reserved for system use.");
    // Empty only after trimming: a name of spaces is refused here.
    if (name.isEmpty()) return dialogText("String name not defined.");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Case is ignored and row strId is skipped. Renaming "Alarm" to "ALARM" therefore passes,
        // but adding "alarm" beside "Alarm" is refused.
        if (static_cast<int>(i) != strId && list[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return dialogText("String with the name %1 already exists.").arg(name);
    }
    return {};
}

// A refusal always has done set to false.
ModemStringOutcome refused(QString message)
{
    return {false, std::move(message)};
}

}  // namespace

// Both strings nodes hold the same TModemStrings record, and the node type picks which array is
// shown. Any other node, or a node without that record, gives a null list.
ModemStringList modemStringListOf(const TreeNode& node)
{
    auto* strings = node.dataAs<TModemStrings>();
    if (!strings) return {};
    if (node.is(TNodeType::ntSystemStrings)) return {&strings->SystemStrings, true};
    if (node.is(TNodeType::ntUserStrings)) return {&strings->UserStrings, false};
    return {};
}

// The system list can only be edited. Add needs the user list, edit needs a focused row, and
// remove needs both.
ModemStringButtons modemStringButtons(bool isSystemStrings, bool rowFocused)
{
    return {!isSystemStrings, rowFocused, !isSystemStrings && rowFocused};
}

QString stringDialogCaption(bool adding)
{
    return adding ? dialogText("Adding a new string to the configuration")
                  : dialogText("Change string");
}

// Exact, case-sensitive match of the name against the shipped defaults; the first match wins.
QString systemStringInitialValue(const QString& name)
{
    for (const TModemString& s : defaultSystemStrings())
        if (s.Name == name) return s.Value;
    return {};
}

// A missing strings node also gives the cap message, because only an existing record under 255
// entries allows an add.
QString userStringAddRefusal(const Configuration& config)
{
    const auto* strings = config.fStrings ? config.fStrings->dataAs<TModemStrings>() : nullptr;
    if (strings && strings->UserStrings.size() < static_cast<std::size_t>(kMaxUserStrings))
        return {};
    return editorText("No more than %1 user strings can be defined.").arg(kMaxUserStrings);
}

ModemStringOutcome addUserString(Configuration& config, const QString& typedName,
                                 const QString& value)
{
    const TModemStringsArray& list = stringsOf(config).UserStrings;
    // The cap is checked before the name rules, so a full list reports the cap whatever name was
    // typed.
    QString why = userStringAddRefusal(config);
    if (why.isEmpty()) why = stringNameRefusal(list, typedName, -1);
    if (!why.isEmpty()) return refused(why);
    // Starts empty and is filled by commitTagName. Nothing is appended unless the commit succeeds.
    QString name;
    const NameCommitOutcome checked =
        commitTagName(config, stringsNode(config), name, typedName, kNewName);
    if (!checked.committed()) return refused(checked.message);
    stringsOf(config).UserStrings.push_back({name, value});
    return {true, {}};
}

ModemStringOutcome editUserString(Configuration& config, int index, const QString& typedName,
                                  const QString& value)
{
    TModemStringsArray& list = stringsOf(config).UserStrings;
    // An out-of-range index changes nothing and shows no message.
    if (!validIndex(list, index)) return {};
    const QString why = stringNameRefusal(list, typedName, index);
    if (!why.isEmpty()) return refused(why);
    TModemString& entry = list[static_cast<std::size_t>(index)];
    // Renames "[str.old]" everywhere (never from or to an empty text) and stores the name.
    const NameCommitOutcome named =
        commitTagName(config, stringsNode(config), entry.Name, typedName, kEditedName);
    // Only a Refused status stops the edit; any other status still stores the value. addUserString
    // instead requires committed().
    if (named.status == NameCommitOutcome::Status::Refused) return refused(named.message);
    entry.Value = value;
    return {true, {}};
}

ModemStringOutcome editSystemString(Configuration& config, int index, const QString& value)
{
    TModemStringsArray& list = stringsOf(config).SystemStrings;
    if (!validIndex(list, index)) return {};
    // Only the value changes; system string names stay as shipped.
    list[static_cast<std::size_t>(index)].Value = value;
    return {true, {}};
}

QString deleteStringQuestion()
{
    return editorText("Are you sure you want to delete the selected string?");
}

QStringList userStringPlaces(Configuration& config, int index)
{
    const TModemStringsArray& list = stringsOf(config).UserStrings;
    QStringList places;
    if (!validIndex(list, index)) return places;
    // The name is copied before the scan that follows.
    const QString name = list[static_cast<std::size_t>(index)].Name;
    // With an empty name the scan would match every "[str." reference.
    if (name.isEmpty()) return places;
    // Renaming the name to itself under the same prefix leaves every text as it was. The call is
    // used only to collect the places that refer to the string.
    ChangeTagNameEveryWhere(config.root(), name, name, kStringPrefix, kStringPrefix, &places);
    return places;
}

QString stringDeleteRefusedMessage(const QString& name, const QStringList& places)
{
    return editorText(
               "String \"%1\" can not be deleted because it is used in the following nodes:\r\n"
               "%2")
        .arg(name, places.join(QStringLiteral("\r\n")));
}

ModemStringOutcome deleteUserString(Configuration& config, int index)
{
    TModemStringsArray& list = stringsOf(config).UserStrings;
    if (!validIndex(list, index)) return {};
    // Any referring place blocks the delete, and the message lists every such place.
    const QStringList places = userStringPlaces(config, index);
    if (!places.isEmpty())
        return refused(
            stringDeleteRefusedMessage(list[static_cast<std::size_t>(index)].Name, places));
    // Erasing shifts later rows up by one, so indexes held for those rows go stale.
    list.erase(list.begin() + index);
    return {true, {}};
}

}  // namespace telmara
