/*
 * Implements the shared helpers of editor panels. storingBlocked combines the panel's own
 * self-update flag with the host's loading and group-update states. newNameCommitter builds a
 * NameCommitter whose target node and field are looked up only when a commit happens.
 * redisplayAfterCommit shows the node again after a commit to it.
 */
#include "EditorPanel.h"

#include "EditorHost.h"
#include "model/TreeNode.h"
#include "shared/NameCommitter.h"

namespace telmara {

EditorPanel::EditorPanel(EditorHost& host, QWidget* parent) : QWidget(parent), host_(host) {}

bool EditorPanel::storingBlocked() const
{
    return selfUpdate_ || host_.isLoading() || host_.isAbGroupUpdating();
}

NameCommitter* EditorPanel::newNameCommitter(QLineEdit& field, const NameFieldRule& rule,
                                             std::function<QString*()> stored)
{
    return new NameCommitter(
        host_, field, rule,
        [this, stored = std::move(stored)] {
            // Evaluated at commit time, so the target follows whichever node is shown then.
            return NameCommitter::Target{shownNode(), stored()};
        },
        [this] { return storingBlocked(); });
}

void EditorPanel::redisplayAfterCommit(NameCommitter* committer)
{
    connect(committer, &NameCommitter::committed, this, [this](TreeNode* node) {
        // A commit to a node no longer shown leaves the panel alone.
        if (node == shownNode()) UpdateDisplayData(node);
    });
}

}  // namespace telmara
