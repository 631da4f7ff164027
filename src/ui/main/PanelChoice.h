#pragma once
// Which editor panel the dock area shows for a node. Pure function of the tree.

#include <QString>

namespace telmara {

class TreeNode;

enum class PanelKind {
    Unchanged,  // the dock area keeps what it shows
    None,       // every shown panel is hidden
    Device,
    SnmpDevice,
    ValuesGroup,
    CommandsGroup,
    Value,
    SnmpValue,
    Command,
    SnmpCommand,
    Abonents,
    AbonentGroups,
    SchedulerInfo,
    SchedulerTask,
    SystemSettings,
    SystemSettingsClock,
    SystemSettingsMessages,
    SystemSettingsEmail,
    SystemSettingsTelegram,
    GSMSettings,
    GPIOSettings,
    InputOutput,
    VariablesMain,
    VariablesGroup,
    Variable,
    IncomingCalls,
    StringsInfo,
    ModemStrings,
    RemoteComPort,
    CommChannelSettings,
    ChannelsInfo,
    SystemTags,
    SystemValue,
    SystemCommand,
};

PanelKind panelFor(const TreeNode* node);

// The text of an information panel; empty for other kinds.
QString infoPanelText(PanelKind kind);

}  // namespace telmara
