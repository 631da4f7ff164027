#include "TreeSort.h"

#include <vector>

#include "CommRecords.h"
#include "Configuration.h"
#include "TagRecords.h"
#include "TreeNode.h"

namespace telmara {

namespace {

// Fixed nodes and channels keep the order in which they were added.
bool keepsInsertionOrder(TNodeType t)
{
    switch (t) {
        case TNodeType::ntSubscribers:
        case TNodeType::ntSubscriberGroups:
        case TNodeType::ntScheduler:
        case TNodeType::ntSystemSettings:
        case TNodeType::ntGSMSettings:
        case TNodeType::ntGPIOSettings:
        case TNodeType::ntVariables:
        case TNodeType::ntIncomingCalls:
        case TNodeType::ntModemStrings:
        case TNodeType::ntRemoteComPort:
        case TNodeType::ntCommChannel:
        case TNodeType::ntCommChannels:
            return true;
        default:
            return false;
    }
}

bool isGroup(TNodeType t)
{
    return t == TNodeType::ntValuesFolder || t == TNodeType::ntValuesGroup ||
           t == TNodeType::ntVariablesGroup;
}

bool isModbus(TProtocol p)
{
    return p == TProtocol::protocolModbusRTUmaster || p == TProtocol::protocolModbusTCPmaster ||
           p == TProtocol::protocolModbusRTUslave || p == TProtocol::protocolModbusTCPslave;
}

template <typename T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// What the order looks at in one node, looked up once: sorting compares every child many
// times, and finding a record's kind or the channel above costs a cast or a walk up the tree.
struct SiblingFacts {
    explicit SiblingFacts(const TreeNode& n) : node(&n)
    {
        if (n.is(TNodeType::ntValue)) {
            modbusValue = n.dataAs<TValueRec>();
            if (!modbusValue) snmpValue = n.dataAs<TSNMPValue>();
        } else if (n.is(TNodeType::ntCommand)) {
            command = n.dataAs<TCommandRec>();
        }
    }

    const TreeNode* node;
    const TValueRec* modbusValue = nullptr;
    const TSNMPValue* snmpValue = nullptr;
    const TCommandRec* command = nullptr;
    // The SNMP order key, made on first use.
    mutable QString snmpKey;
    mutable bool snmpKeyMade = false;

    const QString& snmpOrderKey() const
    {
        if (!snmpKeyMade) {
            snmpKey = snmpValue->Oid.trimmed() + snmpValue->Name.trimmed();
            snmpKeyMade = true;
        }
        return snmpKey;
    }
};

// The protocol of the channel above the nodes compared, looked up on first use. Siblings
// that are values or commands all have the same channel above them.
class ChannelProtocol {
public:
    TProtocol of(const TreeNode& node)
    {
        if (!known_) {
            protocol_ = MainTreeRelatedProtocol(&node);
            known_ = true;
        }
        return protocol_;
    }

private:
    TProtocol protocol_ = TProtocol::protocolNone;
    bool known_ = false;
};

}  // namespace

SiblingComparator::SiblingComparator()
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

int SiblingComparator::compareCaptions(const TreeNode& a, const TreeNode& b) const
{
    return collator_.compare(a.caption(), b.caption());
}

namespace {

int compareFacts(const SiblingComparator& comparator, const SiblingFacts& fa,
                 const SiblingFacts& fb, ChannelProtocol& channel)
{
    const TreeNode& a = *fa.node;
    const TreeNode& b = *fb.node;
    if (a.is(TNodeType::ntNone) || b.is(TNodeType::ntNone)) return 0;
    if (keepsInsertionOrder(a.type())) return 0;

    const bool groupA = isGroup(a.type());
    if (groupA != isGroup(b.type())) return groupA ? -1 : 1;

    if (a.is(TNodeType::ntValue) && b.is(TNodeType::ntValue)) {
        const TProtocol p = channel.of(a);
        if (isModbus(p)) {
            const auto* va = fa.modbusValue;
            const auto* vb = fb.modbusValue;
            if (!va || !vb) return 0;
            if (int r = threeWay(va->ReadFunc, vb->ReadFunc)) return r;
            if (int r = threeWay(va->Adress, vb->Adress)) return r;
            if (va->Options.contains(TTagOption::toUseBit) &&
                vb->Options.contains(TTagOption::toUseBit)) {
                if (int r = threeWay(va->BitNum, vb->BitNum)) return r;
            }
            return comparator.compareCaptions(a, b);
        }
        if (p == TProtocol::protocolSNMPManager) {
            if (!fa.snmpValue || !fb.snmpValue) return 0;
            return QString::compare(fa.snmpOrderKey(), fb.snmpOrderKey(), Qt::CaseInsensitive);
        }
        return 0;
    }

    if (a.is(TNodeType::ntCommand) && b.is(TNodeType::ntCommand) && isModbus(channel.of(a))) {
        const auto* ca = fa.command;
        const auto* cb = fb.command;
        if (!ca || !cb) return 0;
        if (int r = threeWay(ca->WriteFunc, cb->WriteFunc)) return r;
        if (int r = threeWay(ca->Adress, cb->Adress)) return r;
    }
    return comparator.compareCaptions(a, b);
}

}  // namespace

int SiblingComparator::operator()(const TreeNode& a, const TreeNode& b) const
{
    ChannelProtocol channel;
    return compareFacts(*this, SiblingFacts(a), SiblingFacts(b), channel);
}

int mainTreeCompare(const TreeNode& a, const TreeNode& b)
{
    const SiblingComparator compare;
    return compare(a, b);
}

void sortSiblings(TreeNode& parent, const SiblingComparator& compare)
{
    const int count = parent.childCount();
    if (count < 2) return;

    std::vector<SiblingFacts> facts;
    facts.reserve(static_cast<std::size_t>(count));
    for (const auto& child : parent.children()) facts.emplace_back(*child);
    ChannelProtocol channel;
    const auto order = [&](int x, int y) {
        return compareFacts(compare, facts[static_cast<std::size_t>(x)],
                            facts[static_cast<std::size_t>(y)], channel);
    };

    // Positions of the children in their new order. Each child goes after every child
    // placed before it that does not go after it: a binary search over the placed ones,
    // after a check of the last one, which keeps an already sorted list linear.
    std::vector<int> placed;
    placed.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (placed.empty() || order(i, placed.back()) >= 0) {
            placed.push_back(i);
            continue;
        }
        std::size_t lo = 0;
        std::size_t hi = placed.size() - 1;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (order(i, placed[mid]) < 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(lo), i);
    }

    bool unchanged = true;
    for (int i = 0; i < count && unchanged; ++i)
        unchanged = placed[static_cast<std::size_t>(i)] == i;
    if (unchanged) return;

    std::vector<TreeNode*> reordered;
    reordered.reserve(placed.size());
    for (int index : placed) reordered.push_back(parent.child(index));
    parent.setChildOrder(reordered);
}

void sortSiblings(TreeNode& parent)
{
    const SiblingComparator compare;
    sortSiblings(parent, compare);
}

void sortSubtree(TreeNode& node)
{
    const SiblingComparator compare;
    // The top-level nodes keep the fixed layout order.
    for (TreeNode* n = &node; n; n = n->nextWithin(&node))
        if (!n->is(TNodeType::ntNone)) sortSiblings(*n, compare);
}

}  // namespace telmara
