#include "TagNameCommit.h"

#include <QCoreApplication>
#include <optional>

#include "Configuration.h"
#include "GpioRecords.h"
#include "ModelError.h"
#include "TagNames.h"
#include "TagRecords.h"
#include "TagReferences.h"
#include "TreeNode.h"

namespace telmara {

namespace {

using Status = NameCommitOutcome::Status;

NameCommitOutcome refused(QString message, bool restoreField)
{
    NameCommitOutcome outcome;
    outcome.status = Status::Refused;
    outcome.message = std::move(message);
    outcome.restoreField = restoreField;
    return outcome;
}

QString emptyNameMessage()
{
    // The character rule's own text for an empty name, so every editor says the same.
    try {
        checkForBadCharactersInName(QString(), false);
    } catch (const UserError& e) {
        return e.message();
    }
    return {};
}

// The first refusal of the checks for a non-empty `typed`, or nothing.
std::optional<NameCommitOutcome> refusal(Configuration& config, TreeNode& node,
                                         const QString& typed, const NameFieldRule& rule)
{
    if (rule.checkCharacters || rule.deviceName) {
        try {
            checkForBadCharactersInName(typed, rule.deviceName);
        } catch (const UserError& e) {
            // The field keeps the typed text, so the user can correct it.
            return refused(e.message(), false);
        }
    }
    const QString name = typed.trimmed();
    if (rule.deviceName) {
        if (isDeviceNameTaken(config.root(), name, &node))
            return refused(
                QCoreApplication::translate("TagNameCommit", "Device name \"%1\" already exists")
                    .arg(typed),
                true);
        return std::nullopt;
    }
    QString message;
    if (IsTagNameExists(name, &node, &node, [&message](const QString& m) {
            if (message.isEmpty()) message = m;
        }))
        return refused(message, true);
    return std::nullopt;
}

void renameReferences(Configuration& config, TreeNode& node, const QString& oldText,
                      const QString& newText, bool deviceName)
{
    // A rename from or to an empty text would rewrite "[Pump.lvl]" into "[Pump.]" or "[]"
    // into "[X]": references stay as typed instead, like any dangling reference.
    if (oldText.isEmpty() || newText.isEmpty() || oldText == newText) return;
    if (deviceName) {
        ChangeTagNameEveryWhere(config.root(), {}, {}, oldText, newText, nullptr);
        return;
    }
    const QString prefix = referencePrefix(node);
    ChangeTagNameEveryWhere(config.root(), oldText, newText, prefix, prefix, nullptr);
}

}  // namespace

QString referencePrefix(const TreeNode& node)
{
    for (const TreeNode* n = &node; n; n = n->parent()) {
        switch (n->type()) {
            case TNodeType::ntDevice:
                if (const auto* device = n->dataAs<TBasicDevice>()) return device->Name;
                return {};
            case TNodeType::ntInput:
            case TNodeType::ntOutput:
                if (const TPinConfig* pin = n->pin())
                    return n->dataAs<TGPIOSettings>()->socketName(*pin);
                return {};
            case TNodeType::ntVariables:
                return QStringLiteral("var");
            case TNodeType::ntModemStrings:
                return QStringLiteral("str");
            case TNodeType::ntSystemTags:
                return QStringLiteral("sys");
            default:
                break;
        }
    }
    return {};
}

bool isDeviceNameTaken(const TreeNode& treeRoot, const QString& name, const TreeNode* self)
{
    for (const TreeNode* n = treeRoot.firstChild(); n; n = n->nextWithin(&treeRoot)) {
        if (n == self || !n->is(TNodeType::ntDevice)) continue;
        const auto* device = n->dataAs<TBasicDevice>();
        if (device && device->Name.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

NameCommitOutcome commitTagName(Configuration& config, TreeNode& node, QString& stored,
                                const QString& typed, const NameFieldRule& rule)
{
    const QString name = typed.trimmed();
    // Nothing to do for the text already stored: a second commit of the same edit (focus
    // loss after the window's own commit) stays silent, and a name read from a file that
    // today's checks would refuse is not complained about until it is edited.
    if (name == stored) {
        NameCommitOutcome same;
        same.restoreField = typed != stored;
        return same;
    }
    if (name.isEmpty()) {
        switch (rule.empty) {
            case EmptyName::Refused:
                return refused(emptyNameMessage(), true);
            case EmptyName::KeepsStored: {
                NameCommitOutcome kept;
                kept.restoreField = true;
                return kept;
            }
            case EmptyName::Stored:
                break;
        }
    } else if (auto refusedOutcome = refusal(config, node, typed, rule)) {
        return *refusedOutcome;
    }

    if (rule.renamesReferences) renameReferences(config, node, stored, name, rule.deviceName);
    stored = name;
    NameCommitOutcome outcome;
    outcome.status = Status::Committed;
    outcome.restoreField = typed != name;
    if (rule.captionFollows && node.caption() != name) {
        node.setCaption(name);
        outcome.captionChanged = true;
    }
    return outcome;
}

}  // namespace telmara
