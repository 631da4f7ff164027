#include "MibImport.h"

#include <QCoreApplication>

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
    return QCoreApplication::translate("MibImport", text);
}

// AUGMENTS chains are followed this far; a longer one is a loop in a broken module.
constexpr int kMaxAugmentsHops = 16;

bool isNodeKind(const TreeNode* node, std::initializer_list<TNodeType> kinds)
{
    if (!node) return false;
    for (TNodeType k : kinds)
        if (node->is(k)) return true;
    return false;
}

bool isIndexLabel(const std::vector<MibIndex>& indexes, const QString& label)
{
    for (const MibIndex& i : indexes)
        if (i.label == label) return true;
    return false;
}

// What an import makes of a leaf: whether it imports at all, in the given mode.
bool importsLeaf(const MibObject& o, bool commands)
{
    if (!o.checked || !o.children.empty() || !isMibValueType(o.type)) return false;
    if (commands) return isMibWritable(o.access);
    // Objects no get can read would become values that never have one.
    return o.access != mibAccessNoAccess && o.access != mibAccessNotify;
}

// The instance count of a leaf's range: one bare identifier without a low id, else the low
// id up to the high id (only the low one when the high id is below it).
bool rangeWithinCap(const MibObject& o)
{
    if (o.lowInstance < 0 || o.highInstance <= o.lowInstance) return true;
    return o.highInstance - o.lowInstance < kMaxMibInstancesPerObject;
}

QStringList instanceOids(const MibObject& o)
{
    const QString oid = QLatin1Char('.') + o.oid();
    if (o.lowInstance < 0) return {oid};
    QStringList oids;
    const std::int64_t high = std::max(o.lowInstance, o.highInstance);
    for (std::int64_t n = o.lowInstance; n <= high; ++n)
        oids.append(oid + QLatin1Char('.') + QString::number(n));
    return oids;
}

// A values group that a marked branch asks for, made only once something lands in it.
struct PendingGroup {
    PendingGroup* outer = nullptr;
    const MibObject* branch = nullptr;
    TreeNode* node = nullptr;
};

class Importer {
public:
    Importer(Configuration& config, TreeNode& point, bool commands)
        : adder_(config), point_(point), commands_(commands)
    {
    }

    void walk(const MibObject& o, PendingGroup* group)
    {
        if (!o.children.empty()) {
            PendingGroup inner{group, &o, nullptr};
            PendingGroup* below = o.checked && !commands_ ? &inner : group;
            for (const auto& child : o.children) walk(*child, below);
            return;
        }
        if (!importsLeaf(o, commands_)) return;
        TreeNode* at = placeFor(group);
        for (const QString& oid : instanceOids(o)) {
            if (commands_)
                addCommand(o, oid, at);
            else
                addValue(o, oid, at);
        }
    }

    int added() const { return added_; }

private:
    TreeNode* placeFor(PendingGroup* group)
    {
        if (!group) return &point_;
        if (!group->node) {
            group->node =
                adder_.addValuesGroup(placeFor(group->outer), nullptr, group->branch->label);
            if (!group->node) return placeFor(group->outer);
            ++added_;
        }
        return group->node;
    }

    void addValue(const MibObject& o, const QString& oid, TreeNode* at)
    {
        TreeNode* node = adder_.addValue(at, nullptr, o.label, {});
        auto* value = node ? node->dataAs<TSNMPValue>() : nullptr;
        if (!value) return;
        value->Oid = oid;
        value->ValueType = mibImportValueType(o.type);
        value->Reading = static_cast<std::uint8_t>(TValueReadingType::vrtContinuously);
        value->Options = {};
        value->Options2 = {};
        ++added_;
    }

    void addCommand(const MibObject& o, const QString& oid, TreeNode* at)
    {
        TreeNode* node = adder_.addCommand(at, nullptr, o.label, {});
        auto* command = node ? node->dataAs<TSnmpCommand>() : nullptr;
        if (!command) return;
        if (command->Oids.isEmpty()) command->Oids.append(QString());
        if (command->DataTypes.empty()) command->DataTypes.push_back(0);
        command->Oids[0] = oid;
        command->DataTypes[0] = mibImportCommandDataType(o.type);
        ++added_;
    }

    TreeAdder adder_;
    TreeNode& point_;
    bool commands_;
    int added_ = 0;
};

}  // namespace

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
    return type >= mibTypeObjectId && type <= mibTypeInteger32;
}

