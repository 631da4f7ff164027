/*
 * Finds tree nodes where a chosen field contains a given text, ignoring case. The fields are the
 * caption, the alias, the numeric address of a value or command, and the SNMP OIDs. nodeMatches
 * ORs the fields the filter enables. matchingNodes and nextMatch walk the tree in order below
 * `root`, and the root itself is never tested. An empty filter matches nothing.
 */
#include "TreeFilter.h"

#include "GpioRecords.h"
#include "TagRecords.h"
#include "TreeNode.h"

namespace telmara {

namespace {

bool contains(const QString& field, const QString& text)
{
    return field.contains(text, Qt::CaseInsensitive);
}

// The record's type decides which alias is tested, and the first type that fits wins. Pins take
// their alias from node.pin().
bool aliasMatches(const TreeNode& node, const QString& text)
{
    if (const auto* tag = node.dataAs<TDeviceTag>()) return contains(tag->Alias, text);
    if (const auto* variable = node.dataAs<TVariableRec>()) return contains(variable->Alias, text);
    if (const auto* task = node.dataAs<TTask>()) return contains(task->TaskAlias, text);
    if (node.is(TNodeType::ntInput) || node.is(TNodeType::ntOutput))
        if (const TPinConfig* pin = node.pin()) return contains(pin->Alias, text);
    return false;
}

bool addressMatches(const TreeNode& node, const QString& text)
{
    // The address is matched as decimal text, so an address of 1234 matches "23".
    if (const auto* value = node.dataAs<TValueRec>())
        return contains(QString::number(value->Adress), text);
    if (const auto* command = node.dataAs<TCommandRec>())
        return contains(QString::number(command->Adress), text);
    return false;
}

bool oidMatches(const TreeNode& node, const QString& text)
{
    if (const auto* value = node.dataAs<TSNMPValue>()) return contains(value->Oid, text);
    if (const auto* command = node.dataAs<TSnmpCommand>()) {
        // A command matches if any one of its OIDs contains the text.
        for (const QString& oid : command->Oids)
            if (contains(oid, text)) return true;
    }
    return false;
}

}  // namespace

bool nodeMatches(const TreeNode& node, const NodeFilter& filter)
{
    if (filter.isEmpty()) return false;
    const QString& text = filter.text;
    return (filter.caption && contains(node.caption(), text)) ||
           (filter.alias && aliasMatches(node, text)) ||
           (filter.modbusAddress && addressMatches(node, text)) ||
           (filter.snmpOid && oidMatches(node, text));
}

std::vector<TreeNode*> matchingNodes(const TreeNode& root, const NodeFilter& filter)
{
    std::vector<TreeNode*> found;
    if (filter.isEmpty()) return found;
    for (TreeNode* n = root.firstChild(); n; n = n->nextWithin(&root))
        if (nodeMatches(*n, filter)) found.push_back(n);
    return found;
}

TreeNode* nextMatch(const TreeNode& root, const TreeNode* after, const NodeFilter& filter)
{
    if (filter.isEmpty()) return nullptr;
    // When `after` is null the first loop is skipped, and the search starts at the top.
    TreeNode* start = after ? after->nextWithin(&root) : nullptr;
    for (TreeNode* n = start; n; n = n->nextWithin(&root))
        if (nodeMatches(*n, filter)) return n;
    // From the top round to `after` itself.
    for (TreeNode* n = root.firstChild(); n; n = n->nextWithin(&root)) {
        if (nodeMatches(*n, filter)) return n;
        // The wrap-around search stops at `after`. If `after` is the only match, it is returned
        // again.
        if (n == after) break;
    }
    return nullptr;
}

}  // namespace telmara
