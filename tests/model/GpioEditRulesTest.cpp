/*
 * Tests for the rules that change GPIO pins on the modem rows, the controller's onboard, wire, gps
 * and module sockets, and the pages that show them. Each case picks a modem model, whose built pin
 * set replaces the stored one, then calls an edit function and reads the returned GpioEdit, the
 * stored pins and the rebuilt tree. A fixture task named "Watch" holds text references such as
 * "[w1.Temp3]". An edit that would drop, rename or redirect a pin referenced from outside the pins
 * being released is refused whole, and its runner is never called.
 */
#include <gtest/gtest.h>

#include "NameTestTree.h"
#include "QtPrinters.h"
#include "model/GpioEditRules.h"

using namespace telmara;
using telmara::testing::NameTestTree;

namespace {

using S = TGPIOConfigType;
using K = GpioKind;

// Holds a NameTestTree config, the "Watch" task whose actions stand for references from elsewhere,
// and a count of applied changes.
class GpioRules : public ::testing::Test {
protected:
    // Stores the model before building its pins, so both the system settings and the GPIO settings
    // describe the same modem.
    void useModel(TModemModel model)
    {
        t.config.systemSettings()->ModemModel = model;
        t.config.replaceGpioSettings(buildGpioSettings(model));
    }
    TGPIOSettings& gpio() { return *t.config.gpioSettings(); }

    // Replaces the pins and rebuilds their nodes, as the window does; counts the runs.
    GpioChangeRunner runner()
    {
        // The count is taken before the change runs, so a refused or unchanged edit leaves runs at
        // its old value; rebuilding the nodes lets later lookups by caption find the new pins.
        return [this](const std::function<void()>& change) {
            ++runs;
            change();
            UpdateMainTreeGPIONodes(*t.config.fGPIOSettings);
        };
    }

    // Matches on socket and pin index together. A nullptr result is how tests prove that a pin was
    // removed.
    const TPinConfig* find(std::uint8_t socket, std::uint8_t index)
    {
        for (const auto& pin : gpio().gpio)
            if (pin.modemSocketIx == socket && pin.modemPinIx == index) return &pin;
        return nullptr;
    }
    // Records a failure naming the socket and index when the pin is absent, and returns a mutable
    // reference so a test can edit a stored pin directly.
    TPinConfig& pin(std::uint8_t socket, std::uint8_t index)
    {
        const TPinConfig* p = find(socket, index);
        EXPECT_NE(p, nullptr) << int(socket) << "/" << int(index);
        return const_cast<TPinConfig&>(*p);
    }
    // Lists one socket's pins as "index:name", taking the output name only for output pins, so a
    // gps socket reads "0:Lon", "1:Lat" and so on.
    QStringList pinsOf(std::uint8_t socket)
    {
        QStringList names;
        for (const auto& p : gpio().gpio)
            if (p.modemSocketIx == socket)
                names << QStringLiteral("%1:%2")
                             .arg(p.modemPinIx)
                             .arg(p.selectedConfig == S::gpioOutput ? p.NameAsOutput
                                                                    : p.NameAsInput);
        return names;
    }
    // A reference added to the Watch task counts as coming from outside every pin, so it holds
    // whichever pin it names.
    void referElsewhere(const QString& text) { NameTestTree::addMessage(task, text); }
    // A refusal must change nothing, quote the pin's name at the start of its text and name the
    // Watch node that holds it.
    static void expectRefused(const GpioEdit& edit, const QString& pinName)
    {
        EXPECT_TRUE(edit.refused());
        EXPECT_FALSE(edit.changed);
        EXPECT_TRUE(edit.refusal.startsWith(
            QStringLiteral("You can not change output configuration \"%1\"").arg(pinName)))
            << edit.refusal.toStdString();
        EXPECT_TRUE(edit.refusal.contains(QStringLiteral("Watch"))) << edit.refusal.toStdString();
    }

