#pragma once
// Editor of the "Clock" page of the system settings: the modem's time zone, how it
// synchronises its clock, the NTP server and the synchronisation status messages.

#include "model/TimeZoneList.h"
#include "ui/editors/EditorPanel.h"

class QComboBox;
class QLabel;

namespace telmara {

struct TSystemSettings;

class TfrmSystemSettingsClock : public EditorPanel {
    Q_OBJECT
public:
    // `zones` is the window's time-zone list, read at start; it outlives the panel.
    TfrmSystemSettingsClock(EditorHost& host, const TimeZoneList& zones, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    // Shows or hides the red notice and enables the controls for the chosen synchronisation.
    void UpdateNotice();

private:
    void fillZones();
    void storeZone(int index);
    void storeTimeSync(int index);
    void storeNtpServer();
    void storeStatusMessage(int index);
    void changed();

    const TimeZoneList& zones_;        // not owned
    TSystemSettings* fData = nullptr;  // not owned; the shown node's record
    // Child widgets are owned by the panel.
    QComboBox* cbTimeZone;
    QComboBox* cbTimeSync;
    QLabel* lblNotice;
    QComboBox* cbNtpServer;
    QComboBox* cbStatusMessage;
};

}  // namespace telmara
