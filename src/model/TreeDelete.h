#pragma once
// Deleting nodes from the configuration tree: the confirmation question, the check that no
// action outside the node still refers to a tag inside it, and the removal itself.

#include <QString>
#include <QStringList>

namespace telmara {

class Configuration;
class TreeNode;

// The question to confirm before deleting `node`; empty for kinds that are never deleted.
QString deleteQuestion(const TreeNode& node);

// Whether the delete command is offered for `node`: a device, values group, value, command,
// task, variables group or variable outside the system tags, or a channel while another
// channel remains.
bool canDeleteNode(const TreeNode& node);

// Fills `places` with one line per node whose actions, formula, trap tags or set values
// refer to `node` or to a tag below it; references from inside the subtree of `node` do not count.
// A task counts the "Execute task" actions that name it.
void TryToDeleteNode(Configuration& config, const TreeNode& node, QStringList& places);

// The message that refuses the delete of `node` because of `places`.
QString deleteRefusedMessage(const TreeNode& node, const QStringList& places);

// Removes `node` with its subtree and returns the node to select next: the previous
// sibling, else the next sibling, else the parent. The ids of the removed tags become free.
TreeNode* removeNode(Configuration& config, TreeNode& node);

// The delete command after the user confirmed: throws UserError with the refusal message
// when something still refers to the node, otherwise removes it and returns the node to
// select next. Returns null, changing nothing, when `node` is not deletable.
TreeNode* deleteNode(Configuration& config, TreeNode& node);

}  // namespace telmara
