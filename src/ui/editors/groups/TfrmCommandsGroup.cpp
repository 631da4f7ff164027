/*
 * Shows every command below a commands folder in a read-only GroupTable. UpdateDisplayData reads
 * the node's protocol, hides the columns that protocol does not use and empties the table. Unless
 * a document is loading, it then walks the folder with fillFrom, which recurses into nested
 * command folders and hands each command node to appendCommandRow. A row is filled from either a
 * Modbus command record or an SNMP command record, whichever the node holds.
 */
#include "TfrmCommandsGroup.h"

#include <QVBoxLayout>

#include "GroupTable.h"
#include "GroupTableText.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/PaintingSuspended.h"

namespace telmara {

namespace {

using Col = TfrmCommandsGroup::Column;

// Whether a column is shown for Modbus commands and whether it is shown for SNMP commands.
struct ColumnRule {
    Col column;
    bool modbus;
    bool snmp;
};

// With these rules Modbus hides only Variables, and SNMP keeps only Name, Variables and
// Subscribers.
constexpr ColumnRule kColumnRules[] = {
    {Col::colName, true, true},        {Col::colVariables, false, true},
    {Col::colFunction, true, false},   {Col::colType, true, false},
    {Col::colAddress, true, false},    {Col::colValue, true, false},
    {Col::colSwapBytes, true, false},  {Col::colSwapWords, true, false},
    {Col::colSubscribers, true, true},
};

}  // namespace

TfrmCommandsGroup::TfrmCommandsGroup(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      GridCmds(new GroupTable(
          {QStringLiteral("Name"), QStringLiteral("Variables"), QStringLiteral("Function"),
           QStringLiteral("Type"), QStringLiteral("Address"), QStringLiteral("Value"),
           QStringLiteral("Swap bytes"), QStringLiteral("Swap words"),
           QStringLiteral("Subscribers")},
          this))
{
    GridCmds->setObjectName(QStringLiteral("GridCmds"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GridCmds);
}

void TfrmCommandsGroup::UpdateDisplayData(TreeNode* node)
{
    // A call that arrives while selfUpdate_ is set returns at once. The guard below is built on
    // that flag for the rest of this update.
    if (selfUpdate_) return;
    SelfUpdateGuard guard(selfUpdate_);
    PaintingSuspended painting(*this);

    // fRelatedProtocol must be set before setColumnVisibility, which reads it, and before
    // appendCommandRow, which uses it to pick the SNMP binding form.
    fRelatedProtocol = MainTreeRelatedProtocol(node);
    setColumnVisibility(MainTreeNodeBelongsToSystemTags(node));
    GridCmds->clearRows();
    // While a document is read the commands are still incomplete; the window shows the
    // folder again once loading ends.
    if (node && !host().isLoading()) fillFrom(*node);
    // This also runs on an empty table, so the columns then fit their header titles.
    GridCmds->fitColumns();
    setShownNode(node);
}

void TfrmCommandsGroup::ClearData()
{
    GridCmds->clearRows();
    setShownNode(nullptr);
}

void TfrmCommandsGroup::setColumnVisibility(bool systemTags)
{
    const bool modbus = fRelatedProtocol == TProtocol::protocolModbusRTUmaster ||
                        fRelatedProtocol == TProtocol::protocolModbusTCPmaster;
    const bool snmp = fRelatedProtocol == TProtocol::protocolSNMPAgent ||
                      fRelatedProtocol == TProtocol::protocolSNMPManager;
    // modbus is tested first in the choice below, so it decides whenever it holds.
    if (modbus || snmp) {
        for (const ColumnRule& rule : kColumnRules)
            GridCmds->setColumnHidden(rule.column, modbus ? !rule.modbus : !rule.snmp);
    }
    if (systemTags) {
        // Under the system tags every column except Name is hidden, whatever the protocol rules
        // set just before.
        for (int c = 0; c < columnCount; ++c) GridCmds->setColumnHidden(c, c != colName);
    }
}

void TfrmCommandsGroup::fillFrom(const TreeNode& node)
{
    // Depth-first in child order, so the commands of a nested folder appear at that folder's place
    // among its siblings.
    for (const auto& child : node.children()) {
        if (child->is(TNodeType::ntCommand))
            appendCommandRow(*child);
        else if (child->is(TNodeType::ntCommandsFolder))
            fillFrom(*child);
    }
}

void TfrmCommandsGroup::appendCommandRow(const TreeNode& commandNode)
{
    const Recipients& recipients = host().configuration().recipients();
    // A node that holds neither a Modbus nor an SNMP command record adds no row.
    if (const auto* cmd = commandNode.dataAs<TCommandRec>()) {
        const int row = GridCmds->appendRow();
        GridCmds->setCellText(row, colName, cmd->Name);
        GridCmds->setCellText(row, colFunction, QString::number(cmd->WriteFunc));
        GridCmds->setCellText(row, colType, variantTypeName(cmd->ValueType));
        GridCmds->setCellText(row, colAddress, QString::number(cmd->Adress));
        GridCmds->setCellText(row, colValue, commandValuesText(cmd->Values, cmd->ValueType));
        GridCmds->setCellCheck(row, colSwapBytes, cmd->ReverseBytes);
        GridCmds->setCellCheck(row, colSwapWords, cmd->ReverseWords);
        // The Subscribers cell shows the name of the recipients group that AcceptGroup selects in
        // the open configuration.
        GridCmds->setCellText(row, colSubscribers, recipients.GetGroupName(cmd->AcceptGroup));
    } else if (const auto* snmp = commandNode.dataAs<TSnmpCommand>()) {
        // For an SNMP agent the Variables cell lists only the OIDs. Every other protocol gets
        // "oid(value)" pairs.
        const bool agent = fRelatedProtocol == TProtocol::protocolSNMPAgent;
        const int row = GridCmds->appendRow();
        GridCmds->setCellText(row, colName, snmp->Name);
        GridCmds->setCellText(row, colVariables, snmpBindingsText(*snmp, agent));
        GridCmds->setCellText(row, colSubscribers, recipients.GetGroupName(snmp->AcceptGroup));
    }
}

}  // namespace telmara
