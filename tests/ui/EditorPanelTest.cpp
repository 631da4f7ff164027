/*
 * Checks that an editor panel reports storing as blocked while it fills its controls inside
 * UpdateDisplayData, and otherwise only while the host is loading or updating its groups.
 * ProbePanel holds a SelfUpdateGuard over selfUpdate_ while filling, records storingBlocked() at
 * that moment, and exposes the same check for use afterwards.
 */
#include <gtest/gtest.h>

#include "FakeEditorHost.h"
#include "ui/editors/EditorPanel.h"

namespace telmara {
namespace {

class ProbePanel : public EditorPanel {
public:
    using EditorPanel::EditorPanel;
    void UpdateDisplayData(TreeNode* node) override
    {
        SelfUpdateGuard guard(selfUpdate_);
        blockedWhileFilling = storingBlocked();
        setShownNode(node);
    }
    bool blocked() const { return storingBlocked(); }
    bool blockedWhileFilling = false;
};

TEST(EditorPanel, StoresNothingWhileFillingLoadingOrRedistributingGroups)
{
    test::FakeEditorHost host;
    ProbePanel panel(host);
    panel.UpdateDisplayData(host.config.fGSMSettings);
    EXPECT_TRUE(panel.blockedWhileFilling);
    EXPECT_FALSE(panel.blocked());
    EXPECT_EQ(panel.shownNode(), host.config.fGSMSettings);
    host.loading = true;
    EXPECT_TRUE(panel.blocked());
    host.loading = false;
    host.groupsUpdating = true;
    EXPECT_TRUE(panel.blocked());
}

}  // namespace
}  // namespace telmara
