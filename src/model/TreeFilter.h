#pragma once
// Which nodes a filter text finds: a case-insensitive part of the caption, or, as chosen,
// of the alias, the Modbus register address or the SNMP OID of the node's record.

#include <QString>
#include <vector>

namespace telmara {

class TreeNode;

struct NodeFilter {
    QString text;
    bool caption = true;
    bool alias = false;
    bool modbusAddress = false;  // the register address of a Modbus value or command
    bool snmpOid = false;        // the OID of an SNMP value, any OID of an SNMP command

    // An empty filter finds nothing: a caller shows the whole tree instead.
    bool isEmpty() const { return text.isEmpty(); }
};

bool nodeMatches(const TreeNode& node, const NodeFilter& filter);

// The nodes below `root` (not `root` itself) that match, in tree order.
std::vector<TreeNode*> matchingNodes(const TreeNode& root, const NodeFilter& filter);

// The first match below `root` after `after` in tree order, continuing from the top and
// ending with `after` itself; null when nothing matches. `after` null starts at the top.
TreeNode* nextMatch(const TreeNode& root, const TreeNode* after, const NodeFilter& filter);

}  // namespace telmara
