// Which panel class serves which panel kind. Kinds whose editor the program does not have
// yet get no panel, so their nodes show an empty dock area.

#include "TfrmMain.h"
#include "ui/editors/TfrmInfo.h"
#include "ui/editors/channels/TfrmCommChannelSettings.h"
#include "ui/editors/commands/TfrmCommand.h"
#include "ui/editors/device/TfrmDevice.h"
#include "ui/editors/gpio/TfrmGPIOSettings.h"
#include "ui/editors/gpio/TfrmInputOutput.h"
#include "ui/editors/groups/TfrmCommandsGroup.h"
#include "ui/editors/groups/TfrmValuesGroup.h"
#include "ui/editors/gsm/TfrmGSMSettings.h"
#include "ui/editors/recipients/TfrmAbonentGroups.h"
#include "ui/editors/recipients/TfrmAbonents.h"
#include "ui/editors/remote/TfrmIncomingCalls.h"
#include "ui/editors/remote/TfrmRemoteComPort.h"
#include "ui/editors/snmp/TfrmSnmpCommand.h"
#include "ui/editors/snmp/TfrmSnmpDevice.h"
#include "ui/editors/snmp/TfrmSnmpValue.h"
#include "ui/editors/strings/TfrmModemStrings.h"
#include "ui/editors/system/TfrmSystemSettings.h"
#include "ui/editors/system/TfrmSystemSettingsClock.h"
#include "ui/editors/system/TfrmSystemSettingsEmail.h"
#include "ui/editors/system/TfrmSystemSettingsMessages.h"
#include "ui/editors/system/TfrmSystemSettingsTelegram.h"
#include "ui/editors/systemtags/TfrmSystemCommand.h"
#include "ui/editors/systemtags/TfrmSystemTags.h"
#include "ui/editors/systemtags/TfrmSystemValue.h"
#include "ui/editors/tasks/TfrmSchedulerTask.h"
#include "ui/editors/values/TfrmValue.h"
#include "ui/editors/variables/TfrmVariable.h"
#include "ui/editors/variables/TfrmVariablesGroup.h"
#include "ui/editors/variables/TfrmVariablesMain.h"

namespace telmara {

// Returns a new panel for the kind, built with the main window as its first argument and parent as
// the Qt parent, which then owns it when not null. Any kind with no case here gets null, so the
// caller must handle that by showing no panel.
EditorPanel* TfrmMain::createPanel(PanelKind kind, QWidget* parent)
{
    switch (kind) {
    // The three info kinds share TfrmInfo, and this switch passes it no kind. Anything that tells
    // them apart is left to TfrmInfo working through the main window.
    case PanelKind::SchedulerInfo:
    case PanelKind::StringsInfo:
    case PanelKind::ChannelsInfo:
        return new TfrmInfo(*this, parent);
    case PanelKind::CommChannelSettings:
        return new TfrmCommChannelSettings(*this, parent);
    case PanelKind::Device:
        return new TfrmDevice(*this, parent);
    case PanelKind::ValuesGroup:
        return new TfrmValuesGroup(*this, parent);
    case PanelKind::CommandsGroup:
        return new TfrmCommandsGroup(*this, parent);
    case PanelKind::Abonents:
        return new TfrmAbonents(*this, parent);
    case PanelKind::AbonentGroups:
        return new TfrmAbonentGroups(*this, parent);
    case PanelKind::ModemStrings:
        return new TfrmModemStrings(*this, parent);
    case PanelKind::SystemTags:
        return new TfrmSystemTags(*this, parent);
    case PanelKind::SystemValue:
        return new TfrmSystemValue(*this, parent);
    case PanelKind::SystemCommand:
        return new TfrmSystemCommand(*this, parent);
    case PanelKind::Value:
        return new TfrmValue(*this, parent);
    case PanelKind::Command:
        return new TfrmCommand(*this, parent);
    case PanelKind::SchedulerTask:
        return new TfrmSchedulerTask(*this, parent);
    case PanelKind::VariablesMain:
        return new TfrmVariablesMain(*this, parent);
    case PanelKind::VariablesGroup:
        return new TfrmVariablesGroup(*this, parent);
    case PanelKind::Variable:
        return new TfrmVariable(*this, parent);
    case PanelKind::GPIOSettings:
        return new TfrmGPIOSettings(*this, parent);
    case PanelKind::SystemSettings:
        return new TfrmSystemSettings(*this, parent);
    // The clock panel alone gets an extra argument: the window's fTimeZonesList, the same list a
    // modem write hands to SaveSettingsFile as its time zones.
    case PanelKind::SystemSettingsClock:
        return new TfrmSystemSettingsClock(*this, fTimeZonesList, parent);
    case PanelKind::SystemSettingsMessages:
        return new TfrmSystemSettingsMessages(*this, parent);
    case PanelKind::SystemSettingsEmail:
        return new TfrmSystemSettingsEmail(*this, parent);
    case PanelKind::SystemSettingsTelegram:
        return new TfrmSystemSettingsTelegram(*this, parent);
    case PanelKind::InputOutput:
        return new TfrmInputOutput(*this, parent);
    case PanelKind::GSMSettings:
        return new TfrmGSMSettings(*this, parent);
    case PanelKind::RemoteComPort:
        return new TfrmRemoteComPort(*this, parent);
    case PanelKind::IncomingCalls:
        return new TfrmIncomingCalls(*this, parent);
    case PanelKind::SnmpDevice:
        return new TfrmSnmpDevice(*this, parent);
    case PanelKind::SnmpValue:
        return new TfrmSnmpValue(*this, parent);
    case PanelKind::SnmpCommand:
        return new TfrmSnmpCommand(*this, parent);
    // Each PanelKind not named above lands here. A new kind needs its own case, or its nodes stay
    // without an editor.
    default:
        return nullptr;
    }
}

}  // namespace telmara
