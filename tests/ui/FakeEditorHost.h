#pragma once
// A window-less host for editor panels: a new configuration and flags the test can set.

#include <QWidget>

#include "model/Configuration.h"
#include "ui/editors/EditorHost.h"

namespace telmara::test {

class FakeEditorHost : public EditorHost {
public:
    FakeEditorHost() { config.NewConfiguration(); }

    Configuration& configuration() override { return config; }
    bool isLoading() const override { return loading; }
    bool isAbGroupUpdating() const override { return groupsUpdating; }
    void UpdateAllFormsWithNewGroups() override { ++groupUpdates; }
    void configurationChanged(TreeNode* node) override { changes.push_back(node); }
    void nodeCaptionChanged(TreeNode* node) override { changedCaptions.push_back(node); }
    QWidget* dialogParent() override { return &window; }

    Configuration config;
    bool loading = false;
    bool groupsUpdating = false;
    int groupUpdates = 0;
    std::vector<TreeNode*> changedCaptions;
    std::vector<TreeNode*> changes;  // one entry per committed change
    QWidget window;
};

}  // namespace telmara::test
