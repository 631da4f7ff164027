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

}  // namespace

SiblingComparator::SiblingComparator()
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
}

int SiblingComparator::compareCaptions(const TreeNode& a, const TreeNode& b) const
{
    return collator_.compare(a.caption(), b.caption());
}

int SiblingComparator::operator()(const TreeNode& a, const TreeNode& b) const
{
    if (a.is(TNodeType::ntNone) || b.is(TNodeType::ntNone)) return 0;
    if (keepsInsertionOrder(a.type())) return 0;

    const bool groupA = isGroup(a.type());
    if (groupA != isGroup(b.type())) return groupA ? -1 : 1;

    if (a.is(TNodeType::ntValue) && b.is(TNodeType::ntValue)) {
        const TProtocol p = MainTreeRelatedProtocol(&a);
        if (isModbus(p)) {
            const auto* va = a.dataAs<TValueRec>();
            const auto* vb = b.dataAs<TValueRec>();
            if (!va || !vb) return 0;
            if (int r = threeWay(va->ReadFunc, vb->ReadFunc)) return r;
            if (int r = threeWay(va->Adress, vb->Adress)) return r;
            if (va->Options.contains(TTagOption::toUseBit) &&
                vb->Options.contains(TTagOption::toUseBit)) {
                if (int r = threeWay(va->BitNum, vb->BitNum)) return r;
            }
            return compareCaptions(a, b);
        }
        if (p == TProtocol::protocolSNMPManager) {
            const auto* va = a.dataAs<TSNMPValue>();
            const auto* vb = b.dataAs<TSNMPValue>();
            if (!va || !vb) return 0;
            const QString ka = va->Oid.trimmed() + va->Name.trimmed();
            const QString kb = vb->Oid.trimmed() + vb->Name.trimmed();
            return QString::compare(ka, kb, Qt::CaseInsensitive);
        }
        return 0;
    }

    if (a.is(TNodeType::ntCommand) && b.is(TNodeType::ntCommand) &&
        isModbus(MainTreeRelatedProtocol(&a))) {
        const auto* ca = a.dataAs<TCommandRec>();
        const auto* cb = b.dataAs<TCommandRec>();
        if (!ca || !cb) return 0;
        if (int r = threeWay(ca->WriteFunc, cb->WriteFunc)) return r;
        if (int r = threeWay(ca->Adress, cb->Adress)) return r;
    }
    return compareCaptions(a, b);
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

    // Positions of the children in their new order. Each child goes after every child
    // placed before it that does not go after it: a binary search over the placed ones,
    // after a check of the last one, which keeps an already sorted list linear.
    std::vector<int> placed;
    placed.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const TreeNode& node = *parent.child(i);
        if (placed.empty() || compare(node, *parent.child(placed.back())) >= 0) {
            placed.push_back(i);
            continue;
        }
        std::size_t lo = 0;
        std::size_t hi = placed.size() - 1;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (compare(node, *parent.child(placed[mid])) < 0)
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

    std::vector<TreeNode*> order;
    order.reserve(placed.size());
    for (int index : placed) order.push_back(parent.child(index));
    parent.setChildOrder(order);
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
