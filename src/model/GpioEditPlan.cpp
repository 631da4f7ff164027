/*
 * Stages an edit of the GPIO pin table and applies it in one step, only if every pin that loses
 * its tag may be released. Plan holds a copy of the current pins, removal marks indexed like the
 * current table, and newly appended pins. Rule code reads current entries, edits planned ones, and
 * marks entries for release. finish checks those releases, builds the new table, and assigns it
 * (through the runner when given) only when it differs.
 */
#include "GpioEditPlan.h"

#include <algorithm>

#include "Configuration.h"
#include "PinRelease.h"

namespace telmara::gpioplan {

namespace {

// Pins are compared position by position in finish, so reordering pins alone also counts as a
// change.
bool samePin(const TPinConfig& a, const TPinConfig& b)
{
    // The rules keep or clear actions, never edit them: their count tells them apart.
    return a.selectedConfig == b.selectedConfig && a.modemSocketIx == b.modemSocketIx &&
           a.moduleType == b.moduleType && a.modemPinIx == b.modemPinIx &&
           a.canActAsInput == b.canActAsInput && a.NameAsInput == b.NameAsInput &&
           a.NameAsOutput == b.NameAsOutput && a.Alias == b.Alias &&
           a.StoreOption == b.StoreOption && a.StartValue == b.StartValue && a.Delay == b.Delay &&
           a.Podtyazhka == b.Podtyazhka && a.Actions.size() == b.Actions.size() &&
           a.ImpulseOutput == b.ImpulseOutput && a.DecimalPlaces == b.DecimalPlaces;
}

bool inUse(TGPIOConfigType state)
{
    return state == TGPIOConfigType::gpioInput || state == TGPIOConfigType::gpioOutput;
}

}  // namespace

// next_ starts as a full copy, and removed_ has one mark per current pin, so both share the
// current table's indexes.
Plan::Plan(Configuration& config, TGPIOSettings& gpio)
    : config_(config), gpio_(gpio), next_(gpio.gpio), removed_(gpio.gpio.size(), false)
{
}

std::vector<std::size_t> Plan::pinsOf(std::uint8_t socket) const
{
    std::vector<std::size_t> entries;
    for (std::size_t i = 0; i < gpio_.gpio.size(); ++i)
        if (!removed_[i] && gpio_.gpio[i].modemSocketIx == socket) entries.push_back(i);
    return entries;
}

long Plan::find(std::uint8_t socket, std::uint8_t pinIndex) const
{
    for (std::size_t i : pinsOf(socket))
        if (gpio_.gpio[i].modemPinIx == pinIndex) return static_cast<long>(i);
    return -1;
}

void Plan::remove(std::size_t entry)
{
    // A removed pin always loses its tag, so it always joins the release checks.
    removed_[entry] = true;
    mustRelease(entry);
}

TPinConfig& Plan::append(const TPinConfig& pin)
{
    // The returned reference stays valid only until the next append, because push_back may
    // reallocate.
    added_.push_back(pin);
    return added_.back();
}

GpioEdit Plan::finish(const GpioChangeRunner& run)
{
    // Pins that go, or lose their actions with the change, hold no other released pin: a
    // reference between two of them disappears with them. A pin that keeps its actions keeps
    // its references too, so they still count.
    std::vector<const TPinConfig*> actionsGone;
    for (std::size_t entry : release_)
        if (removed_[entry] || next_[entry].Actions.empty())
            actionsGone.push_back(&gpio_.gpio[entry]);
    for (std::size_t entry : release_) {
        QString refusal;
        // The first refusal ends the edit with its reason, and the table is left unassigned.
        if (!canReleasePin(config_, gpio_.gpio[entry], &refusal, actionsGone))
            return {refusal, false};
    }
    std::vector<TPinConfig> result;
    result.reserve(next_.size() + added_.size());
    for (std::size_t i = 0; i < next_.size(); ++i)
        if (!removed_[i]) result.push_back(std::move(next_[i]));
    for (auto& pin : added_) result.push_back(std::move(pin));
    const bool same = result.size() == gpio_.gpio.size() &&
                      std::equal(result.begin(), result.end(), gpio_.gpio.begin(), samePin);
    // An edit that leaves the table as it was returns an empty result without calling the runner.
    if (same) return {};
    const auto change = [&] { gpio_.gpio = std::move(result); };
    if (run)
        run(change);
    else
        change();
    return {{}, true};
}

bool losesItsTag(const TPinConfig& pin, TGPIOConfigType state, const QString& nameAsInput,
                 const QString& nameAsOutput)
{
    // A pin that is neither input nor output has no tag to lose.
    if (!inUse(pin.selectedConfig)) return false;
    if (pin.selectedConfig != state) return true;
    const QString newName = state == TGPIOConfigType::gpioOutput ? nameAsOutput : nameAsInput;
    // In the same direction, the tag survives only when that direction's new name equals
    // pinCurrentName(pin).
    return newName != pinCurrentName(pin);
}

void shapeControllerPin(TPinConfig& pin, TGPIOConfigType state, const QString& nameAsInput,
                        const QString& nameAsOutput, bool analogue, std::uint8_t moduleType)
{
    pin.selectedConfig = state;
    pin.canActAsInput = true;
    pin.NameAsInput = nameAsInput;
    pin.NameAsOutput = nameAsOutput;
    pin.Podtyazhka = analogue;
    pin.moduleType = moduleType;
}

TPinConfig newControllerPin(std::uint8_t socket, std::uint8_t pinIndex)
{
    TPinConfig pin;
    pin.modemSocketIx = socket;
    pin.modemPinIx = pinIndex;
    pin.moduleType = socket;
    pin.canActAsInput = true;
    pin.StoreOption = TStoreOption::soChanged;
    return pin;
}

}  // namespace telmara::gpioplan
