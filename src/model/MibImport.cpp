/*
 * Imports marked MIB objects and holds the rules the import window uses to show objects. Name and
 * type tables map the parser's codes to display names and record codes. Other functions classify
 * rows, set instance ranges and match search text. importMibObjects first checks the target and
 * computes every leaf's instance identifiers into a map keyed by object. Only then does Importer
 * walk the tree depth first, adding values or set commands at the insertion point and making
 * values groups for marked branches when something first lands in them. mibImportReport turns the
 * counts into the message shown afterwards.
 */
#include "MibImport.h"

#include <QCoreApplication>
#include <unordered_map>

#include "Configuration.h"
#include "TagRecords.h"
#include "TreeAdd.h"
#include "TreeInsertion.h"
#include "TreeNode.h"
#include "TreeSort.h"

namespace telmara {

namespace {

QString tr(const char* text)
{
    // The context "MibImport" is also the one MibInstances.cpp translates under, so both files'
    // messages share one translation context.
    return QCoreApplication::translate("MibImport", text);
}

// AUGMENTS chains are followed this far; a longer one is a loop in a broken module.
constexpr int kMaxAugmentsHops = 16;

bool isNodeKind(const TreeNode* node, std::initializer_list<TNodeType> kinds)
{
    // A null node matches no kind.
    if (!node) return false;
    for (TNodeType k : kinds)
        if (node->is(k)) return true;
    return false;
}

bool isIndexLabel(const std::vector<MibIndex>& indexes, const QString& label)
{
    // Labels are compared exactly, letter case included.
    for (const MibIndex& i : indexes)
        if (i.label == label) return true;
    return false;
}

// What an import makes of a leaf: whether it imports at all, in the given mode.
bool importsLeaf(const MibObject& o, bool commands)
{
    // Branches are never imported themselves; only checked leaves whose type carries a value
    // qualify. Example: a read-only leaf imports as a value but not as a command.
    if (!o.checked || !o.children.empty() || !isMibValueType(o.type)) return false;
    if (commands) return isMibWritable(o.access);
    // Objects no get can read would become values that never have one.
    return o.access != mibAccessNoAccess && o.access != mibAccessNotify;
}

// A marked leaf the tree shows that an import in the given mode leaves out.
bool leftOut(const MibObject& o, bool commands)
{
    // An unresolved-type leaf is counted here even though only value-type leaves can import, so it
    // shows up in the report's left-out number.
    return o.checked && o.children.empty() && (isMibValueType(o.type) || o.hasUnresolvedType()) &&
           !importsLeaf(o, commands);
}

using InstanceOids = std::unordered_map<const MibObject*, QStringList>;

// A values group that a marked branch asks for, made only once something lands in it.
struct PendingGroup {
    // The pending group of the nearest enclosing marked branch; null at the top.
    PendingGroup* outer = nullptr;
    // The marked branch; its label names the group.
    const MibObject* branch = nullptr;
    // Null until the first added item needs the group; also null again when making it failed.
    TreeNode* node = nullptr;
};

// Walks the MIB tree once per root. It adds a value or command for every instance identifier found
// in the map, and counts what it made. The map must already hold the identifiers of every leaf
// that imports.
class Importer {
public:
    Importer(Configuration& config, TreeNode& point, bool commands, const InstanceOids& oids)
        : adder_(config), point_(point), commands_(commands), oids_(oids)
    {
    }

    void walk(const MibObject& o, PendingGroup* group)
    {
        if (!o.children.empty()) {
            // inner lives on this call's stack, so the pointers its children's calls keep to it go
            // out of use when this call returns.
            PendingGroup inner{group, &o, nullptr};
            // Only values mode groups: in command mode, or under an unmarked branch, children land
            // in the enclosing group.
            PendingGroup* below = o.checked && !commands_ ? &inner : group;
            for (const auto& child : o.children) walk(*child, below);
            return;
        }
        const auto oids = oids_.find(&o);
        // Leaves without an entry in the map import nothing. No group is made on their account.
        if (oids == oids_.end()) return;
        // Groups are created here, on the first leaf that reaches them, so a marked branch with
        // nothing imported below it leaves no empty group.
        TreeNode* at = placeFor(group);
        for (const QString& oid : oids->second) {
            if (commands_)
                addCommand(o, oid, at);
            else
                addValue(o, oid, at);
        }
    }

