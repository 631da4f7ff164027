#pragma once
// Rules for tag and device names: the characters a name may hold, the scope in which a tag
// name must be unique, and the lookup of a name in a branch of the tree.

#include <QString>
#include <functional>

namespace telmara {

class TreeNode;

// Receives the messages of a name check that the user should see. A null sink means the
// check runs silently.
using NameErrorSink = std::function<void(const QString& message)>;

// Throws UserError with the reason when `name` may not be used; returns otherwise. A device
// may not take a reserved prefix ("var", "sys", ...) nor the name of a GPIO socket of any
// model, in any letter case: "[gps.X]" would name a pin and the device alike.
void checkForBadCharactersInName(const QString& name, bool isDeviceName);

// True when `ValName` is already used by a tag in the scope of `getRootFromNode` (the
// nearest device or channel above it, else the root of its branch), or when it is not a
// valid tag identifier. `notCheckNode` is the node being renamed, never compared. Aliases of
// unused pins that equal the name are released on the way.
bool IsTagNameExists(const QString& ValName, const TreeNode* notCheckNode,
                     TreeNode* getRootFromNode, const NameErrorSink& showError = {});

// True when `node` or a node below it carries `name` as tag name or alias.
bool FindTagNameInBranch(TreeNode* node, const QString& name, const TreeNode* notCheckNode,
                         const NameErrorSink& showError = {});

// True when `name` is the name of a GPIO socket of some model ("gps", "ext1", ...), ignoring
// letter case.
bool isSocketName(const QString& name);

// The tag identifier rule: letters of any script, the decimal digits 0 to 9, space and
// underscore.
bool isValidTagIdentifier(const QString& name);

// The scope node in which the names of tags below `node` must be unique.
TreeNode* tagNameScope(TreeNode* node);

}  // namespace telmara
