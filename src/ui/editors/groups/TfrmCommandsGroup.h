#pragma once
// Overview of a commands folder: the device's commands in a read-only table.

#include "model/Enums.h"
#include "ui/editors/EditorPanel.h"

namespace telmara {

class GroupTable;

class TfrmCommandsGroup : public EditorPanel {
    Q_OBJECT
public:
    enum Column {
        colName,
        colVariables,
        colFunction,
        colType,
        colAddress,
        colValue,
        colSwapBytes,
        colSwapWords,
        colSubscribers,
        columnCount
    };

    explicit TfrmCommandsGroup(EditorHost& host, QWidget* parent = nullptr);

    // Shows the commands below a commands folder; null empties the table.
    void UpdateDisplayData(TreeNode* node) override;
    // Empties the table and forgets the node.
    void ClearData();

private:
    void setColumnVisibility(bool systemTags);
    void fillFrom(const TreeNode& node);
    void appendCommandRow(const TreeNode& commandNode);

    TProtocol fRelatedProtocol = TProtocol::protocolNone;
    GroupTable* GridCmds;  // owned by the panel
};

}  // namespace telmara
