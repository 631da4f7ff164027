/*
 * Stands in for the main window behind an editor panel. Each host call a panel makes is either
 * answered from a public field the test sets beforehand or appended to a public list the test
 * inspects afterwards. Calls that take a callback run it at once, so a test sees its effects as
 * soon as the panel's call returns. The configuration is built new in the constructor, before any
 * panel can use it.
 */
#pragma once
// A window-less host for editor panels: a new configuration and flags the test can set.

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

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
    void changeTreeStructure(TreeNode& root, const std::function<void()>& change) override
    {
        // The root is recorded before `change` runs, so the entry exists even if the change
        // throws.
        structureChanges.push_back(&root);
        change();
    }
    bool changeModemModel(TModemModel model) override
    {
        modelChangeRequests.push_back(model);
        return onModelChange ? onModelChange(model) : false;
    }
    bool modemAvailable() const override { return modemIsAvailable; }
    // The search is recorded whether or not it answers; `chosen` is called only when both it and
    // networkChosen are set, so with networkChosen empty the panel never hears back.
    void startNetworkSearch(const QByteArray& pin, const QString& selectedOperator,
                            std::function<void(const QString&)> chosen) override
    {
        networkSearches.push_back({pin, selectedOperator});
        if (chosen && networkChosen) chosen(*networkChosen);
    }

    Configuration config;
    bool loading = false;
    bool groupsUpdating = false;
    int groupUpdates = 0;
    std::vector<TreeNode*> changedCaptions;
    std::vector<TreeNode*> changes;  // one entry per committed change
    std::vector<TreeNode*> structureChanges;
    std::vector<TModemModel> modelChangeRequests;
    std::function<bool(TModemModel)> onModelChange;  // unset: every change is refused
    bool modemIsAvailable = false;
    struct NetworkSearch {
        QByteArray pin;
        QString selectedOperator;
    };
    std::vector<NetworkSearch> networkSearches;
    std::optional<QString> networkChosen;  // what the user picks when a search runs
    // Parent for the panels' dialogs; the host itself never shows it.
    QWidget window;
};

}  // namespace telmara::test
