/*
 * Carries out the row-based pin editing of the KA50-ZEL and PX2-ZEL pages, builds the rows those
 * pages show, and picks the ask group the drop-down shows. setPinStates writes each accepted
 * choice into a gpioplan::Plan, marks the pin for the release check, and lets Plan::finish check
 * every marked pin before any pin is replaced. pinRows and shownGpioAskGroup only read the
 * settings.
 */
#include "GpioEditRules.h"

#include "Configuration.h"
#include "GpioEditPlan.h"
#include "Recipients.h"

namespace telmara {

GpioEdit setPinStates(Configuration& config, std::span<const PinStateChoice> choices,
                      const GpioChangeRunner& run)
{
    TGPIOSettings* gpio = config.gpioSettings();
    // With no GPIO settings the result is an empty GpioEdit: not refused and not changed.
    if (!gpio) return {};
    gpioplan::Plan plan(config, *gpio);
    for (const PinStateChoice& choice : choices) {
        // Out-of-range entries and states other than not used, input or output are skipped without
        // a refusal.
        if (choice.entry >= plan.size()) continue;
        if (choice.state != TGPIOConfigType::gpioNotUse &&
            choice.state != TGPIOConfigType::gpioInput &&
            choice.state != TGPIOConfigType::gpioOutput)
            continue;
        // A choice equal to the stored state needs no release check and keeps the pin's actions.
        if (plan.current(choice.entry).selectedConfig == choice.state) continue;
        // A pin's actions belong to its direction: they go with it.
        plan.mustRelease(choice.entry);
        TPinConfig& pin = plan.planned(choice.entry);
        pin.selectedConfig = choice.state;
        pin.Actions = SchedEventActions();
    }
    return plan.finish(run);
}

std::vector<PinRow> pinRows(const TGPIOSettings& gpio, TModemModel model)
{
    const bool px2 = model == TModemModel::TModem_PX2_ZEL;
    const std::size_t rows = static_cast<std::size_t>(px2 ? kPx2Rows : kKa50Rows);
    std::vector<PinRow> result;
    // Rows stop at the model's count: a KA50-ZEL document with ten pins shows seven rows.
    for (std::size_t i = 0; i < gpio.gpio.size() && i < rows; ++i) {
        const TPinConfig& pin = gpio.gpio[i];
        PinRow row{i,
                   pin.modemPinIx,
                   {},
                   pin.selectedConfig,
                   pin.canActAsInput ? TGPIOConfigType::gpioInput : TGPIOConfigType::gpioOutput};
        // PX2-ZEL names a row by what the pin can be, whatever its state; KA50-ZEL names it by the
        // stored state, so a pin that is not used gets an empty name.
        if (px2)
            row.name = pin.canActAsInput ? pin.NameAsInput : pin.NameAsOutput;
        else if (pin.selectedConfig == TGPIOConfigType::gpioOutput)
            row.name = pin.NameAsOutput;
        else if (pin.selectedConfig == TGPIOConfigType::gpioInput)
            row.name = pin.NameAsInput;
        result.push_back(row);
    }
    return result;
}

int shownGpioAskGroup(const Configuration& config, const TGPIOSettings& gpio)
{
    return config.recipients().groupById(gpio.askGroup) ? gpio.askGroup : kEmptyGroupId;
}

}  // namespace telmara