    const MibImportOutcome& counts() const { return counts_; }

private:
    TreeNode* placeFor(PendingGroup* group)
    {
        // No group: items go straight to the insertion point.
        if (!group) return &point_;
        if (!group->node) {
            // Outer groups are made first by the recursive call. Example: marked A holding marked
            // B holding leaf x makes A under the point, then B inside A.
            group->node =
                adder_.addValuesGroup(placeFor(group->outer), nullptr, group->branch->label);
            // When the group cannot be added, its items fall back to the outer place; node stays
            // null, so the next leaf tries again.
            if (!group->node) return placeFor(group->outer);
            ++counts_.groups;
        }
        return group->node;
    }

    void addValue(const MibObject& o, const QString& oid, TreeNode* at)
    {
        TreeNode* node = adder_.addValue(at, nullptr, o.label, {});
        // A node that was not added, or is not an SNMP value record, is neither filled nor
        // counted.
        auto* value = node ? node->dataAs<TSNMPValue>() : nullptr;
        if (!value) return;
        value->Oid = oid;
        value->ValueType = mibImportValueType(o.type);
        // Imported values are read continuously with both option sets cleared.
        value->Reading = static_cast<std::uint8_t>(TValueReadingType::vrtContinuously);
        value->Options = {};
        value->Options2 = {};
        ++counts_.values;
    }

    void addCommand(const MibObject& o, const QString& oid, TreeNode* at)
    {
        TreeNode* node = adder_.addCommand(at, nullptr, o.label, {});
        auto* command = node ? node->dataAs<TSnmpCommand>() : nullptr;
        if (!command) return;
        // Slot 0 is created when missing so the first OID and data type can be written by index.
        if (command->Oids.isEmpty()) command->Oids.append(QString());
        if (command->DataTypes.empty()) command->DataTypes.push_back(0);
        command->Oids[0] = oid;
        command->DataTypes[0] = mibImportCommandDataType(o.type);
        ++counts_.commands;
    }