    NameTestTree t;
    // Declared after t so that the tree exists when the task is added to it.
    TreeNode* task = t.addTask(QStringLiteral("Watch"));
    int runs = 0;
};

// ---- KA50-ZEL and PX2-ZEL radio rows.

TEST_F(GpioRules, RadioChoicesChangeStatesAndClearActionsOfChangedPinsOnly)
{
    // Pins 0 and 1 start as inputs and their nodes are rebuilt, so each has a node under Inputs
    // that can carry actions.
    useModel(TModemModel::TModem_KA50_ZEL);
    gpio().gpio[0].selectedConfig = S::gpioInput;
    gpio().gpio[1].selectedConfig = S::gpioInput;
    UpdateMainTreeGPIONodes(*t.config.fGPIOSettings);
    // Each pin's own actions refer to itself; that never blocks the pin.
    NameTestTree::addMessage(t.config.fGPIOInputs->firstChild()->child(0), "[gpio.Input4]");
    NameTestTree::addMessage(t.config.fGPIOInputs->firstChild()->child(1), "[Input5]");

    // Only pin 0 changes direction; pin 1 keeps its state, so its action survives.
    const PinStateChoice choices[] = {{0, S::gpioOutput}, {1, S::gpioInput}, {2, S::gpioInput}};
    const GpioEdit edit = setPinStates(t.config, choices, runner());
    EXPECT_FALSE(edit.refused());
    EXPECT_TRUE(edit.changed);
    // One click runs the runner once, however many pins it changes.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(gpio().gpio[0].selectedConfig, S::gpioOutput);
    EXPECT_TRUE(gpio().gpio[0].Actions.empty());
    EXPECT_EQ(gpio().gpio[1].Actions.size(), 1);  // unchanged pin keeps its actions
    EXPECT_EQ(gpio().gpio[2].selectedConfig, S::gpioInput);
    // Pin index 0 is pin number 4, so its output node is captioned "Output4".
    EXPECT_EQ(t.config.fGPIOOutputs->firstChild()->child(0)->caption(), "Output4");

    // The same choices again change nothing and replace nothing.
    const GpioEdit again = setPinStates(t.config, choices, runner());
    // The runner is not even called when no state differs.
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(runs, 1);
}

// A refused pin refuses the whole click: the free pin before it keeps its state and actions.
TEST_F(GpioRules, ARadioChoiceRefusedForOnePinChangesNoPin)
{
    // Pin 1 is held by Watch; pin 0 is held only by its own action, which does not block it.
    useModel(TModemModel::TModem_KA50_ZEL);
    for (std::size_t i : {0u, 1u}) gpio().gpio[i].selectedConfig = S::gpioInput;
    UpdateMainTreeGPIONodes(*t.config.fGPIOSettings);
    NameTestTree::addMessage(t.config.fGPIOInputs->firstChild()->child(0), "own");
    referElsewhere(QStringLiteral("[gpio.Input5]"));

    // Pin 0 alone would be allowed, but the refusal of pin 1 stops both.
    const PinStateChoice choices[] = {{0, S::gpioNotUse}, {1, S::gpioOutput}};
    expectRefused(setPinStates(t.config, choices, runner()), QStringLiteral("Input5"));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(gpio().gpio[0].selectedConfig, S::gpioInput);
    EXPECT_EQ(gpio().gpio[0].Actions.size(), 1);
    EXPECT_EQ(gpio().gpio[1].selectedConfig, S::gpioInput);
}

TEST_F(GpioRules, RowsShowNamesByModel)
{
    useModel(TModemModel::TModem_KA50_ZEL);
    gpio().gpio[0].selectedConfig = S::gpioOutput;
    gpio().gpio[1].selectedConfig = S::gpioInput;
    // KA50-ZEL rows start at pin number 4; a pin that is neither input nor output shows an empty
    // name.
    auto rows = pinRows(gpio(), TModemModel::TModem_KA50_ZEL);
    ASSERT_EQ(rows.size(), 7u);  // the placeholders get no row
    EXPECT_EQ(rows[0].pinNumber, 4);
    EXPECT_EQ(rows[0].name, "Output4");
    EXPECT_EQ(rows[1].name, "Input5");
    EXPECT_EQ(rows[2].name, "");

    useModel(TModemModel::TModem_PX2_ZEL);
    // The PX2-ZEL pins built for the model already carry states: row 0 is an input and row 5, pin
    // 6, is an output.
    rows = pinRows(gpio(), TModemModel::TModem_PX2_ZEL);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].name, "Input1");
    EXPECT_EQ(rows[0].useState, S::gpioInput);
    EXPECT_EQ(rows[5].pinNumber, 6);
    EXPECT_EQ(rows[5].name, "Output6");
    EXPECT_EQ(rows[5].useState, S::gpioOutput);
}