bool isMibWritable(int access)
{
    return access == mibAccessReadWrite || access == mibAccessWriteOnly ||
           access == mibAccessReadCreate;
}

MibRowKind mibRowKind(const MibTree& tree, const MibObject& object)
{
    if (!object.children.empty()) {
        if (object.isTableRow()) return MibRowKind::TableRow;
        if (object.children.front()->isTableRow()) return MibRowKind::Table;
        return MibRowKind::Folder;
    }
    if (!isMibValueType(object.type)) return MibRowKind::Hidden;
    if (object.parent && object.parent->isTableRow()) {
        return isIndexLabel(mibRowIndexes(tree, *object.parent), object.label)
                   ? MibRowKind::IndexColumn
                   : MibRowKind::Column;
    }
    return object.access == mibAccessReadOnly ? MibRowKind::ReadOnlyLeaf : MibRowKind::Leaf;
}

std::vector<MibIndex> mibRowIndexes(const MibTree& tree, const MibObject& row)
{
    const MibObject* r = &row;
    for (int hop = 0; r && hop <= kMaxAugmentsHops; ++hop) {
        if (!r->indexes.empty() || r->augments.isEmpty()) return r->indexes;
        r = tree.findByLabel(r->augments, r->module);
    }
    return {};
}

QString mibIndexText(const std::vector<MibIndex>& indexes)
{
    QString text;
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
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        qsizetype blanks = 0;
        while (blanks < line.size() && (line[blanks] == u' ' || line[blanks] == u'\t')) ++blanks;
        line.remove(0, blanks);
    }
    return lines.join(QStringLiteral("\r\n"));
}

void initMibInstanceIds(MibTree& tree)
{
    tree.forEach([](MibObject& o) {
        o.lowInstance = o.highInstance = kMibInstanceNotApplicable;
        if (!o.children.empty()) {
            if (o.isTableRow()) o.lowInstance = o.highInstance = 1;
        } else if (o.parent && o.parent->isTableRow()) {
            o.lowInstance = o.highInstance = 1;
        } else if (isMibValueType(o.type)) {
            o.lowInstance = 0;
        }
    });
}

void setMibInstanceRange(MibObject& object, std::int64_t low, std::int64_t high)
{
    object.lowInstance = low;
    object.highInstance = high;
    if (!object.isTableRow()) return;
    for (const auto& column : object.children) {
        if (!column->children.empty()) continue;
        column->lowInstance = low;
        column->highInstance = high;
    }
}

void setMibChecked(MibObject& object, bool checked)
{
    object.checked = checked;
    for (const auto& child : object.children) setMibChecked(*child, checked);
}

std::uint8_t mibImportValueType(int type)
{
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
        default:
            return Integer;
    }
}

bool mibImportMakesCommands(const TreeNode* target)
{
    return isNodeKind(target, {TNodeType::ntCommandsFolder, TNodeType::ntCommand});
}

TreeNode* mibImportInsertionPoint(const TreeNode* target)
{
    return mibImportMakesCommands(target) ? commandsInsertionPoint(target)
                                          : valuesInsertionPoint(target);
}

QString mibImportRefusal(const TreeNode* target, bool anyRowSelected)
{
    if (!anyRowSelected) return tr("No items selected for import");
    if (MainTreeRelatedProtocol(target) != TProtocol::protocolSNMPManager)
        return tr("The selected node must belong to a channel with SNMP manager protocol");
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
    outcome.refusal = mibImportRefusal(target, true);
    if (!outcome.refusal.isEmpty()) return outcome;
    const bool commands = mibImportMakesCommands(target);

    tree.forEach([&](const MibObject& o) {
        if (outcome.refusal.isEmpty() && importsLeaf(o, commands) && !rangeWithinCap(o))
            outcome.refusal =
                tr("The instance range of %1 (%2 to %3) holds more than %4 instances; "
                   "nothing was imported.")
                    .arg(o.label)
                    .arg(o.lowInstance)
                    .arg(o.highInstance)
                    .arg(kMaxMibInstancesPerObject);
    });
    if (!outcome.refusal.isEmpty()) return outcome;

    TreeNode* point = mibImportInsertionPoint(target);
    Importer importer(config, *point, commands);
    for (const auto& root : tree.roots) importer.walk(*root, nullptr);
    outcome.added = importer.added();
    if (outcome.added > 0) sortSubtree(*point);
    return outcome;
}

}  // namespace telmara
