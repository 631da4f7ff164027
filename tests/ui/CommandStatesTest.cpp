/*
 * Checks three functions that decide per tree node: computeCommandStates for which tree actions
 * the strip enables, contextMenuVisibility for which context-menu entries show, and panelFor for
 * which editor panel a node gets. Each test builds its tree with the TreeTest helpers over a fresh
 * configuration created in SetUp. The strip and the menu follow separate rules, and the states are
 * worked out anew on every call, so they follow later tree changes.
 */
#include <gtest/gtest.h>

#include "model/TreeTestSupport.h"
#include "ui/main/CommandStates.h"
#include "ui/main/PanelChoice.h"

namespace telmara {
namespace {

class CommandStatesTest : public testing::TreeTest {
protected:
    // Each test starts from the default new configuration, whose first channel firstChannel
    // returns.
    void SetUp() override { config.NewConfiguration(); }
};

TEST_F(CommandStatesTest, CommandUnderSnmpAgentOffersCommandsButNoValues)
{
    // Under an SNMP agent channel, commands may be added but not values or value groups, and no
    // MIB import is offered.
    TreeNode* agent = channel(TProtocol::protocolSNMPAgent);
    TreeNode* dev = device(agent, QStringLiteral("Agent"));
    TreeNode* cmd = command(commandsOf(dev), QStringLiteral("Reset"));
    ASSERT_NE(cmd, nullptr);

    const CommandStates st = computeCommandStates(cmd);
    EXPECT_TRUE(st.devAdd);
    EXPECT_FALSE(st.valAdd);
    EXPECT_FALSE(st.valGrAdd);
    EXPECT_TRUE(st.cmdAdd);
    EXPECT_TRUE(st.del);
    EXPECT_FALSE(st.importFromMib);
    EXPECT_EQ(panelFor(cmd), PanelKind::SnmpCommand);
}

TEST_F(CommandStatesTest, DeletingAChannelNeedsASecondOne)
{
    TreeNode* only = firstChannel();
    // A single channel cannot be deleted, though clone and import stay enabled.
    EXPECT_FALSE(computeCommandStates(only).del);
    EXPECT_TRUE(computeCommandStates(only).clone);
    EXPECT_TRUE(computeCommandStates(only).import);
    // Adding a second channel enables delete on both, even for the node queried before, since
    // nothing is cached.
    TreeNode* second = channel(TProtocol::protocolModbusTCPmaster);
    EXPECT_TRUE(computeCommandStates(only).del);
    EXPECT_TRUE(computeCommandStates(second).del);
}

TEST_F(CommandStatesTest, SystemTagsBranchOffersNoTreeEditing)
{
    // Visits the branch root and every node nextWithin reaches under it; SCOPED_TRACE labels each
    // failure with the node's path.
    for (TreeNode* node = config.fSystemTags; node; node = node->nextWithin(config.fSystemTags)) {
        SCOPED_TRACE(node->path().join(QStringLiteral("->")).toStdString());
        const CommandStates st = computeCommandStates(node);
        EXPECT_FALSE(st.del);
        EXPECT_FALSE(st.clone);
        EXPECT_FALSE(st.valAdd);
        EXPECT_FALSE(st.valGrAdd);
        EXPECT_FALSE(st.cmdAdd);
        const ContextMenuVisibility v = contextMenuVisibility(node);
        EXPECT_FALSE(v.del || v.clone || v.valAdd || v.valGrAdd || v.cmdAdd || v.varAdd);
    }
}

TEST_F(CommandStatesTest, SnmpManagerOffersMibImportWhereTagsCanBeAdded)
{
    TreeNode* manager = channel(TProtocol::protocolSNMPManager);
    TreeNode* dev = device(manager, QStringLiteral("Switch"));
    // MIB import is offered on a manager's device but not on the channel itself nor on the
    // variables root.
    EXPECT_TRUE(computeCommandStates(dev).importFromMib);
    EXPECT_TRUE(computeCommandStates(valuesOf(dev)).valAdd);
    EXPECT_FALSE(computeCommandStates(manager).importFromMib);
    EXPECT_FALSE(computeCommandStates(config.fVariables).importFromMib);
}

TEST_F(CommandStatesTest, ContextMenuFollowsItsOwnRules)
{
    TreeNode* modbus = firstChannel();
    TreeNode* snmp = channel(TProtocol::protocolSNMPManager);
    TreeNode* dev = device(modbus, QStringLiteral("Pump"));

    EXPECT_TRUE(contextMenuVisibility(config.fCommChannels).addChannel);
    EXPECT_TRUE(contextMenuVisibility(modbus).devAdd);
    EXPECT_TRUE(contextMenuVisibility(modbus).import);
    EXPECT_FALSE(contextMenuVisibility(snmp).devAdd);
    EXPECT_FALSE(contextMenuVisibility(snmp).import);
    // The strip offers deleting a channel (two exist); the menu never does.
    EXPECT_TRUE(computeCommandStates(snmp).del);
    EXPECT_FALSE(contextMenuVisibility(snmp).del);
    EXPECT_TRUE(contextMenuVisibility(config.fScheduler).addTask);
    EXPECT_FALSE(contextMenuVisibility(dev).varAdd);
    EXPECT_TRUE(contextMenuVisibility(valuesOf(dev)).varAdd);
    EXPECT_TRUE(contextMenuVisibility(config.fVariables).varGroupAdd);
}

TEST_F(CommandStatesTest, PanelPerNodeKind)
{
    TreeNode* modbus = firstChannel();
    TreeNode* dev = device(modbus, QStringLiteral("Pump"));
    TreeNode* val = value(valuesOf(dev), QStringLiteral("Level"));
    // Each node is paired with the panel it must get; GPIO inputs get no panel at all.
    const struct {
        const TreeNode* node;
        PanelKind panel;
    } cases[] = {
        {dev, PanelKind::Device},
        {valuesOf(dev), PanelKind::ValuesGroup},
        {commandsOf(dev), PanelKind::CommandsGroup},
        {val, PanelKind::Value},
        {config.fRecipients, PanelKind::Abonents},
        {config.fRecipientGroups, PanelKind::AbonentGroups},
        {config.fScheduler, PanelKind::SchedulerInfo},
        {config.fCommChannels, PanelKind::ChannelsInfo},
        {config.fStrings, PanelKind::StringsInfo},
        {config.fSystemSettings, PanelKind::SystemSettings},
        {config.fSystemSettings->firstChild(), PanelKind::SystemSettingsClock},
        {config.fGPIOInputs, PanelKind::None},
        {config.fSystemTags, PanelKind::SystemTags},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node->caption().toStdString());
        EXPECT_EQ(panelFor(c.node), c.panel);
    }
    // A device on a Modbus slave channel has no editor: the dock keeps what it shows.
    setProtocol(modbus, TProtocol::protocolModbusRTUslave);
    EXPECT_EQ(panelFor(dev), PanelKind::Unchanged);
    // The info panels come with text to show.
    EXPECT_FALSE(infoPanelText(PanelKind::SchedulerInfo).isEmpty());
}

}  // namespace
}  // namespace telmara
