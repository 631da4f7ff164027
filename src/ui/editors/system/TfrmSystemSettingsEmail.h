#pragma once
// Editor of the "Email" page of the system settings: the outgoing and incoming mail servers
// and the mail account.

#include <vector>

#include "ui/editors/EditorPanel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace telmara {

struct TSystemSettings;

class TfrmSystemSettingsEmail : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmSystemSettingsEmail(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;

private:
    void updateEnabling();
    // Stores `field` when it differs, then announces the change.
    template <typename T>
    void store(T TSystemSettings::*field, T value);

    TSystemSettings* fData = nullptr;  // not owned; the shown node's record
    // Child widgets are owned by the panel.
    QLineEdit* edtSendHost;
    QSpinBox* edtSendPort;
    QCheckBox* chkSendSsl;
    QLineEdit* edtUser;
    QLineEdit* edtPassword;
    QCheckBox* chkReceive;
    QLineEdit* edtReceiveHost;
    QSpinBox* edtReceivePort;
    QCheckBox* chkReceiveSsl;
    QComboBox* cbReceiveProtocol;
    std::vector<QWidget*> receiving_;  // the receiving controls with their labels
};

}  // namespace telmara
