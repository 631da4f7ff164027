#pragma once
// Base of every editor panel shown in the main window's dock area. A panel edits the record
// of one node in place; the window calls these entry points and nothing else.

#include <QWidget>
#include <functional>

#include "ui/FlagGuard.h"

class QLineEdit;

namespace telmara {

class EditorHost;
class NameCommitter;
class TreeNode;
struct NameFieldRule;

class EditorPanel : public QWidget {
    Q_OBJECT
public:
    explicit EditorPanel(EditorHost& host, QWidget* parent = nullptr);

    // Shows `node` (null empties the panel). Called before the panel is shown.
    virtual void UpdateDisplayData(TreeNode* node) = 0;
    // Commits a pending edit of the name (and alias) fields as if the user had left them.
    virtual void FinishEnteringName() {}
    // Refills every recipient-group choice of the panel from the configuration.
    virtual void FillAbonentGroupsList() {}
    // The host's modemAvailable() may have changed.
    virtual void modemAvailabilityChanged() {}
    // The node shown, or null.
    TreeNode* shownNode() const { return node_; }

protected:
    EditorHost& host() const { return host_; }
    void setShownNode(TreeNode* node) { node_ = node; }
    // True when the panel must not store anything: while it fills itself, while the tree
    // is loading, or while groups are redistributed.
    bool storingBlocked() const;
    // A committer of a name or alias field of the shown node's record, under `rule`; `stored`
    // gives the record's field, or null when the panel shows nothing.
    NameCommitter* newNameCommitter(QLineEdit& field, const NameFieldRule& rule,
                                    std::function<QString*()> stored);
    // Shows the node again after `committer` stored a text while the panel still shows it:
    // the commit may have rewritten references the panel shows.
    void redisplayAfterCommit(NameCommitter* committer);

    bool selfUpdate_ = false;

private:
    EditorHost& host_;          // not owned; outlives every panel
    TreeNode* node_ = nullptr;  // not owned
};

// Sets a panel's self-update flag for its lifetime, so every path clears it again.
using SelfUpdateGuard = FlagGuard;

}  // namespace telmara