// ---- Controller "onboard".

TEST_F(GpioRules, OnboardChoicesMakeTheirPins)
{
    // One onboard item: the index, the drop-down kind chosen, then the expected state, input and
    // output names, analogue flag and start value.
    struct Case {
        std::uint8_t index;
        K kind;
        S state;
        const char* in;
        const char* out;
        bool analogue;
        int startValue;
    };
    // Indexes 20 to 26 offer one direction only, so the other name stays empty; outputs 22 and 23
    // start at 1.
    const Case cases[] = {
        {0, K::DI, S::gpioInput, "A1", "A1", false, 0},
        {1, K::AI, S::gpioInput, "A2", "A2", true, 0},
        {3, K::DO, S::gpioOutput, "A4", "A4", false, 0},
        {20, K::AI, S::gpioInput, "InputVin", "", true, 0},
        {21, K::AI, S::gpioInput, "Input5VOut", "", true, 0},
        {22, K::DO, S::gpioOutput, "", "Output5V", false, 1},
        {23, K::DO, S::gpioOutput, "", "OutputVOut", false, 1},
        {24, K::DI, S::gpioInput, "InputVoutOK", "", false, 0},
        {26, K::AO, S::gpioOutput, "", "OutputBuzzHz", true, 0},
    };
    useModel(TModemModel::TGH_R_ZEL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Called without a runner, so the change is applied without counting runs.
        EXPECT_TRUE(setOnboardPin(t.config, c.index, c.kind).changed);
        const TPinConfig& p = pin(0, c.index);
        EXPECT_EQ(p.selectedConfig, c.state);
        EXPECT_EQ(p.NameAsInput, c.in);
        EXPECT_EQ(p.NameAsOutput, c.out);
        EXPECT_EQ(p.Podtyazhka, c.analogue);
        EXPECT_EQ(p.StartValue, c.startValue);
        // Every onboard pin here reports canActAsInput, outputs included, with module type 0 and
        // stored on change.
        EXPECT_TRUE(p.canActAsInput);
        EXPECT_EQ(p.moduleType, 0);
        EXPECT_EQ(p.StoreOption, TStoreOption::soChanged);
    }
    // An item the drop-down does not offer changes nothing.
    EXPECT_FALSE(setOnboardPin(t.config, 20, K::DO).changed);
    EXPECT_FALSE(setOnboardPin(t.config, 5, K::DI).changed);
    EXPECT_EQ(pin(0, 20).selectedConfig, S::gpioInput);
    EXPECT_EQ(find(0, 5), nullptr);

    // NotUsed removes the pin from the list rather than marking it unused.
    EXPECT_TRUE(setOnboardPin(t.config, 0, K::NotUsed).changed);
    EXPECT_EQ(find(0, 0), nullptr);
}

