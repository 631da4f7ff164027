#pragma once
// Editor of the "Messages" page of the system settings: grouping delay, transliteration,
// prefix, and which delivery ways are used in which order of priority.

#include <vector>

#include "model/MessageDeliveryRules.h"
#include "ui/editors/EditorPanel.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace telmara {

struct TSystemSettings;

class TfrmSystemSettingsMessages : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmSystemSettingsMessages(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;

private:
    QGroupBox* buildPriorityGroup();
    void showPriorities(const std::vector<SendWay>& list, int selected);
    void updateEnabling();
    void movePriority(bool down);
    void restoreDefaultPriorities();
    // Stores `field` when it differs, then announces the change.
    template <typename T>
    void store(T TSystemSettings::*field, T value);

    TSystemSettings* fData = nullptr;  // not owned; the shown node's record
    std::vector<SendWay> priorities_;  // as listed
    // Child widgets are owned by the panel.
    QSpinBox* edtSendDelay;
    QCheckBox* chkTransliterate;
    QCheckBox* chkUsePrefix;
    QLineEdit* edtPrefix;
    QCheckBox* chkCommonPrefix;
    QCheckBox* chkNoSmsAtStart;
    QButtonGroup* behaviour_;
    QGroupBox* priorityGroup;
    QListWidget* lstPriorities;
    QToolButton* btnUp;
    QToolButton* btnDown;
    // Shown only while the stored priorities do not name each way once.
    QLabel* lblDamagedPriorities;
    QPushButton* btnDefaultPriorities;
};

}  // namespace telmara
