#pragma once
// Finding the places that refer to many tags at once: one walk over every text of the tree
// that holds references (actions, formulas, trap tags, set values), each reference looked up
// among the tags, instead of one walk per tag.

#include <QString>
#include <QStringList>
#include <vector>

namespace telmara {

class TreeNode;
struct Record;

// A tag looked for: its name and the prefix a full reference names it with.
struct ScannedTag {
    QString name;
    QString prefix;
};

// For each of `tags`, the nodes below `treeRoot` whose texts refer to it, in tree order,
// each as "path (prefix.name)": the same places, in the same order, as a check of that tag
// alone by ChangeTagNameEveryWhere with equal old and new names, without changing any text.
// Nodes whose record is `skipNodeWithData`, and `skipNode`, are skipped with their subtrees.
std::vector<QStringList> findTagReferences(TreeNode& treeRoot, const std::vector<ScannedTag>& tags,
                                           const Record* skipNodeWithData,
                                           const TreeNode* skipNode);

}  // namespace telmara
