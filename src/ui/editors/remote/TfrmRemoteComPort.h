#pragma once
// Editor of the connection to the web data server ("Remote connectivity"): whether and how
// the modem connects, who may start the connection by message, for how long. The whole
// editor waits while the modem may not use mobile internet. Each control stores its own
// field; the status messages the record holds are kept as stored.

#include "ui/editors/EditorPanel.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace telmara {

class Int64SpinBox;
class RecipientGroupCombo;
struct TRemoteComPortSettings;

class TfrmRemoteComPort : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmRemoteComPort(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FillAbonentGroupsList() override;

private:
    void buildLayout();
    void connectControls();
    void applyEnabling();
    void showGroup();
    template <typename Change>
    void store(Change change);
    bool gprsEnabled() const;

    TRemoteComPortSettings* fData = nullptr;  // not owned; the shown node's record

    // Child widgets are owned by the panel.
    QLabel* lblGprsNotice;
    QWidget* pnlEditor;
    QCheckBox* chkUseRemote;
    QWidget* pnlConnection;
    QRadioButton* rbPermanent;
    QRadioButton* rbByEvents;
    QWidget* pnlEventOptions;
    RecipientGroupCombo* cbGroup;
    Int64SpinBox* edtMinutes;
    QCheckBox* chkPreserve;
};

}  // namespace telmara
