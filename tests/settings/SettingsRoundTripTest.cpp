// Whole documents written and read back: every field of the settings, GPIO, strings,
// task and recipient parts survives each encoding and form.

#include <gtest/gtest.h>

#include "SettingsDump.h"
#include "SettingsFixture.h"
#include "model/CommRecords.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"
#include "settings/SettingsDocument.h"

using namespace telmara;

namespace {

// One row of the parameter table: `human` picks the text encoding and `longFormat` the long binary
// form. `version` is the number `saveSettingsDocument` must report for that pair: 8 for short
// binary and XML, 9 for long binary.
struct Form {
    const char* name;
    bool human;
    bool longFormat;
    std::uint16_t version;
};

// Lets gtest print a parameter by the row's name instead of dumping the struct's bytes.
void PrintTo(const Form& f, std::ostream* os)
{
    *os << f.name;
}

class SettingsRoundTrip : public testing::TestWithParam<Form> {};

TEST_P(SettingsRoundTrip, EveryFieldSurvives)
{
    const Form form = GetParam();
    auto original = test::richConfiguration();
    const SavedDocument doc = saveSettingsDocument(*original, form.human, form.longFormat);
    EXPECT_EQ(doc.version, form.version);

    Configuration loaded;
    // Only the `human` flag is passed to the loader, so the long binary form has to be recognised
    // from the bytes themselves.
    loadSettingsDocument(loaded, doc.bytes, form.human);
    // `settingsDifference` returns an empty string only when no compared field differs between the
    // two configurations.
    EXPECT_EQ(test::settingsDifference(loaded, *original), "");
}

// Saved subscribers and user groups are referred to by their position, not their stored id.
// Subscribers 4 and 8 come back as 0 and 1. Member lists are renumbered to match: "8" becomes "1"
// and "4,8" becomes "0,1".
TEST_P(SettingsRoundTrip, PositionsBecomeIds)
{
    const Form form = GetParam();
    Configuration original;
    Recipients& r = original.recipients();
    r.AppendAbonent(4, QStringLiteral("A"), {}, true, {}, false, {}, false, true);
    r.AppendAbonent(8, QStringLiteral("B"), {}, true, {}, false, {}, false, true);
    r.AppendAbonentGroup(9, QStringLiteral("Late"), QStringLiteral("8"));
    r.AppendAbonentGroup(5, QStringLiteral("Early"), QStringLiteral("4,8"));
    original.fRemoteComPort->dataAs<TRemoteComPortSettings>()->RemoteComPortAbonentsGroup = 5;
    original.systemSettings()->SystemAbonentsGroup = 9;

    Configuration loaded;
    loadSettingsDocument(loaded, saveSettingsDocument(original, form.human, form.longFormat).bytes,
                         form.human);
    const Recipients& back = loaded.recipients();
    ASSERT_EQ(back.subscribers().size(), 2u);
    EXPECT_EQ(back.subscribers()[0].Id, 0);
    EXPECT_EQ(back.subscribers()[1].Id, 1);
    // Two built-in groups come first, then the user groups in append order: "Late" at position 2
    // and "Early" at position 3, whatever their ids were.
    ASSERT_EQ(back.groups().size(), 4u);
    EXPECT_EQ(back.groups()[2].GroupID, 2);
    EXPECT_EQ(back.groups()[2].AbonentIDsComaSeparated, QStringLiteral("1"));
    EXPECT_EQ(back.groups()[3].GroupID, 3);
    EXPECT_EQ(back.groups()[3].AbonentIDsComaSeparated, QStringLiteral("0,1"));
    // The web server's group is stored before the groups and still names "Early".
    EXPECT_EQ(loaded.fRemoteComPort->dataAs<TRemoteComPortSettings>()->RemoteComPortAbonentsGroup,
              3);
    // `SystemAbonentsGroup` named id 9, "Late", which sits at position 2.
    EXPECT_EQ(loaded.systemSettings()->SystemAbonentsGroup, 2);
}

// Whether a pin can act as an input is not stored. On load it is derived from the pin's module
// type in the document. Here the board (0) and module 53 give true, and module 63 gives false.
TEST_P(SettingsRoundTrip, ControllerPinsTakeTheirCountAndInputsFromTheDocument)
{
    const Form form = GetParam();
    Configuration original;
    original.systemSettings()->ModemModel = TModemModel::TGH_R_ZEL;
    auto gpio = buildGpioSettings(TModemModel::TGH_R_ZEL);
    const auto pin = [](int socket, int module, TGPIOConfigType use) {
        TPinConfig p;
        p.selectedConfig = use;
        p.modemSocketIx = static_cast<std::uint8_t>(socket);
        p.moduleType = static_cast<std::uint8_t>(module);
        p.modemPinIx = 1;
        p.NameAsInput = QStringLiteral("in%1").arg(socket);
        p.NameAsOutput = QStringLiteral("out%1").arg(socket);
        return p;
    };
    // Module 53 has inputs, 63 has none; module 0 is on the board.
    const auto input = TGPIOConfigType::gpioInput;
    // Sockets 0 and 10 are inputs that get nodes, socket 11 is an input on a module without
    // inputs, socket 12 is an output and socket 13 is unused.
    gpio->gpio = {pin(0, 0, input), pin(10, 53, input), pin(11, 63, input),
                  pin(12, 63, TGPIOConfigType::gpioOutput),
                  pin(13, 53, TGPIOConfigType::gpioNotUse)};
    original.replaceGpioSettings(std::move(gpio));

    Configuration loaded;
    loadSettingsDocument(loaded, saveSettingsDocument(original, form.human, form.longFormat).bytes,
                         form.human);
    const TGPIOSettings* back = loaded.gpioSettings();
    ASSERT_EQ(back->gpio.size(), 5u);
    // Expected per pin in order: board, 53, 63, 63, 53. The unused pin on module 53 is still
    // input-capable.
    const bool canActAsInput[] = {true, true, false, false, true};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(back->gpio[i].canActAsInput, canActAsInput[i]) << i;
        EXPECT_EQ(back->gpio[i].modemSocketIx, original.gpioSettings()->gpio[i].modemSocketIx);
    }
    // An input on a module without inputs gets no node.
    QStringList inputs;
    // Collects the captions of every input node under `fGPIOInputs`. Only pins selected as inputs
    // on input-capable modules produce one.
    for (const TreeNode* n = loaded.fGPIOInputs; n; n = n->nextWithin(loaded.fGPIOInputs))
        if (n->is(TNodeType::ntInput)) inputs << n->caption();
    // Sorted so the check does not depend on the order the tree is walked.
    inputs.sort();
    EXPECT_EQ(inputs.join(',').toStdString(), "in0,in10");
}

// Each test runs once per encoding. The lambda names the instances after `Form::name`, so failures
// read as BinaryShort, BinaryLong or Xml.
INSTANTIATE_TEST_SUITE_P(Forms, SettingsRoundTrip,
                         testing::Values(Form{"BinaryShort", false, false, 8},
                                         Form{"BinaryLong", false, true, 9},
                                         Form{"Xml", true, false, 8}),
                         [](const testing::TestParamInfo<Form>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
