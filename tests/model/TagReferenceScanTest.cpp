/*
 * Checks findTagReferences, which scans the tree for references to a list of tags and returns, for
 * each tag, the places that refer to it. The first test requires the same result as
 * ChangeTagNameEveryWhere run once per tag, with each tag's name and prefix given as both old and
 * new. It also requires that no text changes. The second test pins the wording and order of the
 * places. A record or node to skip is passed to both.
 */
#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "model/TagReferenceScan.h"
#include "model/TagReferences.h"

using namespace telmara;
using telmara::testing::TreeTest;

namespace {

// Every text of the tree that may hold references, in tree order.
QStringList allTexts(TreeNode& root)
{
    // Collects every reference text of every node, in tree order. The two nulls mean nothing is
    // skipped.
    QStringList texts;
    forEachTreeReferenceTexts(root, nullptr, nullptr,
                              [&](TreeNode&, const NodeReferenceTexts& nodeTexts, const QString&) {
                                  forEachNodeReferenceText(nodeTexts,
                                                           [&](const QString& t) { texts << t; });
                              });
    return texts;
}

// Devices Pump and Tank share a value name; the texts mix contexts, letter cases, brackets
// inside names and references that are cut short.
class TagReferenceScan : public TreeTest {
protected:
    TagReferenceScan()
    {
        pump = device(firstChannel(), "Pump");
        tank = device(firstChannel(), "Насос");
        TreeNode* level = value(pump, "Level");
        TreeNode* odd = value(pump, "a]b");
        TreeNode* tankLevel = value(tank, "Level");
        value(tank, "Уровень");
        TreeNode* count = variable(config.fVariables, "Count");
        TreeNode* night = task("Night");

        // Among these texts are a reference opened by two brackets, one never closed, one with an
        // empty prefix, names that hold a bracket and Cyrillic names in other letter cases.
        message(level, "[level] [PUMP.a]b] [[Pump.Level]");
        message(odd, "[a]b] [Pump.a]b");
        message(tankLevel, "[LEVEL] [насос.уровень] [Level");
        message(count, "[count] [Var.Count] [Pump.level] [pump.LEVEL]");
        message(night, "[Level] [Count] [.Level] [НАСОС.level]");
        TSchedEventAction set;
        set.UseCondition = true;
        set.WhatToCompare = "[уровень]";
        set.CompareWithVal1 = "1";
        set.CompareWithVal2 = "[Pump.Level]";  // an unused second operand
        set.ActionType = TTaskType::tsSetVariable;
        set.TagToSet = "[VAR.count]";
        set.ValueToSet = "[Pump.Flow]";
        actionsOf(tankLevel).append(set);

        // Each entry pairs a name with the prefix that its full reference uses. The empty prefix
        // stands for "[.Level]". The last entry repeats the first.
        tags = {{"Level", "Pump"}, {"a]b", "Pump"},  {"Level", "Насос"}, {"Уровень", "Насос"},
                {"Count", "VAR"},  {"Flow", "Pump"}, {"Level", ""},      {"Level", "Pump"}};
    }

    // The places of each tag as a check of that tag alone finds them.
    std::vector<QStringList> oneTagAtATime(const Record* skipData, const TreeNode* skipNode)
    {
        // Each tag is passed with its own name and prefix as both old and new, and the places
        // ChangeTagNameEveryWhere reports go into places[i].
        std::vector<QStringList> places(tags.size());
        for (std::size_t i = 0; i < tags.size(); ++i)
            ChangeTagNameEveryWhere(config.root(), tags[i].name, tags[i].name, tags[i].prefix,
                                    tags[i].prefix, &places[i], skipData, skipNode);
        return places;
    }

    TreeNode* pump;
    TreeNode* tank;
    std::vector<ScannedTag> tags;
};

TEST_F(TagReferenceScan, FindsWhatOneCheckPerTagFindsWithoutChangingAnyText)
{
    struct Skip {
        const char* what;
        const Record* data;
        const TreeNode* node;
    };
    const Skip skips[] = {
        {"nothing", nullptr, nullptr},
        {"Pump by its record", pump->data(), nullptr},
        {"Насос by its node", nullptr, tank},
    };
    for (const Skip& skip : skips) {
        // Texts are read before and after each scan, so any write would show as a difference.
        SCOPED_TRACE(skip.what);
        const QStringList before = allTexts(config.root());
        const std::vector<QStringList> found =
            findTagReferences(config.root(), tags, skip.data, skip.node);
        EXPECT_EQ(allTexts(config.root()), before);
        EXPECT_EQ(found, oneTagAtATime(skip.data, skip.node));
    }
}

TEST_F(TagReferenceScan, ListsEachReferringNodeOncePerTagInTreeOrder)
{
    const std::vector<QStringList> found = findTagReferences(config.root(), tags, nullptr, nullptr);
    // A place reads as the node's tree path followed by the matched prefix and name in brackets.
    const QString values = "Communication channels->" + firstChannel()->caption();
    // Count's text refers to Pump.Level twice, yet Count is listed once. The unused second operand
    // in Насос's Level action is not listed.
    EXPECT_EQ(found[0], QStringList({values + "->Pump->Values->Level (Pump.Level)",
                                     "Variables->Count (Pump.Level)"}));
    EXPECT_EQ(found[1], QStringList({values + "->Pump->Values->Level (Pump.a]b)",
                                     values + "->Pump->Values->a]b (Pump.a]b)"}));
    EXPECT_EQ(found[7], found[0]);  // a tag listed twice is reported twice
    // Short references count only in their own device; tasks have no device.
    EXPECT_EQ(found[2], QStringList({values + "->Насос->Values->Level (Насос.Level)",
                                     "Scheduled tasks->Night (Насос.Level)"}));
    // Only the literal "[.Level]" in the task's text matches the entry with an empty prefix.
    EXPECT_EQ(found[6], QStringList({"Scheduled tasks->Night (.Level)"}));
}

}  // namespace
