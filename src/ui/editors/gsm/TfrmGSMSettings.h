#pragma once
// Editor of the configuration's GSM settings: SIM PIN, network registration and the search
// for available networks, mobile internet and its access point, geolocation, the modem's own
// number, radio access technology and roaming. Each control stores its own field only, so a
// stored value that no control can show stays as it is.

#include "ui/editors/EditorPanel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace telmara {

struct TGSMSettings;

class TfrmGSMSettings : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmGSMSettings(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void modemAvailabilityChanged() override;

private:
    void buildLayout();
    void connectControls();
    void applyEnabling();
    // Runs `change` on the record after the user changed a control, unless storing is
    // blocked; reports the change when the record differs afterwards.
    template <typename Change>
    void store(Change change);
    void storeText(QLineEdit* edit, QString TGSMSettings::*field);
    // Shows the notices of the PIN and code fields while their entries are not stored.
    void showEntryNotices();
    void startNetworkSearch();
    void takeChosenNetwork(const QString& code);

    TGSMSettings* fData = nullptr;  // not owned; the shown node's record

    // Child widgets are owned by the panel.
    QLineEdit* edtPin;
    QLabel* lblPinNotice;
    QRadioButton* rbAutomatic;
    QRadioButton* rbManual;
    QLineEdit* edtNetworkCode;
    QLabel* lblNetworkCodeNotice;
    QPushButton* btnSelectNetwork;
    QCheckBox* chkUseGprs;
    QGroupBox* grpGprs;
    QRadioButton* rbDefaultGprs;
    QRadioButton* rbCustomGprs;
    QWidget* accessPointBox;  // the access point fields and their labels
    QLineEdit* edtApn;
    QLineEdit* edtLogin;
    QLineEdit* edtPassword;
    QLineEdit* edtDns;
    QCheckBox* chkGeolocation;
    QLabel* lblGeolocationNotice;
    QLineEdit* edtSelfNumber;
    QComboBox* cbRat;
    QCheckBox* chkDoNotUseInRoaming;
    QCheckBox* chkSendSmsInRoaming;
};

}  // namespace telmara
