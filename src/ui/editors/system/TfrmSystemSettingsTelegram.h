#pragma once
// Editor of the "Telegram" page of the system settings: the bot's key and whether the modem
// receives messages through it.

#include "ui/editors/EditorPanel.h"

class QCheckBox;
class QLineEdit;

namespace telmara {

struct TSystemSettings;

class TfrmSystemSettingsTelegram : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmSystemSettingsTelegram(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;

private:
    void storeKey(const QString& key);
    void storeReceive(bool on);

    TSystemSettings* fData = nullptr;  // not owned; the shown node's record
    // Child widgets are owned by the panel.
    QLineEdit* edtBotKey;
    QCheckBox* chkReceive;
};

}  // namespace telmara
