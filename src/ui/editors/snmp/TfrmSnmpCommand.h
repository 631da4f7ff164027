#pragma once
// Editor of one SNMP command: names, the list of entries (a set request's OIDs, data types
// and values under a manager channel; the tags sent with a trap under an agent channel),
// the recipient group whose requests are accepted and the reply after execution.

#include "model/SnmpEditRules.h"
#include "ui/editors/EditorPanel.h"
#include "ui/editors/shared/CommandReplyControls.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

namespace telmara {

class Int64SpinBox;
class NameCommitter;
class RecipientGroupCombo;

class TfrmSnmpCommand : public EditorPanel {
    Q_OBJECT
public:
    enum Column { colOid, colDataType, colValue };

    explicit TfrmSnmpCommand(EditorHost& host, QWidget* parent = nullptr);

    void UpdateDisplayData(TreeNode* node) override;
    void FinishEnteringName() override;
    void FillAbonentGroupsList() override;

private:
    void buildLayout();
    void connectControls();
    void applyLayout(TProtocol protocol);
    void refreshGrid();
    void onCountCommitted(qint64 count);
    void onCellChanged(QTableWidgetItem* item);
    // Stores one change; `write` returns whether the record changed.
    template <typename Write>
    void store(Write write);
    QWidget* dataTypeCell(int row, std::uint8_t type);
    QWidget* tagPickerCell(int row, const QString& text);

    TSnmpCommand* fData = nullptr;  // not owned; the shown node's record
    TProtocol fRelatedProtocol = TProtocol::protocolNone;
    bool layoutIsTrap_ = false;
    bool layoutSet_ = false;

    // Child widgets are owned by the panel.
    QLineEdit* edtName;
    QLineEdit* edtAlias;
    QLabel* lblDescription;
    QLabel* lblValuesCount;
    Int64SpinBox* edtValues;
    QTableWidget* ValsGrid;
    RecipientGroupCombo* edtAlarmGroup;
    QComboBox* edtCommandResult;
    NameCommitter* nameCommitter_;
    NameCommitter* aliasCommitter_;
    CommandReplyControls reply_;  // views of the two reply choices above
};

}  // namespace telmara