TEST_F(GpioRules, OnboardDirectionChangeIsRefusedWhileReferencedElsewhere)
{
    useModel(TModemModel::TGH_R_ZEL);
    // The pin's own action names it and does not hold it; the Watch reference does.
    setOnboardPin(t.config, 0, K::DI, runner());
    NameTestTree::addMessage(t.config.fGPIOInputs->firstChild()->firstChild(), "[onboard.A1]");
    referElsewhere(QStringLiteral("[onboard.A1]"));

    // Both turning the input into an output and removing it are refused while Watch names
    // "onboard.A1".
    expectRefused(setOnboardPin(t.config, 0, K::DO, runner()), QStringLiteral("A1"));
    expectRefused(setOnboardPin(t.config, 0, K::NotUsed, runner()), QStringLiteral("A1"));
    EXPECT_EQ(pin(0, 0).selectedConfig, S::gpioInput);
    // Analogue keeps the direction and the name: no check.
    EXPECT_TRUE(setOnboardPin(t.config, 0, K::AI, runner()).changed);
    EXPECT_TRUE(pin(0, 0).Podtyazhka);

    // Removing Watch's only action frees the pin.
    NameTestTree::actionsOf(task).removeAt(0);
    EXPECT_TRUE(setOnboardPin(t.config, 0, K::DO, runner()).changed);
    EXPECT_EQ(pin(0, 0).selectedConfig, S::gpioOutput);
    // Unlike the modem rows, a direction change on the controller keeps the pin's actions, and the
    // node moves under Outputs with the same caption.
    EXPECT_EQ(pin(0, 0).Actions.size(), 1);  // the controller keeps a pin's actions
    EXPECT_EQ(t.config.fGPIOOutputs->firstChild()->firstChild()->caption(), "A1");
}

// ---- Controller "w1"/"w2" and "gps".

TEST_F(GpioRules, OneWireSensorsFollowTheCountUnlessAGoneOneIsReferenced)
{
    useModel(TModemModel::TGH_R_ZEL);
    // Socket 1 makes one analogue pin per sensor, named Temp1 to TempN, with module type 1.
    EXPECT_TRUE(setWireSocket(t.config, 1, K::OneWire, 3, runner()).changed);
    EXPECT_EQ(pinsOf(1), (QStringList{"0:Temp1", "1:Temp2", "2:Temp3"}));
    EXPECT_TRUE(pin(1, 2).Podtyazhka);
    EXPECT_EQ(pin(1, 2).moduleType, 1);

    referElsewhere(QStringLiteral("[w1.Temp3]"));
    // Going from 3 sensors to 2 drops Temp3, which Watch names, so the count stays 3.
    expectRefused(setWireSocket(t.config, 1, K::OneWire, 2, runner()), QStringLiteral("Temp3"));
    EXPECT_EQ(pinsOf(1).size(), 3);

    NameTestTree::actionsOf(task).removeAt(0);
    EXPECT_TRUE(setWireSocket(t.config, 1, K::OneWire, 2, runner()).changed);
    // Changing socket 1 leaves socket 2 untouched.
    EXPECT_EQ(pinsOf(1), (QStringList{"0:Temp1", "1:Temp2"}));
    EXPECT_TRUE(pinsOf(2).isEmpty());
}

