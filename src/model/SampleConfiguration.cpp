/*
 * Fills a configuration with a demonstration plant sized by SampleSize: the modem model and its
 * pins, recipients and groups, one serial and one TCP channel sharing the devices, devices with
 * values, alarm values and commands, variables in and outside a group, and two tasks. Nodes are
 * added through TreeAdder and renamed afterwards, and the whole tree is sorted last, so the order
 * of the additions does not decide the final order.
 */
#include "SampleConfiguration.h"

#include "PortTable.h"

#include <array>

#include "ActionRules.h"
#include "CommRecords.h"
#include "Configuration.h"
#include "PinLayouts.h"
#include "PortTable.h"
#include "Recipients.h"
#include "SettingsRecords.h"
#include "TagRecords.h"
#include "TreeAdd.h"
#include "TreeNode.h"
#include "TreeSort.h"
#include "ValueTypes.h"

namespace telmara {
namespace {

constexpr std::array kDeviceNames{"Boiler room", "Pump station", "Heat meter", "Water meter",
                                  "Chiller",     "Generator",    "UPS",        "Tank farm",
                                  "Compressor",  "Ventilation",  "Substation", "Flow meter"};
constexpr std::array kValueNames{"Temperature", "Pressure",   "Flow",       "Level",
                                 "Voltage L1",  "Voltage L2", "Voltage L3", "Current",
                                 "Power",       "Energy",     "Frequency",  "Run hours",
                                 "Alarm word",  "State",      "Setpoint",   "Speed"};
constexpr std::array kCommandNames{"Start", "Stop", "Reset alarm", "Set point", "Mode"};
constexpr std::array kVariableNames{"Setpoint", "Mode", "Counter", "Limit", "Delay"};

void rename(TreeNode* node, const QString& name)
{
    // Only tag, device and variable records carry the name; any other node gets just the caption,
    // which is why the variable group's Name is set on its own below.
    if (auto* tag = node->dataAs<TDeviceTag>())
        tag->Name = name;
    else if (auto* device = node->dataAs<TBasicDevice>())
        device->Name = name;
    else if (auto* variable = node->dataAs<TVariableRec>())
        variable->Name = name;
    node->setCaption(name);
}

// How the sample's alarms reach their group: a message action with no way ticked sends
// nothing at all.
struct AlarmWays {
    bool email = false;
};

void addAlarm(SchedEventActions& actions, const QString& tag, int group, AlarmWays ways)
{
    // The action compares the tag, given as reference text, with 100 and sends AlarmText, built
    // from the same reference, to the recipient group numbered `group`.
    TSchedEventAction& alarm = actions.append();
    alarm.UseCondition = true;
    alarm.WhatToCompare = tag;
    alarm.Comparation = 2;
    alarm.CompareWithVal1 = QStringLiteral("100");
    alarm.ActionType = TTaskType::tsSendMessageToGroup;
    alarm.AlarmText = QStringLiteral("%1 is above 100").arg(tag);
    alarm.AlarmGroup = group;
    setSendBy(alarm, true, ways.email, false);
}

void addDevices(TreeAdder& add, TreeNode* channel, const SampleSize& size, int first,
                AlarmWays ways)
{
    // The two calls for one channel start at 0 and 1 and step by 2, so the serial channel gets
    // devices 0, 2, 4 and the TCP channel 1, 3, 5, size.devices in all.
    for (int d = first; d < size.devices; d += 2) {
        TreeNode* device = add.addDevice(channel);
        // Names wrap round the list and gain a number after the first pass: with twelve names,
        // device 13 is "Pump station 2" (13 % 12 = 1, 13 / 12 + 1 = 2).
        const QString name =
            QString::fromLatin1(kDeviceNames[d % kDeviceNames.size()]) +
            (d >= int(kDeviceNames.size()) ? QStringLiteral(" %1").arg(d / kDeviceNames.size() + 1)
                                           : QString());
        rename(device, name);
        TreeNode* values = device->firstChild();
        TreeNode* alarms = add.addValuesGroup(values, nullptr, QStringLiteral("Alarms"));
        for (int v = 0; v < size.valuesPerDevice; ++v) {
            // Every fifth value (v = 4, 9, 14) is an alarm: it goes into the Alarms group, reads
            // with function 01 as a Boolean and gets an alarm action.
            const bool alarm = v % 5 == 4;
            QString valueName = QString::fromLatin1(kValueNames[v % kValueNames.size()]);
            if (v >= int(kValueNames.size()))
                valueName += QStringLiteral(" %1").arg(v / kValueNames.size() + 1);
            TreeNode* value = add.addValue(alarm ? alarms : values, nullptr, valueName, {});
            // A value the adder does not create is skipped without settings.
            if (!value) continue;
            auto* rec = value->dataAs<TValueRec>();
            // Values sit two registers apart: value 3 is at 106.
            rec->Adress = static_cast<std::uint16_t>(100 + v * 2);
            rec->ReadFunc = alarm ? 1 : 3;
            // Functions 01 and 02 read single bits.
            if (alarm) rec->ValueType = valuetype::Boolean;
            // Values 0, 3, 6 are scaled by 10; value 9 is both scaled and an alarm.
            if (v % 3 == 0) {
                rec->Options.insert(TTagOption::toUseScaling);
                rec->ScaleCoef = 10;
            }
            // A bare reference without prefix, such as "[Voltage L1]" for value 4, sent to group
            // 2, the group numbered 2 that buildSampleConfiguration appends.
            if (alarm) addAlarm(rec->Actions, QStringLiteral("[%1]").arg(valueName), 2, ways);
        }
        for (int c = 0; c < size.commandsPerDevice; ++c) {
            // Command names repeat after the fifth, with no number added.
            const QString commandName =
                QString::fromLatin1(kCommandNames[c % kCommandNames.size()]);
            add.addCommand(device->lastChild(), nullptr, commandName, {});
        }
    }
}

}  // namespace

void buildSampleConfiguration(Configuration& config, const SampleSize& size)
{
    config.systemSettings()->ModemModel = TModemModel::TModem_PX2_ZEL;
    // The model's own pins: a document holds as many as its readers expect for the model.
    config.replaceGpioSettings(buildGpioSettings(TModemModel::TModem_PX2_ZEL));
    Recipients& recipients = config.recipients();
    recipients.AppendAbonent(1, QStringLiteral("Anna Berg"), QStringLiteral("+4915112345678"), true,
                             QStringLiteral("anna.berg@example.com"), true, {}, false, true);
    recipients.AppendAbonent(2, QStringLiteral("Jonas Keller"), QStringLiteral("+4915187654321"),
                             true, {}, false, QStringLiteral("521908734"), true, true);
    recipients.AppendAbonent(3, QStringLiteral("Night shift"), QStringLiteral("+4930555010"), true,
                             {}, false, {}, false, true);
    recipients.AppendAbonentGroup(2, QStringLiteral("Operators"), QStringLiteral("1,3"));
    recipients.AppendAbonentGroup(3, QStringLiteral("Engineers"), QStringLiteral("2"));

    TreeAdder add(config);
    // Devices go to the channel already first in the list and to the channel added here.
    TreeNode* rtu = config.fCommChannels->firstChild();
    TreeNode* tcp = add.addChannel();
    // A TCP master talks over TCP/IP, not over the next free serial port the new channel got.
    auto* tcpChannel = tcp->dataAs<TCommChannelRec>();
    tcpChannel->PortId = static_cast<std::uint8_t>(TPortId::piTCP);
    tcpChannel->protocol = TProtocol::protocolModbusTCPmaster;
    tcpChannel->TCPHost = QStringLiteral("192.168.10.20");
    // The caption is rebuilt after the port and protocol change, so it describes the TCP channel.
    tcp->setCaption(channelCaption(TModemModel::TModem_PX2_ZEL, *tcpChannel));
    // SMS always; e-mail too once the sample has a mail server to send through.
    const AlarmWays ways{!config.systemSettings()->SendEmailHost.trimmed().isEmpty()};
    addDevices(add, rtu, size, 0, ways);
    addDevices(add, tcp, size, 1, ways);

    TreeNode* plant = add.addVariablesGroup(config.fVariables, nullptr);
    rename(plant, QStringLiteral("Plant"));
    plant->dataAs<TVariableGroup>()->Name = QStringLiteral("Plant");
    for (int v = 0; v < size.variables; ++v) {
        // Odd-numbered variables go into the Plant group; even ones stay at the top level.
        TreeNode* variable = add.addVariable(v % 2 ? plant : config.fVariables, nullptr);
        QString name = QString::fromLatin1(kVariableNames[v % kVariableNames.size()]);
        if (v >= int(kVariableNames.size()))
            name += QStringLiteral(" %1").arg(v / kVariableNames.size() + 1);
        rename(variable, name);
    }
    // Captions match the task names, so a bracketed "[Daily report]" in an Execute task action
    // resolves.
    for (const char* taskName : {"Daily report", "Hourly poll"}) {
        TreeNode* task = add.addTask();
        task->dataAs<TTask>()->TaskName = QString::fromLatin1(taskName);
        task->setCaption(QString::fromLatin1(taskName));
    }
    sortSubtree(config.root());
}

}  // namespace telmara
