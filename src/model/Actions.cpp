/*
 * Implements the deep copy and editing of an owner's action list; each action sits in its own heap
 * block, so references from append and operator[] stay valid while other actions are appended or
 * removed.
 */
#include "Actions.h"

namespace telmara {

SchedEventActions::SchedEventActions(const SchedEventActions& other)
{
    items_.reserve(other.items_.size());
    for (const auto& a : other.items_) append(*a);
}

SchedEventActions& SchedEventActions::operator=(const SchedEventActions& other)
{
    if (this != &other) {
        // Copying first and moving after leaves this list unchanged when copying throws.
        SchedEventActions copy(other);
        items_ = std::move(copy.items_);
    }
    return *this;
}

TSchedEventAction& SchedEventActions::append(const TSchedEventAction& action)
{
    auto copy = std::make_unique<TSchedEventAction>(action);
    // A copy never keeps the panel reference of its source.
    copy->form = nullptr;
    items_.push_back(std::move(copy));
    return *items_.back();
}

TSchedEventAction& SchedEventActions::append()
{
    items_.push_back(std::make_unique<TSchedEventAction>());
    return *items_.back();
}

void SchedEventActions::removeAt(int i)
{
    if (i >= 0 && i < size()) items_.erase(items_.begin() + i);
}

}  // namespace telmara