    TreeAdder adder_;
    TreeNode& point_;
    bool commands_;
    const InstanceOids& oids_;
    // Only values, commands and groups are filled; the caller copies them into its own outcome.
    MibImportOutcome counts_;
};

}  // namespace

// Display names for the parser's type codes; any other code gives an empty string.
QString mibSyntaxName(int type)
{
    switch (type) {
        case mibTypeObjectId:
            return QStringLiteral("Object Identifier");
        case mibTypeOctetString:
            return QStringLiteral("Octet String");
        case mibTypeInteger:
            return QStringLiteral("INTEGER");
        case mibTypeNetAddress:
            return QStringLiteral("NetAddress");
        case mibTypeIpAddress:
            return QStringLiteral("IpAddress");
        case mibTypeCounter:
            return QStringLiteral("COUNTER");
        case mibTypeGauge:
            return QStringLiteral("GAUGE");
        case mibTypeTimeTicks:
            return QStringLiteral("TIMETICKS");
        case mibTypeOpaque:
            return QStringLiteral("OPAQUE");
        case mibTypeNull:
            return QStringLiteral("NULL");
        case mibTypeCounter64:
            return QStringLiteral("Counter64");
        case mibTypeBitString:
            return QStringLiteral("BITSTRING");
        case mibTypeNsapAddress:
            return QStringLiteral("NsApaddress");
        case mibTypeUInteger:
            return QStringLiteral("Uninteger");
        case mibTypeUnsigned32:
            return QStringLiteral("Unsigned32");
        case mibTypeInteger32:
            return QStringLiteral("Integer32");
        default:
            return {};
    }
}

// Display names for the access codes; any other code gives an empty string.
QString mibAccessName(int access)
{
    switch (access) {
        case mibAccessReadOnly:
            return QStringLiteral("READ-ONLY");
        case mibAccessReadWrite:
            return QStringLiteral("READ-WRITE");
        case mibAccessWriteOnly:
            return QStringLiteral("WRITE-ONLY");
        case mibAccessNoAccess:
            return QStringLiteral("NO-ACCESS");
        case mibAccessReadCreate:
            return QStringLiteral("READ-CREATE");
        case mibAccessNotify:
            return QStringLiteral("ACCESSIBLE-FOR-NOTIFY");
        default:
            return {};
    }
}

bool isMibValueType(int type)
{
    // Every code in the closed range from mibTypeObjectId to mibTypeInteger32 counts, so this
    // relies on the value types being exactly the codes between those two.
    return type >= mibTypeObjectId && type <= mibTypeInteger32;
}

bool isMibWritable(int access)
{
    // READ-CREATE counts as writable along with READ-WRITE and WRITE-ONLY.
    return access == mibAccessReadWrite || access == mibAccessWriteOnly ||
           access == mibAccessReadCreate;
}

MibRowKind mibRowKind(const MibTree& tree, const MibObject& object)
{
    // Objects with children are classified first; a table is recognised by its first child alone.
    if (!object.children.empty()) {
        if (object.isTableRow()) return MibRowKind::TableRow;
        if (object.children.front()->isTableRow()) return MibRowKind::Table;
        return MibRowKind::Folder;
    }
    // An unresolved type wins over the value-type check, so such a leaf is shown with a warning
    // instead of hidden.
    if (object.hasUnresolvedType()) return MibRowKind::UnresolvedType;
    if (!isMibValueType(object.type)) return MibRowKind::Hidden;
    if (object.parent && object.parent->isTableRow()) {
        // Index columns are found in the row's index after following AUGMENTS, so an augmenting
        // row marks the base row's index labels.
        return isIndexLabel(mibRowIndexes(tree, *object.parent), object.label)
                   ? MibRowKind::IndexColumn
                   : MibRowKind::Column;
    }
    return object.access == mibAccessReadOnly ? MibRowKind::ReadOnlyLeaf : MibRowKind::Leaf;
}

std::vector<MibIndex> mibRowIndexes(const MibTree& tree, const MibObject& row)
{
    const MibObject* r = &row;
    // Follows AUGMENTS links through at most kMaxAugmentsHops + 1 rows. A row with its own index,
    // or with no AUGMENTS, ends the walk. An unresolved target or a longer chain gives an empty
    // index.
    for (int hop = 0; r && hop <= kMaxAugmentsHops; ++hop) {
        if (!r->indexes.empty() || r->augments.isEmpty()) return r->indexes;
        r = tree.findByLabel(r->augments, r->module);
    }
    return {};
}

QString mibIndexText(const std::vector<MibIndex>& indexes)
{
    QString text;
    // Example: indexes a and IMPLIED b give " a IMPLIED b", with a leading space.
    for (const MibIndex& i : indexes) {
        text += QLatin1Char(' ');
        if (i.implied) text += QStringLiteral("IMPLIED ");
        text += i.label;
    }
    return text;
}

QString mibDescriptionText(const QString& description)
{
    QStringList lines = description.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // CR of a CR LF line end is dropped first so the CR LF join does not double it.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        qsizetype blanks = 0;
        while (blanks < line.size() && (line[blanks] == u' ' || line[blanks] == u'\t')) ++blanks;
        line.remove(0, blanks);
    }
    return lines.join(QStringLiteral("\r\n"));
}

void initMibInstanceIds(MibTree& tree)
{
    // Every object is reset first. The row looked at is the object itself when it has children,
    // else its parent. Table rows and their columns get 1..1, value leaves elsewhere get a low id
    // of 0, and other branches stay not applicable.
    tree.forEach([&tree](MibObject& o) {
        o.lowInstance = o.highInstance = kMibInstanceNotApplicable;
        o.instanceText.clear();
        const MibObject* row = !o.children.empty() ? &o : o.parent;
        if (row && row->isTableRow()) {
            o.lowInstance = o.highInstance = 1;
            // Index text is filled only for rows that take it, and stays empty when an index is
            // not an integer.
            if (mibRowTakesIndexText(tree, *row)) o.instanceText = mibDefaultIndexText(tree, *row);
        } else if (o.children.empty() && isMibValueType(o.type)) {
            o.lowInstance = 0;
        }
    });
}

