#pragma once
// Which tree commands the selected node offers: the tool strip's rules and the context
// menu's own, separate rules. Pure functions of the tree, so they are tested without widgets.

namespace telmara {

class TreeNode;

struct CommandStates {
    bool devAdd = false;
    bool valAdd = false;
    bool valGrAdd = false;
    bool cmdAdd = false;
    bool varGroupAdd = true;
    bool varAdd = true;
    bool del = false;
    bool clone = false;
    bool import = false;
    bool importFromMib = false;
};

// The tool strip's states for `node` (null: nothing selected). The rules build on each
// other, so they are applied in one order.
CommandStates computeCommandStates(const TreeNode* node);

struct ContextMenuVisibility {
    bool addChannel = false;
    bool devAdd = false;
    bool valGrAdd = false;
    bool valAdd = false;
    bool addTask = false;
    bool cmdAdd = false;
    bool varGroupAdd = false;
    bool varAdd = false;
    bool del = false;
    bool clone = false;
    bool import = false;
    bool duplicateDevice = false;
    // Export to and import from a spreadsheet table of tags.
    bool tagCsv = false;
};

// The context menu's items for `node`; the menu ignores the tool strip's states.
ContextMenuVisibility contextMenuVisibility(const TreeNode* node);

}  // namespace telmara
