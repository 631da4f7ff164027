#pragma once
// What an editor panel may ask of the window that shows it. The main window implements it;
// tests implement it with a plain configuration and no window.

#include <QWidget>

namespace telmara {

class Configuration;
class TreeNode;

class EditorHost {
public:
    virtual ~EditorHost() = default;

    virtual Configuration& configuration() = 0;
    // True while the tree is built, loaded, cloned into or imported: editors store nothing.
    virtual bool isLoading() const = 0;
    // True while recipient groups are redistributed to the editors: editors store nothing.
    virtual bool isAbGroupUpdating() const = 0;
    // Refills the group choices of every existing editor (after a group changed).
    virtual void UpdateAllFormsWithNewGroups() = 0;
    // Every store that changes the configuration ends with this one call (never a display):
    // the window derives its modified mark and the unsaved-changes question from it. `node`
    // is the node whose record changed, or null for a change of the whole configuration.
    virtual void configurationChanged(TreeNode* node) = 0;
    // A node's caption changed: re-sort its siblings and redraw it.
    virtual void nodeCaptionChanged(TreeNode* node) = 0;
    // Parent for message boxes and dialogs.
    virtual QWidget* dialogParent() = 0;
};

}  // namespace telmara
