/*
 * Reports bracketed references that no tag or task of the configuration resolves. A directory of
 * every usable name is built once from the whole tree, keyed by upper-cased text so matching
 * ignores case. The shared reference walk then hands over each node's texts with their context;
 * every "[...]" in them is cut out, resolved against the directory, and each failure is recorded
 * with its node, path and a numbered label.
 */
#include "ReferenceCheck.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include "CommRecords.h"
#include "Configuration.h"
#include "GpioRecords.h"
#include "TagRecords.h"
#include "TagReferences.h"

namespace telmara {

namespace {

const QString kVariablesPrefix = QStringLiteral("VAR");
const QString kStringsPrefix = QStringLiteral("STR");
const QString kSystemPrefix = QStringLiteral("SYS");

QString deviceNameAbove(const TreeNode& node)
{
    // Empty when no device lies above the node or the device's data is no basic device.
    const TreeNode* device = nearestAncestorOfType(&node, TNodeType::ntDevice);
    const auto* record = device ? device->dataAs<TBasicDevice>() : nullptr;
    return record ? record->Name : QString();
}

// What references may name: tag names and aliases by upper-cased prefix, and task names.
class TagDirectory {
public:
    explicit TagDirectory(const Configuration& config)
    {
        for (const TreeNode* n = config.root().firstChild(); n; n = n->nextInTreeOrder())
            collect(*n);
    }

    bool hasTag(const QString& prefix, const QString& name) const
    {
        const auto it = tags_.find(prefix.toUpper());
        // A prefix never collected finds nothing, whatever the name.
        return it != tags_.end() && it->contains(name.toUpper());
    }
    bool hasTask(const QString& name) const { return tasks_.contains(name.toUpper()); }

private:
    void add(const QString& prefix, const QString& name)
    {
        // Empty names and aliases are skipped, so "[]" or a reference to a blank alias never
        // resolves.
        if (!name.isEmpty()) tags_[prefix.toUpper()].insert(name.toUpper());
    }

    void collect(const TreeNode& n)
    {
        // The checks run in this order and only the first record type that matches adds names; a
        // tag with no device reference and no device above is filed under an empty prefix.
        if (const auto* tag = n.dataAs<TDeviceTag>()) {
            // Values and commands of Modbus and SNMP devices.
            const QString device = tag->DeviceRef ? tag->DeviceRef->Name : deviceNameAbove(n);
            add(device, tag->Name);
            add(device, tag->Alias);
        } else if (const auto* variable = n.dataAs<TVariableRec>()) {
            const QString device = deviceNameAbove(n);
            // Variables under a device share the device's prefix; the rest go under VAR.
            const QString prefix = device.isEmpty() ? kVariablesPrefix : device;
            add(prefix, variable->Name);
            add(prefix, variable->Alias);
        } else if (n.is(TNodeType::ntInput) || n.is(TNodeType::ntOutput)) {
            const TPinConfig* pin = n.pin();
            const auto* gpio = n.dataAs<TGPIOSettings>();
            if (!pin || !gpio) return;
            const QString socket = gpio->socketName(*pin);
            // Pins are filed by socket, under the input or output name as the node's kind says,
            // plus the alias; a node lacking pin or GPIO data adds nothing.
            add(socket, n.is(TNodeType::ntInput) ? pin->NameAsInput : pin->NameAsOutput);
            add(socket, pin->Alias);
        } else if (n.is(TNodeType::ntModemStrings)) {
            if (const auto* strings = n.dataAs<TModemStrings>())
                for (const auto& s : strings->UserStrings) add(kStringsPrefix, s.Name);
        } else if (const auto* value = n.dataAs<TSystemValueRec>()) {
            add(kSystemPrefix, value->Name);
        } else if (const auto* command = n.dataAs<TSystemCommandRec>()) {
            add(kSystemPrefix, command->Name);
        } else if (const auto* task = n.dataAs<TTask>()) {
            // Tasks are kept apart from tags and carry no prefix.
            if (!task->TaskName.isEmpty()) tasks_.insert(task->TaskName.toUpper());
            if (!task->TaskAlias.isEmpty()) tasks_.insert(task->TaskAlias.toUpper());
        }
    }

    QHash<QString, QSet<QString>> tags_;
    QSet<QString> tasks_;
};

// Every "[...]" of a text: a reference alone or within a formula or message.
QStringList referencesIn(const QString& text)
{
    QStringList found;
    qsizetype open = text.indexOf(u'[');
    while (open >= 0) {
        // References do not nest: in "x [A.B] + [C" the scan takes "[A.B]" and the unclosed "[C"
        // ends it, while "[a[b]" is taken whole.
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0) break;
        found.append(text.mid(open, close - open + 1));
        open = text.indexOf(u'[', close + 1);
    }
    return found;
}

bool resolves(const TagDirectory& tags, const QString& reference, const QString& context)
{
    const QString inner = reference.mid(1, reference.size() - 2);
    const qsizetype dot = inner.indexOf(u'.');
    // Without a dot the caller's context is the prefix; with one, the text splits at the first
    // dot, so "[VAR.a.b]" looks up name "a.b" under VAR.
    if (dot < 0) return tags.hasTag(context, inner);
    return tags.hasTag(inner.left(dot), inner.mid(dot + 1));
}

}  // namespace

std::vector<BrokenReference> findBrokenReferences(Configuration& config)
{
    const TagDirectory tags(config);
    std::vector<BrokenReference> broken;
    // The walk the renames and the delete check make, so that every text they rewrite or
    // count is checked here, in the same context.
    forEachTreeReferenceTexts(
        config.root(), nullptr, nullptr,
        [&](TreeNode& n, const NodeReferenceTexts& texts, const QString& context) {
            const QString place = n.path().join(QStringLiteral("->"));
            auto check = [&](const QString& field, const QString& where) {
                for (const QString& reference : referencesIn(field))
                    if (!resolves(tags, reference, context))
                        broken.push_back({&n, place, where, reference});
            };
            if (texts.actions) {
                int number = 0;
                for (const auto& action : *texts.actions) {
                    // Numbered from 1 over all actions, whether or not they hold references.
                    const QString where = QStringLiteral("action %1").arg(++number);
                    forEachReferenceText(*action,
                                         [&](const QString& field) { check(field, where); });
                    // "Execute task" names a task as the whole field, never with a prefix.
                    if (action->ActionType == TTaskType::tsExecuteTask) {
                        const QString& task = action->CommandName;
                        // Only the whole field in brackets counts: a task name written without
                        // brackets is reported even when such a task exists, and a bracketed one
                        // is looked up case-blind among task names and aliases.
                        if (!task.startsWith(u'[') || !task.endsWith(u']') ||
                            !tags.hasTask(task.mid(1, task.size() - 2)))
                            broken.push_back({&n, place, where, task});
                    }
                }
            }
            if (texts.formula) check(*texts.formula, QStringLiteral("formula"));
            const auto checkEntries = [&](const QStringList* list, const char* word) {
                // A list the node lacks comes as null and is skipped.
                if (!list) return;
                for (qsizetype i = 0; i < list->size(); ++i)
                    check(list->at(i), QStringLiteral("%1 %2").arg(QLatin1String(word)).arg(i + 1));
            };
            checkEntries(texts.trapTags, "trap tag");
            checkEntries(texts.setValues, "set value");
        });
    return broken;
}

}  // namespace telmara
