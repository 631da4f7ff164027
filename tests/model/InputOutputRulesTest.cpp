// The input/output editor's rules: the controls each pin shows on each model, and the store
// that writes only what the user edited, for the pin's own direction.

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "model/Configuration.h"
#include "model/GpioRecords.h"
#include "model/InputOutputRules.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"
#include "model/TreeNode.h"

namespace telmara {
namespace {

using M = TModemModel;

// One row of the form table: the model, the pin number, the pin's Podtyazhka flag and the
// direction go in, and the six flags that inputOutputForm should return come out; the name becomes
// the test's name.
struct FormCase {
    const char* name;
    M model;
    std::uint8_t pinNumber;
    bool analogueFlag;  // the pin's Podtyazhka
    bool output;
    // Expected: initial state, pulse, input delay, pull-up, pull-up enabled, decimals.
    bool initialState, pulse, inputDelay, pullUp, pullUpEnabled, decimals;
};

class InputOutputFormTest : public ::testing::TestWithParam<FormCase> {};

// Only modemPinIx and Podtyazhka are set on a default TPinConfig, so each expected flag follows
// from the model, the pin number, that flag and the direction.
TEST_P(InputOutputFormTest, ShowsTheControlsOfThePin)
{
    const FormCase& c = GetParam();
    TPinConfig pin;
    pin.modemPinIx = c.pinNumber;
    pin.Podtyazhka = c.analogueFlag;
    const InputOutputForm form = inputOutputForm(c.model, pin, QStringLiteral("gpio"), c.output);
    EXPECT_EQ(form.output, c.output);
    EXPECT_EQ(form.showInitialState, c.initialState);
    EXPECT_EQ(form.showPulse, c.pulse);
    EXPECT_EQ(form.showInputDelay, c.inputDelay);
    EXPECT_EQ(form.showPullUp, c.pullUp);
    EXPECT_EQ(form.pullUpEnabled, c.pullUpEnabled);
    EXPECT_EQ(form.showDecimalPlaces, c.decimals);
}

// Read down the columns: only KA50-ZEL inputs show a pull-up, and pins 5 and 7 differ only in
// pullUpEnabled, so that flag depends on the pin number. Input delay shows on KA50-ZEL inputs and
// on unflagged inputs elsewhere. Decimal places show only on flagged PX2-ZEL and controller
// inputs. Outputs show an initial state, and all of them except the controller's flagged pin 26
// also show a pulse.
INSTANTIATE_TEST_SUITE_P(
    Pins, InputOutputFormTest,
    ::testing::Values(
        // name, model, pin, flag, output: initial, pulse, delay, pull-up, enabled, decimals
        FormCase{"Ka50InputPin5PullUpEnabled", M::TModem_KA50_ZEL, 5, false, false, false, false,
                 true, true, true, false},
        FormCase{"Ka50InputPin7PullUpDisabled", M::TModem_KA50_ZEL, 7, false, false, false, false,
                 true, true, false, false},
        // On KA50-ZEL the flag is the pull-up, not an analogue mark.
        FormCase{"Ka50InputWithPullUpKeepsItsDelay", M::TModem_KA50_ZEL, 6, true, false, false,
                 false, true, true, true, false},
        FormCase{"Ka50Output", M::TModem_KA50_ZEL, 4, true, true, true, true, false, false, false,
                 false},
        FormCase{"Px2AnalogueInput", M::TModem_PX2_ZEL, 1, true, false, false, false, false, false,
                 false, true},
        FormCase{"Px2DigitalInput", M::TModem_PX2_ZEL, 8, false, false, false, false, true, false,
                 false, false},
        FormCase{"Px2Output", M::TModem_PX2_ZEL, 6, false, true, true, true, false, false, false,
                 false},
        FormCase{"ControllerAnalogueOutput", M::TGH_R_ZEL, 26, true, true, true, false, false,
                 false, false, false},
        FormCase{"ControllerDigitalOutput", M::TGH_R_ZEL, 25, false, true, true, true, false, false,
                 false, false},
        FormCase{"ControllerAnalogueInput", M::TGH_R_ZEL, 4, true, false, false, false, false,
                 false, false, true},
        FormCase{"ControllerDigitalInput", M::TGH_R_ZEL, 5, false, false, false, false, true, false,
                 false, false}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return info.param.name; });

// The socket name plus a dot gives aliasPrefix, and the direction picks the name: socket "gpio"
// with pin 7 gives "gpio.Input7" for an input and "gpio.Output7" for an output. pinNumber is
// modemPinIx in decimal.
TEST(InputOutputForm, TextsFollowTheDirection)
{
    TPinConfig pin;
    pin.modemPinIx = 7;
    pin.NameAsInput = QStringLiteral("Input7");
    pin.NameAsOutput = QStringLiteral("Output7");
    const InputOutputForm input =
        inputOutputForm(M::TModem_KA50_ZEL, pin, QStringLiteral("gpio"), false);
    EXPECT_EQ(input.socketName, QStringLiteral("gpio"));
    EXPECT_EQ(input.pinNumber, QStringLiteral("7"));
    EXPECT_EQ(input.aliasPrefix, QStringLiteral("gpio."));
    EXPECT_EQ(input.nameInSystem, QStringLiteral("gpio.Input7"));
    EXPECT_EQ(input.actionsHeading,
              QStringLiteral("Assigned actions when the input signal changes:"));
    EXPECT_EQ(input.addActionText, QStringLiteral("Add action to take when input changes"));
    const InputOutputForm output =
        inputOutputForm(M::TModem_KA50_ZEL, pin, QStringLiteral("gpio"), true);
    EXPECT_EQ(output.nameInSystem, QStringLiteral("gpio.Output7"));
    EXPECT_EQ(output.actionsHeading,
              QStringLiteral("Assigned actions when the output signal changes:"));
    EXPECT_EQ(output.addActionText, QStringLiteral("Add an action when the output signal changes"));
}

// Only start values 0 and 1 have an entry; the other bytes checked (2 and 255) give -1.
TEST(InputOutputForm, InitialStateOffersZeroAndOne)
{
    EXPECT_EQ(initialStateIndex(0), 0);
    EXPECT_EQ(initialStateIndex(1), 1);
    EXPECT_EQ(initialStateIndex(2), -1);
    EXPECT_EQ(initialStateIndex(255), -1);
}

// Both pins are given a direction before UpdateMainTreeGPIONodes, so each folder has a child to
// take. isOutputPinNode is true for the first child of the outputs folder and for the node one
// level below it, false for the node below the inputs folder, and false for the GPIO settings
// node.
TEST(InputOutputForm, DirectionComesFromTheFolderAbove)
{
    Configuration config;
    config.systemSettings()->ModemModel = M::TModem_KA50_ZEL;
    config.replaceGpioSettings(buildGpioSettings(M::TModem_KA50_ZEL));
    config.gpioSettings()->gpio[0].selectedConfig = TGPIOConfigType::gpioInput;
    config.gpioSettings()->gpio[1].selectedConfig = TGPIOConfigType::gpioOutput;
    UpdateMainTreeGPIONodes(*config.fGPIOSettings);
    const TreeNode* input = config.fGPIOInputs->firstChild()->firstChild();
    const TreeNode* output = config.fGPIOOutputs->firstChild()->firstChild();
    EXPECT_FALSE(isOutputPinNode(*input));
    EXPECT_TRUE(isOutputPinNode(*output));
    EXPECT_TRUE(isOutputPinNode(*config.fGPIOOutputs->firstChild()));
    EXPECT_FALSE(isOutputPinNode(*config.fGPIOSettings));
}

// A pin whose stored values no control can show: an edit elsewhere keeps them.
TPinConfig oddPin()
{
    // StartValue 7 lies past the 0 and 1 that initialStateIndex maps, and DecimalPlaces 40 is also
    // stored here, so these values show whether a store rewrites fields the user did not edit.
    TPinConfig pin;
    pin.StartValue = 7;
    pin.Delay = 0;
    pin.DecimalPlaces = 40;
    pin.Podtyazhka = true;
    pin.StoreOption = TStoreOption::soInherit;
    return pin;
}

// A default InputOutputEdit writes nothing and returns false. Setting only storeOption changes
// StoreOption alone, and every other odd value survives. The return value reports whether any
// field changed, so the same edit a second time returns false.
TEST(InputOutputStore, WritesOnlyEditedFieldsOfThePinsDirection)
{
    // The check runs in both directions, since StoreOption belongs to both.
    for (const bool output : {false, true}) {
        SCOPED_TRACE(output);
        TPinConfig pin = oddPin();
        InputOutputEdit edit;
        EXPECT_FALSE(storeInputOutputEdit(pin, output, edit));
        edit.storeOption = TStoreOption::soDoNotSave;
        EXPECT_TRUE(storeInputOutputEdit(pin, output, edit));
        EXPECT_EQ(pin.StoreOption, TStoreOption::soDoNotSave);
        EXPECT_EQ(pin.StartValue, 7);
        EXPECT_EQ(pin.Delay, 0);
        EXPECT_EQ(pin.DecimalPlaces, 40);
        EXPECT_TRUE(pin.Podtyazhka);
        // The same edit again changes nothing.
        EXPECT_FALSE(storeInputOutputEdit(pin, output, edit));
    }
}

// This edit sets fields of both directions. An input takes delay, pull-up (Podtyazhka) and decimal
// places but keeps StartValue 7 and ImpulseOutput. An output takes delay, start value and impulse
// but keeps Podtyazhka true and 40 decimals. Delay is written in both directions.
TEST(InputOutputStore, FieldsOfTheOtherDirectionAreNotWritten)
{
    InputOutputEdit edit;
    edit.startValue = 1;
    edit.impulseOutput = true;
    edit.pullUp = false;
    edit.decimalPlaces = 3;
    edit.delay = 250;

    TPinConfig input = oddPin();
    EXPECT_TRUE(storeInputOutputEdit(input, false, edit));
    EXPECT_EQ(input.Delay, 250);
    EXPECT_FALSE(input.Podtyazhka);
    EXPECT_EQ(input.DecimalPlaces, 3);
    EXPECT_EQ(input.StartValue, 7);
    EXPECT_FALSE(input.ImpulseOutput);

    TPinConfig output = oddPin();
    EXPECT_TRUE(storeInputOutputEdit(output, true, edit));
    EXPECT_EQ(output.Delay, 250);
    EXPECT_EQ(output.StartValue, 1);
    EXPECT_TRUE(output.ImpulseOutput);
    EXPECT_TRUE(output.Podtyazhka);
    EXPECT_EQ(output.DecimalPlaces, 40);
}

}  // namespace
}  // namespace telmara
