// The controller's sockets: the built-in "onboard", "w1", "w2" and "gps" sockets and the
// extension-module slots.

#include <QCoreApplication>
#include <algorithm>

#include "Configuration.h"
#include "GpioEditPlan.h"
#include "GpioEditRules.h"
#include "PinLayouts.h"

namespace telmara {

namespace {

using K = GpioKind;
using gpioplan::losesItsTag;
using gpioplan::newControllerPin;
using gpioplan::Plan;
using gpioplan::shapeControllerPin;

// These are the kind lists of the onboard rows. The four general pins accept DI, AI or DO, and
// each special pin accepts exactly one kind. setOnboardPin relies on this and treats a row with
// more than one kind as general.
constexpr K kAnyKind[] = {K::DI, K::AI, K::DO};
constexpr K kAI[] = {K::AI};
constexpr K kDI[] = {K::DI};
constexpr K kDO[] = {K::DO};
constexpr K kAO[] = {K::AO};

// The descriptions are user-visible texts; QT_TRANSLATE_NOOP lets the page translate them.
const OnboardPin kOnboard[] = {
    {0, "A1", "A1", kAnyKind, ""},
    {1, "A2", "A2", kAnyKind, ""},
    {2, "A3", "A3", kAnyKind, ""},
    {3, "A4", "A4", kAnyKind, ""},
    {20, "InputVin", "InputVin", kAI,
     QT_TRANSLATE_NOOP("TfrmGPIOSettings", "- Analog input: Supply voltage value")},
    {21, "Input5Vout", "Input5VOut", kAI,
     QT_TRANSLATE_NOOP("TfrmGPIOSettings", "- Analog input: Output voltage value \"+5 V\"")},
    {22, "Output5V", "Output5V", kDO,
     QT_TRANSLATE_NOOP("TfrmGPIOSettings",
                       "- Discrete output \"+5 V\": 1 - Switch the output on / 0 - Switch the "
                       "output off")},
    {23, "OutputVout", "OutputVOut", kDO,
     QT_TRANSLATE_NOOP("TfrmGPIOSettings",
                       "- Discrete output: 1 - supply voltage to \"V out\" / 0 - remove")},
    {24, "InputVoutOK", "InputVoutOK", kDI,
     QT_TRANSLATE_NOOP("TfrmGPIOSettings",
                       "- Digital input, Output \"V out\" status: 1 - output \"V out\" OK / 0 - "
                       "not OK")},
    {25, "OutputBuzzOn", "OutputBuzzOn", kDO,
     QT_TRANSLATE_NOOP("TfrmGPIOSettings",
                       "- Discrete output: 1 - switch on the buzzer / 0 - switch off the "
                       "buzzer")},
    {26, "OutputBuzzHz", "OutputBuzzHz", kAO,
     QT_TRANSLATE_NOOP("TfrmGPIOSettings",
                       "- Analog Output: Set the sound frequency of the buzzer")},
    {27, "OutputBuzzVol", "OutputBuzzVol", kAO,
     QT_TRANSLATE_NOOP("TfrmGPIOSettings", "- Analog Output: Set the volume of the buzzer")},
    {28, "InputTempBoard", "InputTempBoard", kAI,
     QT_TRANSLATE_NOOP("TfrmGPIOSettings", "- Analog input: Temperature value on the board")},
    {29, "InputTempCPU", "InputTempCPU", kAI,
     QT_TRANSLATE_NOOP("TfrmGPIOSettings", "- Analog input: CPU temperature value")},
};

// Each slot's socket is paired with the module type text it accepts. setModuleSlot refuses a
// module whose modType differs from the slot's.
constexpr ModuleSlot kSlots[] = {
    {4, "mod1", "mod"},  {5, "mod2", "mod"},  {10, "ext1", "ext"}, {11, "ext2", "ext"},
    {12, "ext3", "ext"}, {13, "ext4", "ext"}, {14, "ext5", "ext"}, {15, "ext6", "ext"},
    {16, "ext7", "ext"}, {17, "ext8", "ext"},
};

// The GPS values are listed in pin-index order: setGps gives pin i the name kGpsNames[i].
const char* const kGpsNames[] = {"Lon", "Lat", "Alt", "Speed", "Course"};

// Sockets 1 and 2 are the wire sockets. controllerDisplay indexes its two-element wire arrays by
// socket minus kFirstWireSocket.
constexpr std::uint8_t kFirstWireSocket = 1;
constexpr std::uint8_t kLastWireSocket = 2;

bool isOutput(K kind)
{
    return kind == K::DO || kind == K::AO;
}
bool isAnalogue(K kind)
{
    // One-wire sensors count as analogue, so their pins get Podtyazhka set. controllerDisplay
    // reads that back as AI, and on a wire socket it then shows OneWire.
    return kind == K::AI || kind == K::AO || kind == K::OneWire;
}
TGPIOConfigType stateOf(bool output)
{
    return output ? TGPIOConfigType::gpioOutput : TGPIOConfigType::gpioInput;
}

// Makes pin `index` of `socket` what the rule wants: the existing pin must first be free of
// references when it would lose its tag, a missing one is appended.
TPinConfig& placePin(Plan& plan, std::uint8_t socket, std::uint8_t index, TGPIOConfigType state,
                     const QString& in, const QString& out, bool analogue, std::uint8_t moduleType)
{
    // Only pins not yet marked removed are searched. A pin dropped earlier in the same plan is
    // therefore recreated as a new entry rather than reused.
    const long found = plan.find(socket, index);
    TPinConfig* pin = nullptr;
    if (found < 0) {
        pin = &plan.append(newControllerPin(socket, index));
    } else {
        const auto entry = static_cast<std::size_t>(found);
        // A pin that keeps its direction and its name for that direction keeps its tag, so it
        // needs no release check. Any other in-use pin must pass that check in finish.
        if (losesItsTag(plan.current(entry), state, in, out)) plan.mustRelease(entry);
        // The edit goes to the planned copy; the configuration itself changes only in finish.
        pin = &plan.planned(entry);
    }
    shapeControllerPin(*pin, state, in, out, analogue, moduleType);
    return *pin;
}

// Removes the pins of `socket` that `drop` picks, and every second pin with the same index.
template <typename Drop>
void removePins(Plan& plan, std::uint8_t socket, Drop drop)
{
    // The 256 flags cover every possible uint8_t index. Entries are visited in table order, so the
    // first pin with an index survives unless drop picks it, and every later pin with that index
    // is removed. For example, indexes 0, 3, 0 with nothing picked lose the second 0.
    std::vector<bool> seen(256, false);
    for (std::size_t entry : plan.pinsOf(socket)) {
        const std::uint8_t index = plan.current(entry).modemPinIx;
        if (drop(index) || seen[index]) plan.remove(entry);
        seen[index] = true;
    }
}

bool offers(const OnboardPin& row, K kind)
{
    return std::find(row.kinds.begin(), row.kinds.end(), kind) != row.kinds.end();
}

}  // namespace

std::span<const OnboardPin> onboardPins()
{
    return kOnboard;
}

const OnboardPin* findOnboardPin(std::uint8_t index)
{
    for (const auto& row : kOnboard)
        if (row.index == index) return &row;
    return nullptr;
}

std::span<const ModuleSlot> moduleSlots()
{
    return kSlots;
}

GpioEdit setOnboardPin(Configuration& config, std::uint8_t index, GpioKind kind,
                       const GpioChangeRunner& run)
{
    TGPIOSettings* gpio = config.gpioSettings();
    const OnboardPin* row = findOnboardPin(index);
    // An unknown index, missing GPIO settings, or a kind the row does not offer changes nothing
    // and returns an empty GpioEdit.
    if (!gpio || !row || (kind != K::NotUsed && !offers(*row, kind))) return {};
    Plan plan(config, *gpio);
    if (kind == K::NotUsed) {
        removePins(plan, kOnboardSocket, [index](std::uint8_t i) { return i == index; });
        return plan.finish(run);
    }
    const bool output = isOutput(kind);
    const QString name = QString::fromLatin1(row->name);
    // The four general pins carry their name in both directions, the special ones only in
    // their own.
    const bool general = row->kinds.size() > 1;
    // For example, A1 set as DI gets "A1" as both names, while InputVin (AI only) gets "InputVin"
    // as its input name and an empty output name.
    const QString in = general || !output ? name : QString();
    const QString out = general || output ? name : QString();
    TPinConfig& pin = placePin(plan, kOnboardSocket, index, stateOf(output), in, out,
                               isAnalogue(kind), kOnboardSocket);
    // These are the Output5V and OutputVout rows, both output-only; they are given StartValue 1.
    if (index == 22 || index == 23) pin.StartValue = 1;
    return plan.finish(run);
}

GpioEdit setWireSocket(Configuration& config, std::uint8_t socket, GpioKind kind, int sensors,
                       const GpioChangeRunner& run)
{
    TGPIOSettings* gpio = config.gpioSettings();
    // Any socket number other than 1 or 2 returns an empty result without building a plan.
    if (!gpio || socket < kFirstWireSocket || socket > kLastWireSocket) return {};
    Plan plan(config, *gpio);
    switch (kind) {
        case K::NotUsed:
            removePins(plan, socket, [](std::uint8_t) { return true; });
            break;
        case K::DI:
        case K::DO: {
            // A discrete wire socket uses only pin 0, named DI or DO by direction, so every other
            // pin of the socket is removed.
            removePins(plan, socket, [](std::uint8_t i) { return i != 0; });
            placePin(plan, socket, 0, stateOf(kind == K::DO), QStringLiteral("DI"),
                     QStringLiteral("DO"), false, socket);
            break;
        }
        case K::OneWire: {
            // The sensor count is forced into the range 1 to 255 so every index fits a uint8_t.
            // For example, 0 sensors gives the single pin Temp1, and pins with index n or higher
            // are removed.
            const int n = std::clamp(sensors, 1, 255);
            removePins(plan, socket, [n](std::uint8_t i) { return i >= n; });
            for (int i = 0; i < n; ++i) {
                const QString name = QStringLiteral("Temp%1").arg(i + 1);
                placePin(plan, socket, static_cast<std::uint8_t>(i), TGPIOConfigType::gpioInput,
                         name, name, true, socket);
            }
            break;
        }
        // AI, AO and the other kinds have no meaning on a wire socket, so they change nothing.
        default:
            return {};
    }
    return plan.finish(run);
}

GpioEdit setGps(Configuration& config, bool use, const GpioChangeRunner& run)
{
    TGPIOSettings* gpio = config.gpioSettings();
    if (!gpio) return {};
    Plan plan(config, *gpio);
    if (!use) {
        removePins(plan, kGpsSocket, [](std::uint8_t) { return true; });
        return plan.finish(run);
    }
    // Every GPS value becomes an analogue input pin carrying the same name in both directions.
    for (std::uint8_t i = 0; i < std::size(kGpsNames); ++i) {
        const QString name = QString::fromLatin1(kGpsNames[i]);
        placePin(plan, kGpsSocket, i, TGPIOConfigType::gpioInput, name, name, true, kGpsSocket);
    }
    return plan.finish(run);
}

GpioEdit setModuleSlot(Configuration& config, std::uint8_t socket, std::uint8_t moduleId,
                       const std::vector<bool>& pinOutputs, const GpioChangeRunner& run)
{
    TGPIOSettings* gpio = config.gpioSettings();
    const ModuleSlot* slot = nullptr;
    // The last slot with this socket is kept. The sockets in kSlots are all distinct, so at most
    // one matches.
    for (const auto& s : kSlots)
        if (s.socket == socket) slot = &s;
    if (!gpio || !slot) return {};
    const TGHExtIO* module = moduleId == 0 ? nullptr : findExtensionModule(moduleId);
    // A module that is unknown, or whose type text does not match the slot's ("mod" versus "ext"),
    // is refused before any pin changes.
    if (moduleId != 0 && (!module || qstrcmp(module->modType, slot->modType) != 0)) return {};

    Plan plan(config, *gpio);
    // Module id 0 empties the slot: count is 0, so the drop rule removes every pin of the socket.
    const int count = module ? module->maxGpio : 0;
    removePins(plan, socket, [count](std::uint8_t i) { return i >= count; });
    if (module) {
        const bool mixed = module->maxInputsNum > 0 && module->maxOutputsNum > 0;
        for (int i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // Only a module with both inputs and outputs lets the caller choose per pin, and a
            // missing choice means input. Otherwise, a module without inputs makes every pin an
            // output, and any other module makes every pin an input.
            const bool output =
                mixed ? at < pinOutputs.size() && pinOutputs[at] : module->maxInputsNum == 0;
            placePin(plan, socket, static_cast<std::uint8_t>(i), stateOf(output),
                     QStringLiteral("Input%1").arg(i + 1), QStringLiteral("Output%1").arg(i + 1),
                     module->isAnalogue, moduleId);
        }
    }
    return plan.finish(run);
}

ControllerDisplay controllerDisplay(const TGPIOSettings& gpio)
{
    ControllerDisplay shown;
    // Every onboard row starts as NotUsed, so rows without a configured pin are still listed. Each
    // slot starts with an empty entry.
    for (const auto& row : kOnboard) shown.onboard[row.index] = K::NotUsed;
    std::array<int, 2> highest{-1, -1};
    for (const auto& slot : kSlots) shown.slots.push_back({slot.socket, {}});

    for (const TPinConfig& pin : gpio.gpio) {
        const bool input = pin.selectedConfig == TGPIOConfigType::gpioInput;
        const bool output = pin.selectedConfig == TGPIOConfigType::gpioOutput;
        if (!input && !output) continue;
        // Direction comes from selectedConfig, and analogue versus discrete from Podtyazhka,
        // matching how shapeControllerPin stores them.
        const K kind = input ? (pin.Podtyazhka ? K::AI : K::DI) : (pin.Podtyazhka ? K::AO : K::DO);
        const std::uint8_t socket = pin.modemSocketIx;
        if (socket == kOnboardSocket) {
            const OnboardPin* row = findOnboardPin(pin.modemPinIx);
            if (!row) continue;
            // A stored kind that the row does not offer is shown as nullopt rather than NotUsed.
            shown.onboard[row->index] = offers(*row, kind) ? std::optional<K>(kind) : std::nullopt;
        } else if (socket >= kFirstWireSocket && socket <= kLastWireSocket) {
            const std::size_t w = socket - kFirstWireSocket;
            shown.wire[w] = kind == K::AI ? K::OneWire : (input ? K::DI : K::DO);
            // The highest pin index later gives the one-wire sensor count; for example, pins 0 to
            // 3 show 4 sensors.
            highest[w] = std::max(highest[w], static_cast<int>(pin.modemPinIx));
        } else if (socket == kGpsSocket) {
            // GPS shows as in use once any GPS pin is an input.
            shown.gps = shown.gps || input;
        } else {
            for (auto& [slotSocket, slot] : shown.slots) {
                if (slotSocket != socket) continue;
                slot.moduleId = pin.moduleType;
                const TGHExtIO* module = findExtensionModule(pin.moduleType);
                slot.showPins = module && module->maxInputsNum > 0 && module->maxOutputsNum > 0;
                // Pin indexes at or above kModulePinChoices are left out of pinOutputs.
                if (pin.modemPinIx < kModulePinChoices) slot.pinOutputs[pin.modemPinIx] = output;
            }
        }
    }
    for (std::size_t w = 0; w < 2; ++w)
        if (shown.wire[w] == K::OneWire) shown.sensors[w] = std::clamp(highest[w] + 1, 1, 255);
    return shown;
}

}  // namespace telmara
