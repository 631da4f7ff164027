#pragma once
// Editor of how the modem treats incoming calls: data calls from a recipient group are
// answered and forwarded to a communication channel, voice calls are rejected and run a
// command. Each control stores its own field.

#include <QList>

#include "model/IncomingCallsRules.h"
#include "ui/editors/EditorPanel.h"

class QComboBox;
class QPlainTextEdit;

namespace telmara {

class Int64SpinBox;
class RecipientGroupCombo;
struct TIncomingCalls;

class TfrmIncomingCalls : public EditorPanel {
    Q_OBJECT
public:
    explicit TfrmIncomingCalls(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FillAbonentGroupsList() override;

private:
    void buildLayout();
    void connectControls();
    void showGroup();
    // Rebuilds the channel list from the channels there are now and shows the stored one.
    void fillChannels();
    template <typename Change>
    void store(Change change);

    TIncomingCalls* fData = nullptr;   // not owned; the shown node's record
    QList<ForwardingChoice> choices_;  // what the channel list's items store, in its order

    // Child widgets are owned by the panel.
    RecipientGroupCombo* cbCsdGroup;
    Int64SpinBox* edtDelay;
    Int64SpinBox* edtTimeout;
    QComboBox* cbChannel;
    QPlainTextEdit* edtVoiceCommand;
};

}  // namespace telmara