void setMibInstanceRange(MibObject& object, std::int64_t low, std::int64_t high)
{
    object.lowInstance = low;
    object.highInstance = high;
    // For a table row, only its leaf columns take the range; nested branches are left alone.
    if (!object.isTableRow()) return;
    for (const auto& column : object.children) {
        if (!column->children.empty()) continue;
        column->lowInstance = low;
        column->highInstance = high;
    }
}

void setMibInstanceText(MibObject& object, const QString& text)
{
    object.instanceText = text;
    if (!object.isTableRow()) return;
    // Same hand-down as the range: leaf columns of a table row only.
    for (const auto& column : object.children)
        if (column->children.empty()) column->instanceText = text;
}

bool mibObjectMatches(const MibObject& object, const QString& text)
{
    const QString wanted = text.trimmed();
    // Empty or blank search text matches every object.
    if (wanted.isEmpty()) return true;
    if (object.label.contains(wanted, Qt::CaseInsensitive)) return true;
    // A leading "." is stripped so ".1.3" and "1.3" search alike.
    const QString oid = wanted.startsWith(QLatin1Char('.')) ? wanted.mid(1) : wanted;
    // Text not starting with a digit is only ever a label search.
    if (oid.isEmpty() || !oid[0].isDigit()) return false;
    const QString own = object.oid();
    return own == oid || own.startsWith(oid + QLatin1Char('.'));
}

void setMibChecked(MibObject& object, bool checked)
{
    object.checked = checked;
    // Recursion goes as deep as the tree.
    for (const auto& child : object.children) setMibChecked(*child, checked);
}

std::uint8_t mibImportValueType(int type)
{
    // Four value type codes; the default covers INTEGER, Integer32 and any other code.
    constexpr std::uint8_t kString = 72, kDWord = 19, kInt64 = 20, kInteger = 3;
    switch (type) {
        case mibTypeObjectId:
        case mibTypeOctetString:
        case mibTypeNetAddress:
        case mibTypeIpAddress:
        case mibTypeNull:
        case mibTypeBitString:
        case mibTypeNsapAddress:
            return kString;
        case mibTypeCounter:
        case mibTypeGauge:
        case mibTypeTimeTicks:
        case mibTypeUInteger:
        case mibTypeUnsigned32:
            return kDWord;
        case mibTypeOpaque:
        case mibTypeCounter64:
            return kInt64;
        default:
            return kInteger;
    }
}

std::uint8_t mibImportCommandDataType(int type)
{
    // Data type codes of an SNMP set command; codes not listed here are not produced.
    enum : std::uint8_t {
        OctetString = 0,
        Integer = 1,
        Oid = 2,
        Gauge32 = 3,
        Counter32 = 4,
        TimeTicks = 6,
        Counter64 = 7,
        UInt32 = 8
    };
    switch (type) {
        case mibTypeObjectId:
            return Oid;
        case mibTypeOctetString:
        case mibTypeNetAddress:
        case mibTypeIpAddress:
        case mibTypeNull:
        case mibTypeBitString:
        case mibTypeNsapAddress:
            return OctetString;
        case mibTypeCounter:
            return Counter32;
        case mibTypeGauge:
            return Gauge32;
        case mibTypeTimeTicks:
            return TimeTicks;
        case mibTypeCounter64:
            return Counter64;
        case mibTypeUInteger:
        case mibTypeUnsigned32:
            return UInt32;
        // Opaque and every unlisted code become Integer.
        default:
            return Integer;
    }
}

bool mibImportMakesCommands(const TreeNode* target)
{
    // A device is neither kind here, so an import at a device makes values.
    return isNodeKind(target, {TNodeType::ntCommandsFolder, TNodeType::ntCommand});
}

TreeNode* mibImportInsertionPoint(const TreeNode* target)
{
    return mibImportMakesCommands(target) ? commandsInsertionPoint(target)
                                          : valuesInsertionPoint(target);
}

