// The model change as the saved document shows it: a refused change leaves every byte as it
// was, and a change that runs gives a configuration that saves and reads back whole.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/GpioRecords.h"
#include "model/ModelChange.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"
#include "settings/SettingsDocument.h"

namespace telmara {
namespace {

using M = TModemModel;

// The header's time of writing is the only field that differs between two saves.
QByteArray saved(Configuration& config, bool human)
{
    const QByteArray bytes = saveSettingsDocument(config, human, false).bytes;
    if (!human) return bytes.mid(14);
    return QString::fromUtf8(bytes)
        .remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")))
        .toUtf8();
}

TSchedEventAction message(const QString& text)
{
    TSchedEventAction action;
    action.ActionType = TTaskType::tsSendMessageToGroup;
    action.AlarmText = text;
    return action;
}

// A configuration of `model` with a device on its first channel, an SNMP channel the other
// models do not run, and a task whose action names `reference`.
std::unique_ptr<Configuration> configuration(M model, const QString& reference)
{
    auto config = std::make_unique<Configuration>();
    config->systemSettings()->ModemModel = model;
    config->replaceGpioSettings(buildGpioSettings(model));
    addDevice(*config, config->fCommChannels->firstChild());
    TreeNode* snmp = config->appendChannel();
    snmp->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolSNMPAgent;
    snmp->dataAs<TCommChannelRec>()->PortId = ord(TPortId::piTCP);
    addTask(*config)->dataAs<TTask>()->Actions.append(message(reference));
    return config;
}

TPinConfig& use(Configuration& config, std::size_t index, TGPIOConfigType state)
{
    TPinConfig& pin = config.gpioSettings()->gpio.at(index);
    pin.selectedConfig = state;
    return pin;
}

TEST(ModelChangeDocument, ARefusedChangeLeavesEveryByte)
{
    // KA50-ZEL: the first pin could go (its actions would be cleared), the second is named
    // by the task, so neither goes and no channel is touched.
    auto ka50 = configuration(M::TModem_KA50_ZEL, QStringLiteral("[gpio.Output9]"));
    use(*ka50, 0, TGPIOConfigType::gpioInput).Actions.append(message(QStringLiteral("x")));
    use(*ka50, 5, TGPIOConfigType::gpioOutput);
    // PX2-ZEL keeps its pins in use, whatever refers to them.
    auto px2 = configuration(M::TModem_PX2_ZEL, {});
    use(*px2, 0, TGPIOConfigType::gpioInput);
    // The controller's pin named by the task.
    auto controller = configuration(M::TGH_R_ZEL, QStringLiteral("[gps.Lat]"));
    TPinConfig lat;
    lat.selectedConfig = TGPIOConfigType::gpioInput;
    lat.modemSocketIx = 3;
    lat.moduleType = 3;
    lat.modemPinIx = 1;
    lat.canActAsInput = true;
    lat.NameAsInput = lat.NameAsOutput = QStringLiteral("Lat");
    lat.Podtyazhka = true;
    controller->gpioSettings()->gpio.push_back(lat);

    for (Configuration* config : {ka50.get(), px2.get(), controller.get()}) {
        UpdateMainTreeGPIONodes(*config->fGPIOSettings);
        const QByteArray before = saved(*config, true);
        for (const M target :
             {M::TNone, M::TModem_KA50_ZEL, M::TModem_PX1_ZEL, M::TModem_PX2_ZEL, M::TGH_R_ZEL}) {
            if (target == config->modemModel()) continue;
            SCOPED_TRACE(static_cast<int>(target));
            EXPECT_FALSE(applyModelChange(*config, target));
            EXPECT_EQ(saved(*config, true), before);
        }
    }
}

TEST(ModelChangeDocument, AChangedConfigurationReadsBackAsChanged)
{
    const QString reference = QStringLiteral("[onboard.A1]");
    auto config = configuration(M::TGH_R_ZEL, reference);
    config->fCommChannels->firstChild()->dataAs<TCommChannelRec>()->PortId = ord(TPortId::piRS485);
    ASSERT_TRUE(applyModelChange(*config, M::TModem_KA50_ZEL));
    for (const bool human : {true, false}) {
        Configuration again;
        loadSettingsDocument(again, saveSettingsDocument(*config, human, false).bytes, human);
        EXPECT_EQ(again.modemModel(), M::TModem_KA50_ZEL);
        // The SNMP channel is gone; the Modbus channel moved from "RS485-1" to "RS485".
        ASSERT_EQ(again.fCommChannels->childCount(), 1);
        const TreeNode* channel = again.fCommChannels->firstChild();
        EXPECT_EQ(channel->dataAs<TCommChannelRec>()->PortId, ord(TPortId::piRS485));
        EXPECT_EQ(channel->caption(), QStringLiteral("Communication channel RS485"));
        EXPECT_EQ(channel->childCount(), 1);
        // The modem's own pins, all unused.
        EXPECT_EQ(again.gpioSettings()->ModemSockets, QStringList{QStringLiteral("gpio")});
        EXPECT_EQ(again.gpioSettings()->gpio.size(), 10U);
        EXPECT_FALSE(hasExistingConfiguration(*again.gpioSettings()));
        EXPECT_EQ(again.fScheduler->firstChild()->dataAs<TTask>()->Actions[0].AlarmText, reference);
    }
}

}  // namespace
}  // namespace telmara
