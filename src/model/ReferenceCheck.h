#pragma once
// Finds tag references that name no tag of the configuration, in every text the renames
// rewrite: event actions, variable formulas, SNMP trap tags and SNMP set values. The editors
// store whatever is typed and renames only rewrite references that matched, so a stale or
// mistyped reference would otherwise surface only on the modem.

#include <QString>
#include <vector>

namespace telmara {

class Configuration;
class TreeNode;

struct BrokenReference {
    const TreeNode* owner = nullptr;  // the node whose text holds the reference
    QString place;      // captions from the top-level node down to the owner, joined by "->"
    QString where;      // the text within the owner: "action 2" (from 1), "formula",
                        // "trap tag 1", "set value 3" (from 1, in list order)
    QString reference;  // as written, brackets included
};

std::vector<BrokenReference> findBrokenReferences(Configuration& config);

}  // namespace telmara