// A socket's kind change that would rename or drop a referenced pin is refused as a whole.
TEST_F(GpioRules, WireKindChangesCheckEveryPinTheyRenameOrDrop)
{
    useModel(TModemModel::TGH_R_ZEL);
    // Socket 2 as DI makes a single pin named "DI".
    setWireSocket(t.config, 2, K::DI, 1, runner());
    EXPECT_EQ(pinsOf(2), (QStringList{"0:DI"}));
    referElsewhere(QStringLiteral("[w2.DI]"));
    // OneWire renames pin 0 to Temp1, DO renames it and NotUsed drops it, so each is refused while
    // "w2.DI" is named.
    expectRefused(setWireSocket(t.config, 2, K::OneWire, 2, runner()), QStringLiteral("DI"));
    expectRefused(setWireSocket(t.config, 2, K::DO, 1, runner()), QStringLiteral("DI"));
    expectRefused(setWireSocket(t.config, 2, K::NotUsed, 1, runner()), QStringLiteral("DI"));
    EXPECT_EQ(pinsOf(2), (QStringList{"0:DI"}));

    NameTestTree::actionsOf(task).removeAt(0);
    setWireSocket(t.config, 2, K::OneWire, 4, runner());
    referElsewhere(QStringLiteral("[w2.Temp1]"));
    // DO keeps pin 0 but renames it; pins 1-3 are free.
    expectRefused(setWireSocket(t.config, 2, K::DO, 1, runner()), QStringLiteral("Temp1"));
    EXPECT_EQ(pinsOf(2).size(), 4);
}

TEST_F(GpioRules, GpsMakesFiveAnalogueInputsAndKeepsThemWhileReferenced)
{
    useModel(TModemModel::TGH_R_ZEL);
    // Socket 3 gets five analogue inputs; asking for gps again reports no change.
    EXPECT_TRUE(setGps(t.config, true, runner()).changed);
    EXPECT_EQ(pinsOf(3), (QStringList{"0:Lon", "1:Lat", "2:Alt", "3:Speed", "4:Course"}));
    EXPECT_TRUE(pin(3, 4).Podtyazhka);
    EXPECT_FALSE(setGps(t.config, true, runner()).changed);

    referElsewhere(QStringLiteral("[gps.Speed]"));
    // Turning gps off would drop Speed, which Watch names, so all five pins remain.
    expectRefused(setGps(t.config, false, runner()), QStringLiteral("Speed"));
    EXPECT_EQ(pinsOf(3).size(), 5);
}

// ---- Module slots.

TEST_F(GpioRules, ModulesMakeTheirPinsAndRefuseToDropReferencedOnes)
{
    useModel(TModemModel::TGH_R_ZEL);
    // Module 53 in slot 10 makes 14 inputs that carry both input and output names and the module
    // id as their module type.
    EXPECT_TRUE(setModuleSlot(t.config, 10, 53, {}, runner()).changed);  // ext1: 14 inputs
    EXPECT_EQ(pinsOf(10).size(), 14);
    EXPECT_EQ(pin(10, 13).NameAsInput, "Input14");
    EXPECT_EQ(pin(10, 13).NameAsOutput, "Output14");
    EXPECT_EQ(pin(10, 13).moduleType, 53);
    EXPECT_EQ(pin(10, 13).selectedConfig, S::gpioInput);

    // Module 202 in slot 5 makes two analogue outputs.
    setModuleSlot(t.config, 5, 202, {}, runner());  // mod2: analogue outputs
    EXPECT_EQ(pinsOf(5), (QStringList{"0:Output1", "1:Output2"}));
    EXPECT_TRUE(pin(5, 1).Podtyazhka);

    // A module of the other slot kind, or an unknown one, is not taken.
    EXPECT_FALSE(setModuleSlot(t.config, 4, 53).changed);
    EXPECT_FALSE(setModuleSlot(t.config, 11, 200).changed);
    EXPECT_FALSE(setModuleSlot(t.config, 11, 99).changed);
    EXPECT_TRUE(pinsOf(4).isEmpty());

    referElsewhere(QStringLiteral("[ext1.Input12]"));
    // Module 55 leaves 8 pins, module 63 makes 8 outputs and 0 empties the slot, so each loses
    // Input12, the twelfth pin.
    expectRefused(setModuleSlot(t.config, 10, 55, {}, runner()), QStringLiteral("Input12"));
    expectRefused(setModuleSlot(t.config, 10, 63, {}, runner()), QStringLiteral("Input12"));
    expectRefused(setModuleSlot(t.config, 10, 0, {}, runner()), QStringLiteral("Input12"));
    EXPECT_EQ(pinsOf(10).size(), 14);

    referElsewhere(QStringLiteral("[ext1.Input14]"));
    // Input12's reference is removed, leaving only Input14 held.
    NameTestTree::actionsOf(task).removeAt(0);
    // The refusal names the first refused pin.
    expectRefused(setModuleSlot(t.config, 10, 55, {}, runner()), QStringLiteral("Input14"));
    NameTestTree::actionsOf(task).removeAt(0);
    EXPECT_TRUE(setModuleSlot(t.config, 10, 55, {}, runner()).changed);
    // Once nothing is held, module 55 cuts the slot from 14 pins to 8.
    EXPECT_EQ(pinsOf(10).size(), 8);
}

