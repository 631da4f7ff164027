#pragma once
// Editing rules of the inputs/outputs page: which pins each choice makes, and which pins must
// first be free of references. Each rule checks every pin it would take away, rename or turn
// around before it changes anything, so a refused choice leaves the record as it was.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "Enums.h"
#include "GpioRecords.h"

namespace telmara {

class Configuration;

// What a pin or socket is used as. The drop-downs carry these as item data.
enum class GpioKind { NotUsed = 0, DI = 1, AI = 2, DO = 3, AO = 4, OneWire = 5 };

struct GpioEdit {
    QString refusal;       // the first refused pin's message; empty when applied
    bool changed = false;  // true when the pins were replaced
    bool refused() const { return !refusal.isEmpty(); }
};

// Runs the replacement of the pins. The window wraps it with the rebuild of the pin nodes,
// which point into the pin list, in its tree guard; headless callers run it directly.
using GpioChangeRunner = std::function<void(const std::function<void()>& change)>;

// ---- KA50-ZEL and PX2-ZEL: one row of radio buttons per pin entry.

// The state the checked button of row `entry` stands for.
struct PinStateChoice {
    std::size_t entry;
    TGPIOConfigType state;
};
// Sets each chosen state that differs from the pin's and clears that pin's actions.
GpioEdit setPinStates(Configuration& config, std::span<const PinStateChoice> choices,
                      const GpioChangeRunner& run = {});

// How one row shows its pin.
struct PinRow {
    std::size_t entry;
    int pinNumber;
    QString name;              // the name label's text
    TGPIOConfigType state;     // the stored state; a button is checked only when one matches
    TGPIOConfigType useState;  // PX2-ZEL: what "Use" means for this pin
};
// The rows of the KA50-ZEL (up to seven) or PX2-ZEL (up to twelve) page, in entry order.
std::vector<PinRow> pinRows(const TGPIOSettings& gpio, TModemModel model);
constexpr int kKa50Rows = 7;
constexpr int kPx2Rows = 12;

// ---- GH-R-ZEL controller.

constexpr std::uint8_t kOnboardSocket = 0;
constexpr std::uint8_t kGpsSocket = 3;

// One drop-down of the built-in "onboard" socket.
struct OnboardPin {
    std::uint8_t index;
    const char* label;
    const char* name;                 // tag name; pins 0 to 3 use it for both directions
    std::span<const GpioKind> kinds;  // the items after "Not used"
    const char* description;          // empty for pins 0 to 3
};
std::span<const OnboardPin> onboardPins();
const OnboardPin* findOnboardPin(std::uint8_t index);

GpioEdit setOnboardPin(Configuration& config, std::uint8_t index, GpioKind kind,
                       const GpioChangeRunner& run = {});
// Socket 1 ("w1") or 2 ("w2"): NotUsed, DI, DO, or OneWire with `sensors` (1..255) pins.
GpioEdit setWireSocket(Configuration& config, std::uint8_t socket, GpioKind kind, int sensors,
                       const GpioChangeRunner& run = {});
GpioEdit setGps(Configuration& config, bool use, const GpioChangeRunner& run = {});

// One module slot: "mod1", "mod2" offer the "mod" modules, "ext1" to "ext8" the "ext" ones.
struct ModuleSlot {
    std::uint8_t socket;
    const char* name;
    const char* modType;
};
std::span<const ModuleSlot> moduleSlots();
constexpr int kModulePinChoices = 8;  // pin drop-downs of a slot (for mixed modules)

// `moduleId` 0 empties the slot. `pinOutputs` decides each pin's direction for a module with
// both inputs and outputs (missing entries: input); other modules have one direction.
GpioEdit setModuleSlot(Configuration& config, std::uint8_t socket, std::uint8_t moduleId,
                       const std::vector<bool>& pinOutputs = {}, const GpioChangeRunner& run = {});

// What the controller page shows for the stored pins.
struct ControllerDisplay {
    struct Slot {
        std::uint8_t moduleId = 0;  // 0: "Not used"
        bool showPins = false;      // a module with both directions
        std::array<bool, kModulePinChoices> pinOutputs{};
    };
    // Indexed by the onboard pin index; nullopt shows no item (a stored kind without one).
    std::array<std::optional<GpioKind>, 30> onboard;
    std::array<GpioKind, 2> wire{GpioKind::NotUsed, GpioKind::NotUsed};
    std::array<int, 2> sensors{1, 1};
    bool gps = false;
    std::vector<std::pair<std::uint8_t, Slot>> slots;  // socket, slot; one per module slot
};
ControllerDisplay controllerDisplay(const TGPIOSettings& gpio);

// ---- Ask group.

// The group the drop-down shows: the stored one, or the empty group 0 when it is gone.
int shownGpioAskGroup(const Configuration& config, const TGPIOSettings& gpio);

}  // namespace telmara
