#pragma once
// What an editor panel may ask of the window that shows it. The main window implements it;
// tests implement it with a plain configuration and no window.

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>

#include "model/Enums.h"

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

    // Runs `change`, which may add, remove or rebuild nodes below `root` (root itself stays),
    // inside the tree model's structure-change guard. Panels that show a node below `root`
    // are emptied first, so none keeps a pointer to a node the change frees; the selected
    // node is shown again afterwards.
    virtual void changeTreeStructure(TreeNode& root, const std::function<void()>& change) = 0;
    // Changes the configuration's modem model with all that follows from it (questions,
    // pins, channels, ports). False when the change was refused or abandoned: then nothing
    // in the configuration changed.
    virtual bool changeModemModel(TModemModel model) = 0;
    // True while a modem is identified and no modem task holds it.
    virtual bool modemAvailable() const = 0;
    // Asks the connected modem for the networks it sees, with the progress dialog, and lets
    // the user pick one; `chosen` receives the picked network's code.
    virtual void startNetworkSearch(const QByteArray& pin, const QString& selectedOperator,
                                    std::function<void(const QString&)> chosen) = 0;
};

}  // namespace telmara