// ---- Pins released together.

// The node of the pin named `caption` below "Inputs" or "Outputs".
TreeNode* pinNode(TreeNode* root, const QString& caption)
{
    // Walks the whole subtree below root in order and only looks at nodes that carry a pin.
    for (TreeNode* n = root->firstChild(); n; n = n->nextWithin(root))
        if (n->pin() && n->caption() == caption) return n;
    ADD_FAILURE() << caption.toStdString();
    return nullptr;
}

// A reference between two pins that go (or lose their actions) in the same change holds
// neither; a reference from a pin that keeps its actions, or from outside, still does.
TEST_F(GpioRules, PinsReleasedTogetherDoNotHoldEachOther)
{
    useModel(TModemModel::TModem_KA50_ZEL);
    for (std::size_t i : {0u, 1u}) gpio().gpio[i].selectedConfig = S::gpioInput;
    UpdateMainTreeGPIONodes(*t.config.fGPIOSettings);
    // Each pin refers to the other, once with the socket prefix and once without.
    NameTestTree::addMessage(pinNode(t.config.fGPIOInputs, "Input4"), "[gpio.Input5]");
    NameTestTree::addMessage(pinNode(t.config.fGPIOInputs, "Input5"), "[Input4]");

    // Alone, each pin is held by the other one's actions.
    const PinStateChoice onlyFive[] = {{1, S::gpioNotUse}};
    const GpioEdit alone = setPinStates(t.config, onlyFive, runner());
    // The refusal gives the holding node's path and the reference text in brackets.
    EXPECT_EQ(alone.refusal,
              "You can not change output configuration \"Input5\", because output is already "
              "used in following nodes:\r\nInputs/Outputs settings->Inputs->gpio->Input4 "
              "(gpio.Input5)");
    const PinStateChoice both[] = {{0, S::gpioOutput}, {1, S::gpioNotUse}};
    // Both pins lose their actions in the same change, so the reference each holds on the other is
    // released.
    const GpioEdit together = setPinStates(t.config, both, runner());
    EXPECT_FALSE(together.refused()) << together.refusal.toStdString();
    EXPECT_TRUE(together.changed);
    EXPECT_EQ(gpio().gpio[1].selectedConfig, S::gpioNotUse);

    // The controller: gps inputs referring to each other go together, unless a task holds one.
    useModel(TModemModel::TGH_R_ZEL);
    ASSERT_TRUE(setGps(t.config, true, runner()).changed);
    // Lon and Lat refer to each other and Lat also to Speed; all of them go with the socket, so
    // only Watch's reference to Alt blocks.
    NameTestTree::addMessage(pinNode(t.config.fGPIOInputs, "Lon"), "[gps.Lat]");
    NameTestTree::addMessage(pinNode(t.config.fGPIOInputs, "Lat"), "[Lon] [Speed]");
    referElsewhere(QStringLiteral("[gps.Alt]"));
    expectRefused(setGps(t.config, false, runner()), QStringLiteral("Alt"));
    NameTestTree::actionsOf(task).removeAt(0);
    EXPECT_TRUE(setGps(t.config, false, runner()).changed);
    EXPECT_TRUE(pinsOf(kGpsSocket).isEmpty());

    // Inputs turned into outputs keep their actions, so their references still hold.
    ASSERT_TRUE(setModuleSlot(t.config, 10, 53, {}, runner()).changed);  // ext1: 14 inputs
    NameTestTree::addMessage(pinNode(t.config.fGPIOInputs, "Input1"), "[ext1.Input2]");
    // Module 63 turns the inputs into 8 outputs that keep their actions, so Input1's reference to
    // Input2 still holds and nothing changes.
    const GpioEdit turned = setModuleSlot(t.config, 10, 63, {}, runner());  // 8 outputs
    EXPECT_TRUE(turned.refusal.startsWith(
        "You can not change output configuration \"Input2\", because output is already used in "
        "following nodes:\r\nInputs/Outputs settings->Inputs->ext1->Input1 (ext1.Input2)"))
        << turned.refusal.toStdString();
    EXPECT_EQ(pin(10, 1).selectedConfig, S::gpioInput);
    // Dropping the module takes the actions with the pins.
    EXPECT_TRUE(setModuleSlot(t.config, 10, 0, {}, runner()).changed);
}

