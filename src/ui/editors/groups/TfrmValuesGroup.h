#pragma once
// Overview of a values folder or values group: its name and store option, and every value
// below it in a read-only table.

#include <optional>

#include "model/Enums.h"
#include "ui/editors/EditorPanel.h"

class QLineEdit;
class QRadioButton;

namespace telmara {

class GroupTable;
struct TValuesGroupRec;

class TfrmValuesGroup : public EditorPanel {
    Q_OBJECT
public:
    enum Column {
        colGroup,
        colName,
        colOid,
        colFunction,
        colType,
        colReadout,
        colAddress,
        colUseBit,
        colBit,
        colSwapBytes,
        colSwapWords,
        colScaling,
        columnCount
    };

    explicit TfrmValuesGroup(EditorHost& host, QWidget* parent = nullptr);

    // Shows a values folder or values group; null empties the table.
    void UpdateDisplayData(TreeNode* node) override;
    // Empties the table and forgets the node (its record may be about to be freed).
    void ClearData();

private:
    void setColumnVisibility(bool systemTags);
    void fillFrom(const TreeNode& node);
    void appendValueRow(const QString& groupPath, const TreeNode& valueNode);
    void checkOption(TStoreOption option);
    std::optional<TStoreOption> checkedOption() const;
    void storeChanges(bool nameChanged);
    void rejectDuplicateName(const QString& name);

    TValuesGroupRec* fData = nullptr;  // not owned; the shown node's record
    TProtocol fRelatedProtocol = TProtocol::protocolNone;

    QWidget* namePanel_;  // child widgets are owned by the panel
    QLineEdit* edtName;
    QRadioButton* rbInherit;
    QRadioButton* rbAfterChange;
    QRadioButton* rbDoNotSave;
    GroupTable* GridValues;
};

}  // namespace telmara
