#pragma once
// The program settings, kept by QSettings in the platform's usual place. Every setting has
// the shipped value as its default, and nothing is written until a user changes a value, so
// a secret's shipped value never lands in the settings file.

#include <QString>
#include <QStringList>

#include "model/ProgramDefaults.h"

class QSettings;

namespace telmara {

class ProgramSettings {
public:
    // Reads the user's settings of this program.
    static ProgramDefaults load();
    // Reads from `settings` (tests pass their own file).
    static ProgramDefaults load(const QSettings& settings);

    static constexpr const char* kContainerPassword = "files/containerPassword";
    static constexpr const char* kDevicePassword = "modem/defaultDevicePassword";
    static constexpr const char* kNtpServer = "clock/ntpServer";
    static constexpr const char* kWebDataServerName = "web/dataServerName";
    static constexpr const char* kSnmpEnterpriseNumber = "snmp/enterpriseNumber";
    // Where the modem's ports are found: the listed-ports file (the environment variable
    // TELMARA_PORTS_FILE wins) and the names of the module's USB interfaces.
    static constexpr const char* kPortsFile = "modem/portsFile";
    static constexpr const char* kUsbPortNames = "modem/usbPortNames";
    static QString portsFile();
    static QString usbPortNames();
    // The web host that publishes the modems' firmware descriptors.
    static constexpr const char* kFirmwareHost = "firmware/host";
    static constexpr const char* kDefaultFirmwareHost = "firmware.telmara.invalid";
    static QString firmwareHost();
    // The files last opened or saved, the latest first.
    static constexpr const char* kRecentFiles = "files/recent";
    static QStringList recentFiles();
    static void setRecentFiles(const QStringList& files);
    // The width of the tree pane, as the user last dragged the splitter beside it.
    static constexpr const char* kTreePaneWidth = "window/treePaneWidth";
    static constexpr int kDefaultTreePaneWidth = 250;
    static int treePaneWidth();
    static void setTreePaneWidth(int width);
};

}  // namespace telmara
