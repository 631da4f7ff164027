/*
 * Gives each test a fresh Configuration whose unique-id registry is seeded with 7, so drawn ids
 * repeat from run to run. Helpers create channels, devices, tags, groups and tasks through the
 * configuration's add functions, then set the record name and caption so that tests can address
 * nodes by name. actionsOf and message attach actions to whichever record a node carries; the
 * delete tests place their references in these actions.
 */
#pragma once
// Building blocks for the tree-command tests: a configuration whose devices, values and
// variables are made by the add commands themselves and then renamed by hand.

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"

namespace telmara::testing {

class TreeTest : public ::testing::Test {
protected:
    TreeTest() { config.uniqueIds().seed(7); }

    // The delete tests treat this as the configuration's only channel until they add another.
    TreeNode* firstChannel() const { return config.fCommChannels->firstChild(); }

    // Only the record's protocol changes; the caption stays as addChannel set it.
    TreeNode* channel(TProtocol protocol)
    {
        TreeNode* node = telmara::addChannel(config);
        node->dataAs<TCommChannelRec>()->protocol = protocol;
        return node;
    }

    static void setProtocol(TreeNode* channel, TProtocol protocol)
    {
        channel->dataAs<TCommChannelRec>()->protocol = protocol;
    }

    TreeNode* device(TreeNode* channel, const QString& name)
    {
        TreeNode* node = telmara::addDevice(config, channel);
        EXPECT_NE(node, nullptr);
        // Name and caption are both set so that record and tree agree.
        node->dataAs<TBasicDevice>()->Name = name;
        node->setCaption(name);
        return node;
    }

    // A device's first child is its values folder and its last its commands folder; the sort tests
    // expect them captioned "Values" and "Commands".
    static TreeNode* valuesOf(const TreeNode* device) { return device->firstChild(); }
    static TreeNode* commandsOf(const TreeNode* device) { return device->lastChild(); }

    // Nodes made by the add commands, then given the wanted name.
    TreeNode* value(const TreeNode* at, const QString& name)
    {
        return named(mainTreeAddValue(config, at, nullptr, name), name);
    }
    TreeNode* command(const TreeNode* at, const QString& name)
    {
        return named(mainTreeAddCmd(config, at, nullptr, name), name);
    }
    TreeNode* variable(const TreeNode* at, const QString& name)
    {
        return named(mainTreeAddVariable(config, at), name);
    }
    TreeNode* valuesGroup(const TreeNode* at, const QString& name)
    {
        // The add command takes the group name itself, so no renaming follows.
        return mainTreeAddValGroup(config, at, nullptr, name);
    }
    TreeNode* variablesGroup(const TreeNode* at, const QString& name)
    {
        TreeNode* node = mainTreeAddVarGroup(config, at);
        node->dataAs<TVariableGroup>()->Name = name;
        node->setCaption(name);
        return node;
    }
    TreeNode* task(const QString& name)
    {
        TreeNode* node = telmara::addTask(config);
        node->dataAs<TTask>()->TaskName = name;
        node->setCaption(name);
        return node;
    }

    // Record types are tried in turn; the reference lets callers append to or clear the node's own
    // action list, and any other node throws logic_error.
    static SchedEventActions& actionsOf(const TreeNode* node)
    {
        if (auto* v = node->dataAs<TValueRec>()) return v->Actions;
        if (auto* v = node->dataAs<TSNMPValue>()) return v->Actions;
        if (auto* v = node->dataAs<TVariableRec>()) return v->Actions;
        if (auto* t = node->dataAs<TTask>()) return t->Actions;
        throw std::logic_error("node without actions");
    }

    // Adds a "send message" action with `text`.
    static void message(const TreeNode* node, const QString& text)
    {
        // A send-message action whose AlarmText carries any bracketed references.
        TSchedEventAction a;
        a.ActionType = TTaskType::tsSendMessageToGroup;
        a.AlarmText = text;
        actionsOf(node).append(a);
    }

    // Assumes the node already has at least one action.
    static QString firstText(const TreeNode* node) { return actionsOf(node)[0].AlarmText; }

    static QStringList captionsOf(const TreeNode* node)
    {
        QStringList captions;
        for (const auto& c : node->children()) captions << c->caption();
        return captions;
    }

    Configuration config;

private:
    static TreeNode* named(TreeNode* node, const QString& name)
    {
        // A null node is recorded as a failure and passed through untouched.
        EXPECT_NE(node, nullptr);
        if (!node) return nullptr;
        // Sets the Name on whichever of the two record kinds the node carries.
        if (auto* tag = node->dataAs<TDeviceTag>()) tag->Name = name;
        if (auto* var = node->dataAs<TVariableRec>()) var->Name = name;
        node->setCaption(name);
        return node;
    }
};

}  // namespace telmara::testing
