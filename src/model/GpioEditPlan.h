#pragma once
// The shared mechanics of the inputs/outputs editing rules: a rule writes the pins it wants
// into a plan, naming each existing pin that must be free of references first; the plan then
// checks them all and only then replaces the pins, or changes nothing.

#include <vector>

#include "GpioEditRules.h"

namespace telmara::gpioplan {

class Plan {
public:
    Plan(Configuration& config, TGPIOSettings& gpio);

    std::size_t size() const { return next_.size(); }
    // The pin as it stands now, and its planned copy (same entry index).
    const TPinConfig& current(std::size_t entry) const { return gpio_.gpio[entry]; }
    TPinConfig& planned(std::size_t entry) { return next_[entry]; }

    // Entries of the pins on `socket`, in entry order.
    std::vector<std::size_t> pinsOf(std::uint8_t socket) const;
    // The first entry on `socket` with pin index `pinIndex`, or -1.
    long find(std::uint8_t socket, std::uint8_t pinIndex) const;

    // The pin must pass the release check before anything changes.
    void mustRelease(std::size_t entry) { release_.push_back(entry); }
    // Drops the pin; it must pass the release check.
    void remove(std::size_t entry);
    TPinConfig& append(const TPinConfig& pin);

    // Runs every release check, then replaces the pins when they differ.
    GpioEdit finish(const GpioChangeRunner& run);

private:
    Configuration& config_;
    TGPIOSettings& gpio_;
    std::vector<TPinConfig> next_;
    std::vector<bool> removed_;
    std::vector<TPinConfig> added_;
    std::vector<std::size_t> release_;
};

// True when an existing pin in use would lose its tag: its direction changes or the tag name
// of its new direction differs from its current one.
bool losesItsTag(const TPinConfig& pin, TGPIOConfigType state, const QString& nameAsInput,
                 const QString& nameAsOutput);

// A controller pin as a rule makes it; the store option and actions stay the pin's own.
void shapeControllerPin(TPinConfig& pin, TGPIOConfigType state, const QString& nameAsInput,
                        const QString& nameAsOutput, bool analogue, std::uint8_t moduleType);
TPinConfig newControllerPin(std::uint8_t socket, std::uint8_t pinIndex);

}  // namespace telmara::gpioplan
