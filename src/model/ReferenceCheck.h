#pragma once
// Finds tag references in event actions that name no tag of the configuration. The editors
// store whatever is typed and renames only rewrite references that matched, so a stale or
// mistyped reference would otherwise surface only on the modem.

#include <QString>
#include <vector>

namespace telmara {

class Configuration;
class TreeNode;

struct BrokenReference {
    const TreeNode* owner = nullptr;  // the node whose actions hold the reference
    QString place;      // captions from the top-level node down to the owner, joined by "->"
    int actionNumber;   // from 1, in the owner's action order
    QString reference;  // as written, brackets included
};

std::vector<BrokenReference> findBrokenReferences(const Configuration& config);

}  // namespace telmara
