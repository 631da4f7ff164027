#pragma once
// Editor of the "System settings" node: the configuration's modem model, the sysadmin
// group, the age limit of command messages and the device password.

#include "ui/editors/EditorPanel.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace telmara {

class RecipientGroupCombo;
struct TSystemSettings;

class TfrmSystemSettings : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmSystemSettings(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FillAbonentGroupsList() override;

private:
    void modelChosen(int index);
    void storeCommandAge(int minutes);
    void storeSysadminGroup();
    void storeDevicePassword(const QString& text);
    void changed();

    TSystemSettings* fData = nullptr;  // not owned; the shown node's record
    // Child widgets are owned by the panel.
    QComboBox* cbModemModel;
    QSpinBox* edtCommandAge;
    RecipientGroupCombo* cbSysadminGroup;
    QLineEdit* edtDevicePwd;
};

}  // namespace telmara
