#pragma once
// Event actions of tags, pins and tasks. An owner holds its actions by pointer so that an
// editor panel can keep a pointer to the action it edits while the list changes.

#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "EnumSet.h"
#include "Enums.h"

namespace telmara {

using TParseStringOptions = EnumSet<TParseStringOption>;
using TSendByOptions = EnumSet<TSendByOption>;
using TExtraConditionOptions = EnumSet<TExtraConditionOption>;

struct TSchedEventAction {
    bool UseCondition = false;
    QString WhatToCompare;
    std::uint8_t Comparation = 0;
    QString CompareWithVal1;
    QString CompareWithVal2;
    std::uint8_t SecondCondition = 0;  // 0 none, 1 AND, 2 OR
    QString WhatToCompare2;
    std::uint8_t Comparation2 = 0;
    QString CompareWithVal3;
    QString CompareWithVal4;
    std::uint16_t DelayCondition = 0;
    TTaskType ActionType = TTaskType::tsUnknown;
    QString AlarmText;
    bool SendImmediately = false;
    std::int32_t AlarmGroup = 0;
    QString TagToSet;
    QString OutputToSet;
    QString ValueToSet;
    QString CommandName;
    TExtraConditionOptions ExtraConditionOptions;
    QString StringTagToParse;
    QString SubStringToSeek;
    TParseStringOptions ParseStringOptions;
    std::uint8_t ChosenSubStringNr = 0;
    QString NumVariableToSet;
    TSendByOptions sendByOption;
    TMessageReceivers msgReceivers = TMessageReceivers::mrAbgroup;
    // Run-time only: the editor panel that currently edits this action. Never stored and
    // never copied.
    void* form = nullptr;  // not owned
};

// An owner's actions are counted in one byte in the modem's settings document.
constexpr int kMaxActionsPerOwner = 255;

// Operator indexes above this one take a second operand.
constexpr std::uint8_t kLastSingleOperandComparation = 5;

// The action list of one owner. Copies are deep and clear every action's panel reference.
class SchedEventActions {
public:
    SchedEventActions() = default;
    SchedEventActions(const SchedEventActions& other);
    SchedEventActions& operator=(const SchedEventActions& other);
    SchedEventActions(SchedEventActions&&) noexcept = default;
    SchedEventActions& operator=(SchedEventActions&&) noexcept = default;
    ~SchedEventActions() = default;

    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    TSchedEventAction& operator[](int i) { return *items_.at(static_cast<std::size_t>(i)); }
    const TSchedEventAction& operator[](int i) const
    {
        return *items_.at(static_cast<std::size_t>(i));
    }
    // A copy of `action`, or a new action with its defaults.
    TSchedEventAction& append(const TSchedEventAction& action);
    TSchedEventAction& append();
    void reserve(int count) { items_.reserve(static_cast<std::size_t>(std::max(count, 0))); }
    void removeAt(int i);
    void clear() { items_.clear(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<TSchedEventAction>> items_;
};

}  // namespace telmara
