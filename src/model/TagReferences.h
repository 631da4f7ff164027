#pragma once
// References to tags inside action texts ("[name]" in the tag's own context, "[prefix.name]"
// elsewhere) and their rewriting when a tag, device, task or string is renamed.

#include <QString>
#include <QStringList>
#include <functional>

#include "Actions.h"

namespace telmara {

class TreeNode;
struct Record;

struct TreplaceTagContext {
    QString defaultUCDevName;           // upper-cased context of the actions in work
    QString singleConfiguredUCdevName;  // always empty
    QString oldUppercasedDeviceName;
    QString oldUppercasedShortTagName;
    QString oldUppercasedFullTagName;
    int oldShortTagNameLen = 0;
    int oldFullTagNameLen = 0;
    QString newDeviceName;
    QString newShortTagName;
    QString newFullTagName;
    QStringList changedData;  // unused by the rename itself
};

void InitReplaceContext(TreplaceTagContext& ctx, const QString& oldName, const QString& newName,
                        const QString& oldPrefix, const QString& newPrefix,
                        const QString& defaultPrefix);

// Rewrites the references of one text; returns the number of replacements.
int ReplaceInText(QString& text, const TreplaceTagContext& ctx);

// Calls `fn` with every text field of `a` whose references are counted: the condition
// operands in use and the texts of the action's own type. The task named by "Execute task"
// is a whole field and is not among them.
template <typename Action, typename Fn>
void forEachReferenceText(Action& a, Fn&& fn)
{
    const auto usesSecondOperand = [](std::uint8_t c) { return c > kLastSingleOperandComparation; };
    if (a.UseCondition) {
        fn(a.WhatToCompare);
        fn(a.CompareWithVal1);
        if (usesSecondOperand(a.Comparation)) fn(a.CompareWithVal2);
        if (a.SecondCondition != 0) {
            fn(a.WhatToCompare2);
            fn(a.CompareWithVal3);
            if (usesSecondOperand(a.Comparation2)) fn(a.CompareWithVal4);
        }
    }
    switch (a.ActionType) {
        case TTaskType::tsSendMessageToGroup:
            fn(a.AlarmText);
            break;
        case TTaskType::tsSetVariable:
        case TTaskType::tsSetString:
            fn(a.TagToSet);
            fn(a.ValueToSet);
            break;
        case TTaskType::tsSetOutput:
            fn(a.OutputToSet);
            fn(a.ValueToSet);
            break;
        case TTaskType::tsExecCommand:
            fn(a.CommandName);
            break;
        case TTaskType::tsParseString:
            fn(a.StringTagToParse);
            fn(a.NumVariableToSet);
            break;
        case TTaskType::tsSendUSSD:
            fn(a.ValueToSet);
            break;
        default:
            break;
    }
}

// The texts of one node that may refer to tags. Null members are texts the node has not.
struct NodeReferenceTexts {
    SchedEventActions* actions = nullptr;  // its event actions
    QString* formula = nullptr;            // a variable's recalculating formula
    QStringList* trapTags = nullptr;       // the tags an SNMP trap sends, one reference each
    QStringList* setValues = nullptr;      // the values an SNMP set command writes
};

// Calls `fn` with every text of `texts` whose references are counted: those of each action
// (forEachReferenceText), then the formula, the trap's tags and the set command's values.
template <typename Fn>
void forEachNodeReferenceText(const NodeReferenceTexts& texts, Fn&& fn)
{
    if (texts.actions)
        for (auto& a : *texts.actions) forEachReferenceText(*a, fn);
    if (texts.formula) fn(*texts.formula);
    for (QStringList* list : {texts.trapTags, texts.setValues})
        if (list)
            for (QString& entry : *list) fn(entry);
}

// Visits, in tree order, every node below `treeRoot` that carries texts with references,
// with the upper-cased context its short references ("[name]") resolve in: the device, the
// pin's socket, VAR, SYS, or empty in tasks. A formula resolves in its variable's context, a
// trap's tags and a set command's values in their device's. Nodes whose record is
// `skipNodeWithData`, and `skipNode`, are skipped with their subtrees.
using TreeReferenceTextsVisitor =
    std::function<void(TreeNode& node, const NodeReferenceTexts& texts, const QString& contextUC)>;
void forEachTreeReferenceTexts(TreeNode& treeRoot, const Record* skipNodeWithData,
                               const TreeNode* skipNode, const TreeReferenceTextsVisitor& visit);

// Rewrites the references in every text field of the actions; returns the number of
// replacements (a whole-field task reference of "Execute task" is rewritten uncounted).
int ReplaceInActions(SchedEventActions& actions, const TreplaceTagContext& ctx);

// Rewrites the references in every text of a node (its actions as ReplaceInActions does);
// returns the number of replacements.
int ReplaceInNodeTexts(const NodeReferenceTexts& texts, const TreplaceTagContext& ctx);

// Deep-copies `source` into `target` (panel references cleared) and rewrites the copy.
void CopyActions(const SchedEventActions& source, SchedEventActions& target,
                 const TreplaceTagContext& ctx);

// Rewrites every reference to the old tag or prefix in all texts of the tree below
// `treeRoot` that hold references (actions, formulas, trap tags, set values). With equal old
// and new names it changes nothing and only lists, in `changedPlaces`, the nodes whose texts
// refer to the tag. Nodes whose record is
// `skipNodeWithData`, and `skipNode`, are skipped with their subtrees (pin nodes share one
// record, so a pin is skipped by its node).
void ChangeTagNameEveryWhere(TreeNode& treeRoot, const QString& foldShortTagName,
                             const QString& fnewShortTagName, const QString& foldDeviceName,
                             const QString& fnewDeviceName, QStringList* changedPlaces,
                             const Record* skipNodeWithData = nullptr,
                             const TreeNode* skipNode = nullptr);

}  // namespace telmara