QString mibImportRefusal(const TreeNode* target, bool anyRowSelected)
{
    // Checks run in order: a selected row, then the channel protocol, then the node kind and an
    // insertion point. The first failure gives the message.
    if (!anyRowSelected) return tr("No items selected for import");
    if (MainTreeRelatedProtocol(target) != TProtocol::protocolSNMPManager)
        return tr("The selected node must belong to a channel with SNMP manager protocol");
    // A device is accepted by both lists; which kind is made is decided by mibImportMakesCommands.
    const bool valuesHere = isNodeKind(target, {TNodeType::ntDevice, TNodeType::ntValuesFolder,
                                                TNodeType::ntValuesGroup, TNodeType::ntValue});
    const bool commandsHere = isNodeKind(
        target, {TNodeType::ntDevice, TNodeType::ntCommandsFolder, TNodeType::ntCommand});
    if ((!valuesHere && !commandsHere) || !mibImportInsertionPoint(target))
        return tr("Cannot add values to this node");
    return {};
}

MibImportOutcome importMibObjects(Configuration& config, const TreeNode* target,
                                  const MibTree& tree)
{
    MibImportOutcome outcome;
    // true is passed for the selection, so only the target's checks can refuse here.
    outcome.refusal = mibImportRefusal(target, true);
    if (!outcome.refusal.isEmpty()) return outcome;
    const bool commands = mibImportMakesCommands(target);
    outcome.commandMode = commands;

    // Every instance is made before the first node is added, so a refusal adds nothing.
    InstanceOids oids;
    // The walk goes on after a refusal but computes no more instances; leftOut still counts on.
    tree.forEach([&](const MibObject& o) {
        if (leftOut(o, commands)) ++outcome.leftOut;
        if (!outcome.refusal.isEmpty() || !importsLeaf(o, commands)) return;
        MibInstanceOids instances = mibInstanceOids(tree, o);
        if (instances.error.isEmpty())
            oids.emplace(&o, std::move(instances.oids));
        else
            outcome.refusal = instances.error;
    });
    if (!outcome.refusal.isEmpty()) {
        // A refused outcome carries only its message, so a partial left-out count is dropped.
        outcome.leftOut = 0;
        return outcome;
    }

    // Not null here: the refusal check above already required an insertion point.
    TreeNode* point = mibImportInsertionPoint(target);
    Importer importer(config, *point, commands, oids);
    for (const auto& root : tree.roots) importer.walk(*root, nullptr);
    const MibImportOutcome& counts = importer.counts();
    outcome.values = counts.values;
    outcome.commands = counts.commands;
    outcome.groups = counts.groups;
    // Groups count toward added, next to values and commands.
    outcome.added = counts.values + counts.commands + counts.groups;
    // Sorting runs only when something was added, then puts the new nodes in order below the
    // point.
    if (outcome.added > 0) sortSubtree(*point);
    return outcome;
}

QString mibImportReport(const MibImportOutcome& outcome)
{
    // Only the records of the import's mode count as made; groups alone do not. Example: values
    // mode, 0 values, 3 left out gives "none of the 3 marked objects can be read".
    const int made = outcome.commandMode ? outcome.commands : outcome.values;
    if (made == 0) {
        if (outcome.leftOut == 0)
            return tr("Nothing was imported: no object that carries a value is marked.");
        return outcome.commandMode
                   ? tr("Nothing was imported: none of the %1 marked objects can be written, and "
                        "only writable objects become set commands.")
                         .arg(outcome.leftOut)
                   : tr("Nothing was imported: none of the %1 marked objects can be read (objects "
                        "without access and objects of an unknown type are left out).")
                         .arg(outcome.leftOut);
    }
    QString text;
    if (outcome.commandMode)
        text = made == 1 ? tr("1 set command was added.")
                         : tr("%1 set commands were added.").arg(made);
    else
        text = made == 1 ? tr("1 value was added.") : tr("%1 values were added.").arg(made);
    // Groups and left-out objects are appended only when there are any, in singular or plural
    // form.
    if (outcome.groups == 1) text += QLatin1Char(' ') + tr("1 values group was added.");
    if (outcome.groups > 1)
        text += QLatin1Char(' ') + tr("%1 values groups were added.").arg(outcome.groups);
    if (outcome.leftOut == 1) text += QLatin1Char(' ') + tr("1 marked object was left out.");
    if (outcome.leftOut > 1)
        text += QLatin1Char(' ') + tr("%1 marked objects were left out.").arg(outcome.leftOut);
    return text;
}

}  // namespace telmara
