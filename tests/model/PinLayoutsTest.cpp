/*
 * Checks the GPIO pin layouts that buildGpioSettings returns for each modem model, the extension
 * module table, and how UpdateMainTreeGPIONodes turns configured pins into tree nodes. expectPins
 * compares the leading entries of a layout with a list of expected pin number, socket, input
 * ability and analogue flag. It also checks the defaults that every freshly built pin must have.
 * GpioTree builds the settings root and its Inputs and Outputs folders by hand.
 * UpdateMainTreeGPIONodes fills those folders, and captionsOf reads back the captions it produced.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "model/PinLayouts.h"
#include "model/TreeNode.h"

using namespace telmara;

namespace {

using Config = TGPIOConfigType;

// Expected facts for one pin; socket is an index into ModemSockets, and analogue is compared with
// the Podtyazhka flag.
struct PinCase {
    int pin;
    int socket;
    bool canActAsInput;
    bool analogue;
};

void expectPins(const TGPIOSettings& s, const std::vector<PinCase>& expected)
{
    // Only the first expected.size() entries are compared, so trailing placeholders can be checked
    // separately; ASSERT leaves the helper before it could index past the end.
    ASSERT_GE(s.gpio.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const TPinConfig& p = s.gpio[i];
        EXPECT_EQ(p.modemPinIx, expected[i].pin);
        EXPECT_EQ(p.modemSocketIx, expected[i].socket);
        EXPECT_EQ(p.canActAsInput, expected[i].canActAsInput);
        EXPECT_EQ(p.Podtyazhka, expected[i].analogue);
        // Every freshly built pin starts unused, stores on change, and takes its names from its
        // modem pin number; for example, pin 17 gives Input17 and Output17.
        EXPECT_EQ(p.selectedConfig, Config::gpioNotUse);
        EXPECT_EQ(p.StoreOption, TStoreOption::soChanged);
        EXPECT_EQ(p.NameAsInput, QStringLiteral("Input%1").arg(expected[i].pin));
        EXPECT_EQ(p.NameAsOutput, QStringLiteral("Output%1").arg(expected[i].pin));
        EXPECT_EQ(p.moduleType, 0);
    }
}

QStringList captionsOf(const TreeNode& node)
{
    QStringList captions;
    for (const auto& c : node.children()) captions << c->caption();
    return captions;
}

// The "Inputs/Outputs settings" root with its two folders, carrying `settings`.
struct GpioTree {
    explicit GpioTree(std::unique_ptr<TGPIOSettings> settings)
    {
        root.setOwnedData(std::move(settings));
        // The numbers are image indexes; the rebuild is later expected to give socket folders 27
        // and pin nodes 28.
        inputs = root.appendChild(std::make_unique<TreeNode>(TNodeType::ntInputs, "Inputs", 28));
        outputs =
            root.appendChild(std::make_unique<TreeNode>(TNodeType::ntOutputs, "Outputs", 28));
    }
    TGPIOSettings& gpio() { return *root.dataAs<TGPIOSettings>(); }
    TreeNode root{TNodeType::ntGPIOSettings, "Inputs/Outputs settings", 27};
    TreeNode* inputs = nullptr;
    TreeNode* outputs = nullptr;
};

}  // namespace

// KA50-ZEL has one socket, gpio, and ten entries: pins 4 to 10 in entries 0 to 6, all able to act
// as inputs, followed by three non-configured entries.
TEST(PinLayouts, Ka50HasSevenPinsAndThreePlaceholders)
{
    const auto s = buildGpioSettings(TModemModel::TModem_KA50_ZEL);
    EXPECT_EQ(s->ModemSockets, QStringList{"gpio"});
    EXPECT_EQ(s->askGroup, 1);
    ASSERT_EQ(s->gpio.size(), 10u);
    std::vector<PinCase> pins;
    // n runs from 4 to 10, giving seven cases, all on socket 0 and none analogue.
    for (int n = 4; n <= 10; ++n) pins.push_back({n, 0, true, false});
    expectPins(*s, pins);
    for (std::size_t i = 7; i < 10; ++i)
        EXPECT_EQ(s->gpio[i].selectedConfig, Config::gpioNonConfigured);
}

// Entries list the five gpi pins on socket 0 first, with only pin 1 analogue, then the seven gpo
// pins on socket 1, which cannot act as inputs.
TEST(PinLayouts, Px2HasFiveInputsWithOneAnalogueAndSevenOutputs)
{
    const auto s = buildGpioSettings(TModemModel::TModem_PX2_ZEL);
    EXPECT_EQ(s->ModemSockets, (QStringList{"gpi", "gpo"}));
    ASSERT_EQ(s->gpio.size(), 12u);
    expectPins(*s, {{1, 0, true, true},
                    {8, 0, true, false},
                    {17, 0, true, false},
                    {18, 0, true, false},
                    {21, 0, true, false},
                    {6, 1, false, false},
                    {7, 1, false, false},
                    {16, 1, false, false},
                    {19, 1, false, false},
                    {20, 1, false, false},
                    {22, 1, false, false},
                    {23, 1, false, false}});
}

// TGH_R_ZEL lists socket names, with four empty names between mod2 and ext1, yet has no pins; the
// other models tested have neither, and askGroup is 1 in every case.
TEST(PinLayouts, ControllerHasSocketNamesButNoPinsAndOthersHaveNothing)
{
    const auto gh = buildGpioSettings(TModemModel::TGH_R_ZEL);
    EXPECT_EQ(gh->ModemSockets,
              (QStringList{"onboard", "w1", "w2", "gps", "mod1", "mod2", "", "", "", "", "ext1",
                           "ext2", "ext3", "ext4", "ext5", "ext6", "ext7", "ext8"}));
    EXPECT_TRUE(gh->gpio.empty());
    EXPECT_EQ(gh->askGroup, 1);
    for (TModemModel m :
         {TModemModel::TModem_PX1_ZEL, TModemModel::TDatasource_HRB, TModemModel::TNone}) {
        const auto s = buildGpioSettings(m);
        EXPECT_TRUE(s->ModemSockets.isEmpty());
        EXPECT_TRUE(s->gpio.empty());
        EXPECT_EQ(s->askGroup, 1);
    }
}

// Entries are checked in order, and findExtensionModule must point at the same entry the table
// holds; id 54 falls between two listed ids and finds nothing.
TEST(PinLayouts, ExtensionModuleTable)
{
    struct Row {
        const char* modType;
        int id;
        const char* name;
        int inputs, outputs, pins;
        bool analogue;
    } const expected[] = {
        {"ext", 53, "WBIO-DI-WD-14", 14, 0, 14, false},
        {"ext", 55, "WBIO-DI-DR-8", 8, 0, 8, false},
        {"ext", 63, "WBIO-DO-R10A-8", 0, 8, 8, false},
        {"mod", 200, "WBE2-DO-R6C-1", 0, 1, 1, false},
        {"mod", 201, "WBE2-DI-DR-3", 3, 0, 3, false},
        {"mod", 202, "WBE2-AO-10V-2", 0, 2, 2, true},
    };
    const auto table = extensionModules();
    ASSERT_EQ(table.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_STREQ(table[i].modType, expected[i].modType);
        EXPECT_EQ(table[i].id, expected[i].id);
        EXPECT_STREQ(table[i].name, expected[i].name);
        EXPECT_EQ(table[i].maxInputsNum, expected[i].inputs);
        EXPECT_EQ(table[i].maxOutputsNum, expected[i].outputs);
        EXPECT_EQ(table[i].maxGpio, expected[i].pins);
        EXPECT_EQ(table[i].isAnalogue, expected[i].analogue);
        EXPECT_EQ(findExtensionModule(table[i].id), &table[i]);
    }
    EXPECT_EQ(findExtensionModule(54), nullptr);
}

// Entries 0 to 4 are gpi pins and 5 to 11 are gpo pins. Socket folders appear in socket order and
// only where they hold pins. Pins inside a folder are ordered by caption as text, so Output20
// comes before Output6.
TEST(UpdateMainTreeGPIONodes, PutsConfiguredPinsUnderSortedSocketFolders)
{
    GpioTree tree(buildGpioSettings(TModemModel::TModem_PX2_ZEL));
    auto& pins = tree.gpio().gpio;
    pins[2].selectedConfig = Config::gpioInput;   // Input17 on gpi
    pins[0].selectedConfig = Config::gpioInput;   // Input1 on gpi
    pins[1].selectedConfig = Config::gpioOutput;  // Output8 on gpi
    pins[9].selectedConfig = Config::gpioOutput;  // Output20 on gpo
    pins[5].selectedConfig = Config::gpioOutput;  // Output6 on gpo
    pins[6].selectedConfig = Config::gpioInput;   // gpo pin 7 cannot be an input: no node
    // Only the root is passed; the rebuild reads the settings from the root and fills its two
    // folders.
    UpdateMainTreeGPIONodes(tree.root);

    EXPECT_EQ(captionsOf(*tree.inputs), QStringList{"gpi"});
    EXPECT_EQ(captionsOf(*tree.outputs), (QStringList{"gpi", "gpo"}));
    const TreeNode* gpiInputs = tree.inputs->child(0);
    EXPECT_EQ(gpiInputs->type(), TNodeType::ntSocketFolder);
    EXPECT_EQ(gpiInputs->imageIndex(), 27);
    // Socket folders carry no record, while pin nodes refer to a pin inside the settings without
    // owning it.
    EXPECT_EQ(gpiInputs->data(), nullptr);
    EXPECT_EQ(captionsOf(*gpiInputs), (QStringList{"Input1", "Input17"}));
    EXPECT_EQ(captionsOf(*tree.outputs->child(0)), QStringList{"Output8"});
    EXPECT_EQ(captionsOf(*tree.outputs->child(1)), (QStringList{"Output20", "Output6"}));

    const TreeNode* input1 = gpiInputs->child(0);
    EXPECT_EQ(input1->type(), TNodeType::ntInput);
    EXPECT_EQ(input1->imageIndex(), 28);
    EXPECT_FALSE(input1->ownsData());
    EXPECT_EQ(input1->pin(), &pins[0]);
    const TreeNode* output6 = tree.outputs->child(1)->child(1);
    EXPECT_EQ(output6->type(), TNodeType::ntOutput);
    EXPECT_EQ(output6->pin(), &pins[5]);

    // A rebuild replaces the nodes instead of adding to them.
    pins[2].selectedConfig = Config::gpioNotUse;
    // Disabling Input17 and rebuilding must leave only Input1 and the same two output folders, so
    // the old children are cleared rather than added to.
    UpdateMainTreeGPIONodes(tree.root);
    EXPECT_EQ(captionsOf(*tree.inputs->child(0)), QStringList{"Input1"});
    EXPECT_EQ(tree.outputs->childCount(), 2);
}

// Every KA50-ZEL entry is set as an output, then the three placeholders are reset to
// non-configured with a custom name. Only the seven real pins appear, under the single gpio
// folder, and no input folder is made. Models without pins get no folders at all.
TEST(UpdateMainTreeGPIONodes, NeverShowsPlaceholdersOrPinsOfModelsWithoutPins)
{
    GpioTree ka50(buildGpioSettings(TModemModel::TModem_KA50_ZEL));
    for (auto& p : ka50.gpio().gpio) p.selectedConfig = Config::gpioOutput;
    for (std::size_t i = 7; i < 10; ++i) {
        ka50.gpio().gpio[i].selectedConfig = Config::gpioNonConfigured;
        ka50.gpio().gpio[i].NameAsOutput = "Placeholder";
    }
    UpdateMainTreeGPIONodes(ka50.root);
    ASSERT_EQ(ka50.outputs->childCount(), 1);
    EXPECT_EQ(ka50.outputs->child(0)->caption(), "gpio");
    EXPECT_EQ(ka50.outputs->child(0)->childCount(), 7);
    EXPECT_EQ(ka50.inputs->childCount(), 0);

    for (TModemModel m : {TModemModel::TModem_PX1_ZEL, TModemModel::TDatasource_HRB}) {
        GpioTree tree(buildGpioSettings(m));
        UpdateMainTreeGPIONodes(tree.root);
        EXPECT_EQ(tree.inputs->childCount() + tree.outputs->childCount(), 0);
    }
}
