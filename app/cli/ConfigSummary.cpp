/*
 * Counts a configuration's nodes by type in one walk of its tree, and adds its subscribers and
 * user groups, for `info`.
 */
#include "ConfigSummary.h"

#include "model/Configuration.h"
#include "model/ModelNames.h"

namespace telmara {

ConfigSummary summarize(const Configuration& config)
{
    ConfigSummary s;
    s.model = modelName(config.modemModel());
    // Starts at the root's first child and follows tree order, so the root itself is not counted
    // and each descendant is visited once; types not listed below are ignored.
    for (const TreeNode* n = config.root().firstChild(); n; n = n->nextInTreeOrder()) {
        switch (n->type()) {
            case TNodeType::ntCommChannel:
                ++s.channels;
                break;
            case TNodeType::ntDevice:
                ++s.devices;
                break;
            case TNodeType::ntValue:
                ++s.values;
                break;
            case TNodeType::ntCommand:
                ++s.commands;
                break;
            case TNodeType::ntVariable:
                ++s.variables;
                break;
            case TNodeType::ntTask:
                ++s.tasks;
                break;
            default:
                break;
        }
    }
    s.subscribers = static_cast<int>(config.recipients().subscribers().size());
    for (const auto& group : config.recipients().groups())
        if (!Recipients::isBuiltInGroup(group.GroupID)) ++s.groups;
    return s;
}

}  // namespace telmara