// ---- What the controller page shows.

TEST_F(GpioRules, TheControllerDisplayShowsWhatTheRulesMade)
{
    useModel(TModemModel::TGH_R_ZEL);
    // Built without runners; the display reads only the stored pins.
    setOnboardPin(t.config, 1, K::AI);
    setOnboardPin(t.config, 22, K::DO);
    setWireSocket(t.config, 1, K::OneWire, 5);
    setWireSocket(t.config, 2, K::DO, 1);
    setGps(t.config, true);
    setModuleSlot(t.config, 11, 63);

    // onboard is indexed by onboard pin index, and wire and sensors by socket minus one, so
    // wire[0] is socket 1.
    const ControllerDisplay shown = controllerDisplay(gpio());
    EXPECT_EQ(shown.onboard[0], K::NotUsed);
    EXPECT_EQ(shown.onboard[1], K::AI);
    EXPECT_EQ(shown.onboard[22], K::DO);
    EXPECT_EQ(shown.onboard[29], K::NotUsed);
    EXPECT_FALSE(shown.onboard[5].has_value());  // no drop-down
    EXPECT_EQ(shown.wire[0], K::OneWire);
    EXPECT_EQ(shown.sensors[0], 5);
    EXPECT_EQ(shown.wire[1], K::DO);
    EXPECT_TRUE(shown.gps);
    // Every module slot gets an entry in order; slots[3] is slot 11, holding module 63 with no pin
    // list shown, and an empty slot shows module 0.
    ASSERT_EQ(shown.slots.size(), 10u);
    EXPECT_EQ(shown.slots[3].first, 11);
    EXPECT_EQ(shown.slots[3].second.moduleId, 63);
    EXPECT_FALSE(shown.slots[3].second.showPins);
    EXPECT_EQ(shown.slots[2].second.moduleId, 0);

    // A stored kind the drop-down has no item for shows no item.
    pin(0, 1).selectedConfig = S::gpioOutput;  // analogue output on A2
    EXPECT_FALSE(controllerDisplay(gpio()).onboard[1].has_value());
}

TEST_F(GpioRules, AGoneAskGroupShowsTheEmptyGroup)
{
    // Group 2 exists, so it is shown; group 7 does not, so 0 is shown while the stored value stays
    // 7.
    useModel(TModemModel::TModem_KA50_ZEL);
    t.config.recipients().AppendAbonentGroup(2, QStringLiteral("Operators"), {});
    gpio().askGroup = 2;
    EXPECT_EQ(shownGpioAskGroup(t.config, gpio()), 2);
    gpio().askGroup = 7;
    EXPECT_EQ(shownGpioAskGroup(t.config, gpio()), 0);
    EXPECT_EQ(gpio().askGroup, 7);
}

}  // namespace
