/*
 * Writes and reads the GPIO block: one "gpio" element per pin, then an ask group for the models
 * that store one. The controller model (TGH_R_ZEL) stores a pin count and each pin's socket,
 * module and pin index. Fixed-layout models store exactly the pins of their layout with no count,
 * so writer and reader must agree on the layout. Reading builds fresh settings for the model,
 * reads every pin into them and only then replaces the configuration's GPIO settings as a whole.
 * Which fields a pin carries depends on its selectedConfig. A pin that is neither input nor output
 * stores only its configuration and, on the controller, its hardware fields.
 */
#include "GpioBlock.h"

#include <algorithm>
#include <vector>

#include "ActionsBlock.h"
#include "TagItemSupport.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"

namespace telmara {

namespace {

bool isInput(const TPinConfig& pin)
{
    return pin.selectedConfig == TGPIOConfigType::gpioInput;
}
bool isOutput(const TPinConfig& pin)
{
    return pin.selectedConfig == TGPIOConfigType::gpioOutput;
}

// Only these models let the user choose who may query the pins.
bool storesAskGroup(TModemModel model)
{
    return model != TModemModel::TNone && model != TModemModel::TModem_PX1_ZEL;
}

QString pinReference(const TGPIOSettings& settings, const TPinConfig& pin)
{
    const QString& name = isInput(pin) ? pin.NameAsInput : pin.NameAsOutput;
    // A pin on a socket named X1 whose input name is DI1 gives "[X1.DI1]". The name used follows
    // the pin's configuration.
    return QStringLiteral("[%1.%2]").arg(settings.socketName(pin), name);
}

void writePin(WriteContext& ctx, const TGPIOSettings& settings, const TPinConfig& pin,
              bool controller)
{
    DocumentWriter& out = ctx.out;
    out.openElement("gpio");
    out.writeUInt8("selectedConfig", ord(pin.selectedConfig));
    if (controller) {
        out.writeUInt8("SocketIx", pin.modemSocketIx);
        out.writeUInt8("ModuleType", pin.moduleType);
        out.writeUInt8("PinIx", pin.modemPinIx);
        // Podtyazhka is written here as "Analogue" and, for input pins, again below. readPin reads
        // both into the same field, so for inputs the later value wins.
        out.writeBool("Analogue", pin.Podtyazhka);
    }
    // Pins of any other configuration end after the fields above.
    if (isInput(pin) || isOutput(pin)) {
        out.writeText("Alias", pin.Alias);
        if (isInput(pin)) {
            out.writeText("NameAsInput", pin.NameAsInput);
            out.writeUInt16("Delay", pin.Delay);
            out.writeBool("Podtyazhka", pin.Podtyazhka);
        } else {
            out.writeText("NameAsOutput", pin.NameAsOutput);
            out.writeUInt8("StartValue", pin.StartValue);
        }
        out.writeUInt8("StoreOption", ord(pin.StoreOption));
        const QString reference = pinReference(settings, pin);
        writeActions(ctx, pin.Actions, reference, reference);
        // After the actions, inputs and outputs again store different fields; readPin keeps the
        // same split and order.
        if (isInput(pin)) {
            out.writeUInt8("DecimalPlaces", pin.DecimalPlaces);
        } else {
            out.writeBool("ImpulseOutput", pin.ImpulseOutput);
            out.writeUInt16("Delay", pin.Delay);
        }
    }
    out.closeElement();
}

void readPin(ReadContext& ctx, const TGPIOSettings& settings, TPinConfig& pin, bool controller)
{
    DocumentReader& in = ctx.in;
    pin.selectedConfig = static_cast<TGPIOConfigType>(in.readUInt8("selectedConfig"));
    if (controller) {
        pin.modemSocketIx = in.readUInt8("SocketIx");
        pin.moduleType = in.readUInt8("ModuleType");
        // Defaults to whether the pin is configured as input. When moduleType names a known
        // extension module, this is replaced by whether that module has any inputs.
        pin.canActAsInput = isInput(pin);
        if (const TGHExtIO* module = findExtensionModule(pin.moduleType))
            pin.canActAsInput = module->maxInputsNum > 0;
        pin.modemPinIx = in.readUInt8("PinIx");
        pin.Podtyazhka = in.readBool("Analogue");
    }
    if (!isInput(pin) && !isOutput(pin)) return;
    pin.Alias = in.readText("Alias");
    if (isInput(pin)) {
        pin.NameAsInput = in.readText("NameAsInput");
        pin.Delay = in.readUInt16("Delay");
        pin.Podtyazhka = in.readBool("Podtyazhka");
    } else {
        pin.NameAsOutput = in.readText("NameAsOutput");
        pin.StartValue = in.readUInt8("StartValue");
    }
    pin.StoreOption = static_cast<TStoreOption>(in.readUInt8("StoreOption"));
    // The reference is built only after the name above was read, since it includes that name.
    readActions(ctx, pin.Actions, pinReference(settings, pin));
    if (isInput(pin)) {
        pin.DecimalPlaces = in.readUInt8("DecimalPlaces");
    } else {
        pin.ImpulseOutput = in.readBool("ImpulseOutput");
        pin.Delay = in.readUInt16("Delay");
    }
}

// The controller's pins go into the document in hardware order, by socket and then pin;
// the other models keep their fixed layout order. The live array is not reordered: pin
// nodes and open panels refer to pins by their place in it, and saving never changes the
// tree.
std::vector<const TPinConfig*> pinsInWritingOrder(const TGPIOSettings& settings, bool controller)
{
    std::vector<const TPinConfig*> pins;
    pins.reserve(settings.gpio.size());
    for (const TPinConfig& pin : settings.gpio) pins.push_back(&pin);
    if (controller) {
        // stable_sort keeps the array order among pins that share both socket and pin index.
        std::stable_sort(pins.begin(), pins.end(), [](const TPinConfig* a, const TPinConfig* b) {
            if (a->modemSocketIx != b->modemSocketIx) return a->modemSocketIx < b->modemSocketIx;
            return a->modemPinIx < b->modemPinIx;
        });
    }
    return pins;
}

}  // namespace

void writeGpioBlock(WriteContext& ctx)
{
    Configuration& config = ctx.config;
    TGPIOSettings* settings = config.gpioSettings();
    if (!settings) throw ModelError(QStringLiteral("The configuration has no GPIO settings"));
    const TModemModel model = config.modemModel();
    const bool controller = model == TModemModel::TGH_R_ZEL;
    // Readers of a fixed-pin model read exactly its pins. Pins of another layout (the model
    // was changed and the pins not rebuilt) are written as the model's default pins, the
    // ones a model change gives, so the blocks after this one are still read right.
    std::unique_ptr<TGPIOSettings> layoutPins;
    if (!controller) {
        // The live pins are kept when their count and sockets equal the model's default layout;
        // otherwise the default pins are written.
        layoutPins = buildGpioSettings(model);
        if (layoutPins->gpio.size() == settings->gpio.size() &&
            layoutPins->ModemSockets == settings->ModemSockets)
            layoutPins.reset();
    }
    const TGPIOSettings& pins = layoutPins ? *layoutPins : *settings;
    DocumentWriter& out = ctx.out;
    out.openElement("Block");
    out.writeUInt8("BlockType", ord(TNodeType::ntGPIOSettings));
    if (controller) {
        // The count passes through checkedCount before it is narrowed to UInt16.
        const std::size_t count =
            checkedCount(settings->gpio.size(), kMaxStoredListSize, config.fGPIOSettings->caption(),
                         QStringLiteral("pins"));
        out.writeBinaryUInt16("gpioNumber", static_cast<std::uint16_t>(count));
    }
    for (const TPinConfig* pin : pinsInWritingOrder(pins, controller))
        writePin(ctx, pins, *pin, controller);
    // The ask group always comes from the live settings, even when default pins were written.
    if (storesAskGroup(model)) out.writeUInt16("AskGroup", ctx.groupRef(settings->askGroup));
    out.closeElement();
}

void readGpioBlock(ReadContext& ctx)
{
    Configuration& config = ctx.config;
    // A system settings block read earlier in this load gives the model. Otherwise the
    // configuration's current model is used, so pins are read for the model the document declares.
    const TModemModel model =
        ctx.systemSettings ? ctx.systemSettings->ModemModel : config.modemModel();
    const bool controller = model == TModemModel::TGH_R_ZEL;
    std::unique_ptr<TGPIOSettings> settings = buildGpioSettings(model);
    if (controller) {
        const int count = ctx.in.readCount("gpioNumber", {"gpio"});
        // A negative count is treated as no pins.
        settings->gpio.resize(static_cast<std::size_t>(std::max(count, 0)));
    }
    // Fixed-layout models read exactly as many pins as buildGpioSettings made for them.
    for (TPinConfig& pin : settings->gpio) {
        ctx.in.openElement();
        readPin(ctx, *settings, pin, controller);
        ctx.in.closeElement();
    }
    // Defaults to 1 when the field is absent. Models that store no ask group keep the value
    // buildGpioSettings gave.
    if (storesAskGroup(model)) settings->askGroup = ctx.in.readUInt16("AskGroup", 1);
    // Nothing is replaced until every pin has been read, so an exception thrown while reading
    // leaves the previous GPIO settings in place.
    config.replaceGpioSettings(std::move(settings));
}

}  // namespace telmara
