/*
 * Edits the name and store option of a values group and lists every value below a values folder or
 * group in a read-only GroupTable. UpdateDisplayData keeps the node's TValuesGroupRec in fData and
 * loads the name field and radio buttons under the self-update guard. It then sets the protocol's
 * columns and fills the rows recursively through fillFrom and appendValueRow. Edits of the name or
 * a radio button call storeChanges. storeChanges checks the name against the other groups of the
 * same values folder, then writes the record and caption and reports the change to the host. A
 * clash opens rejectDuplicateName, which restores the stored name.
 */
#include "TfrmValuesGroup.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <type_traits>

#include "GroupTable.h"
#include "GroupTableText.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "model/ValueTypes.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/PaintingSuspended.h"

namespace telmara {

namespace {

using Col = TfrmValuesGroup::Column;

struct ColumnRule {
    Col column;
    bool modbus;
    bool snmp;
};

// For SNMP values the Function, Address and both Swap columns are hidden. For Modbus only OID is
// hidden.
constexpr ColumnRule kColumnRules[] = {
    {Col::colGroup, true, true},      {Col::colName, true, true},
    {Col::colOid, false, true},       {Col::colFunction, true, false},
    {Col::colType, true, true},       {Col::colReadout, true, true},
    {Col::colAddress, true, false},   {Col::colUseBit, true, true},
    {Col::colBit, true, true},        {Col::colSwapBytes, true, false},
    {Col::colSwapWords, true, false}, {Col::colScaling, true, true},
};

// A one-byte value has no byte order, so its Swap bytes cell stays empty.
bool isOneByteType(std::uint8_t type)
{
    return type == valuetype::Boolean || type == valuetype::ShortInt || type == valuetype::Byte;
}

// Types that fit one 16-bit register have no word order. A Word, for example, shows Swap bytes but
// leaves Swap words empty.
bool isOneRegisterType(std::uint8_t type)
{
    return isOneByteType(type) || type == valuetype::SmallInt || type == valuetype::Word;
}

// Another values group of the folder named `name`. Values groups other than the edited one
// are compared by caption and not searched inside; every other node is searched through.
bool otherGroupNamed(const TreeNode& from, const TreeNode& edited, const QString& name)
{
    // The edited group is never compared by caption but is still searched, so its own subgroups
    // count. Groups nested inside any other group are not reached. Example: in Folder > A (edited)
    // > B, renaming A to "B" is rejected.
    for (const auto& child : from.children()) {
        if (child->is(TNodeType::ntValuesGroup) && child.get() != &edited) {
            if (child->caption() == name) return true;
        } else if (otherGroupNamed(*child, edited, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

TfrmValuesGroup::TfrmValuesGroup(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      namePanel_(new QWidget(this)),
      edtName(new QLineEdit(namePanel_)),
      rbInherit(
          new QRadioButton(QStringLiteral("Inherit saving parameters from a parent group"), this)),
      rbAfterChange(new QRadioButton(QStringLiteral("Save to db every changed value"), this)),
      rbDoNotSave(new QRadioButton(QStringLiteral("Do not save"), this)),
      GridValues(new GroupTable(
          {QStringLiteral("Group"), QStringLiteral("Name"), QStringLiteral("OID"),
           QStringLiteral("Function"), QStringLiteral("Type"), QStringLiteral("Readout"),
           QStringLiteral("Address"), QStringLiteral("Use bit"), QStringLiteral("Bit"),
           QStringLiteral("Swap bytes"), QStringLiteral("Swap words"), QStringLiteral("Scaling")},
          this))
{
    namePanel_->setObjectName(QStringLiteral("namePanel"));
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(255);
    rbInherit->setObjectName(QStringLiteral("rbInherit"));
    rbAfterChange->setObjectName(QStringLiteral("rbAfterChange"));
    rbDoNotSave->setObjectName(QStringLiteral("rbDoNotSave"));
    GridValues->setObjectName(QStringLiteral("GridValues"));

    auto* nameLayout = new QHBoxLayout(namePanel_);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    auto* nameLabel = new QLabel(QStringLiteral("Name"), namePanel_);
    nameLabel->setBuddy(edtName);
    nameLayout->addWidget(nameLabel);
    nameLayout->addWidget(edtName, 1);

    auto* storeBox = new QGroupBox(
        QStringLiteral("Parameters for saving a group of values to the server"), this);
    auto* storeLayout = new QVBoxLayout(storeBox);
    for (QRadioButton* rb : {rbInherit, rbAfterChange, rbDoNotSave}) {
        storeLayout->addWidget(rb);  // moves into the group box
        // Only the button being switched on stores anything, so each change of choice stores once.
        // false tells storeChanges that the caption is unchanged.
        connect(rb, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked) storeChanges(false);
        });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(namePanel_);
    layout->addWidget(storeBox);
    layout->addWidget(GridValues, 1);

    // textChanged also fires for setText calls, as in UpdateDisplayData and rejectDuplicateName.
    // Both of those run inside a SelfUpdateGuard.
    connect(edtName, &QLineEdit::textChanged, this, [this] { storeChanges(true); });
    // The name row starts hidden. UpdateDisplayData shows it only for a values group.
    namePanel_->hide();
}

void TfrmValuesGroup::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    PaintingSuspended painting(*this);

    // A node with no TValuesGroupRec leaves fData null, so storeChanges writes nothing for it.
    fData = node ? node->dataAs<TValuesGroupRec>() : nullptr;
    if (node) {
        edtName->setText(fData ? fData->Name : QString());
        fRelatedProtocol = MainTreeRelatedProtocol(node);
    } else {
        namePanel_->hide();
        fRelatedProtocol = TProtocol::protocolNone;
    }
    const bool isFolder = node && node->is(TNodeType::ntValuesFolder);
    // A folder has no parent group, so Inherit is disabled there.
    rbInherit->setEnabled(!isFolder);  // a folder has no parent group to inherit from
    if (fData) checkOption(fData->StoreOption);
    const bool systemTags = MainTreeNodeBelongsToSystemTags(node);
    // Groups under the system tags cannot be renamed.
    edtName->setEnabled(!systemTags);

    setColumnVisibility(systemTags);
    GridValues->clearRows();
    if (node) {
        fillFrom(*node);
        // The name row appears only for a values group, never for the folder itself.
        namePanel_->setVisible(node->is(TNodeType::ntValuesGroup));
    }
    GridValues->fitColumns();
    setShownNode(node);
}

void TfrmValuesGroup::ClearData()
{
    GridValues->clearRows();
    fData = nullptr;
    setShownNode(nullptr);
}

void TfrmValuesGroup::setColumnVisibility(bool systemTags)
{
    const bool modbus = fRelatedProtocol == TProtocol::protocolModbusRTUmaster ||
                        fRelatedProtocol == TProtocol::protocolModbusTCPmaster;
    const bool snmp = fRelatedProtocol == TProtocol::protocolSNMPManager;
    if (modbus || snmp) {
        for (const ColumnRule& rule : kColumnRules)
            GridValues->setColumnHidden(rule.column, modbus ? !rule.modbus : !rule.snmp);
    }
    if (systemTags) {
        for (int c = 0; c < columnCount; ++c)
            GridValues->setColumnHidden(c, c != colGroup && c != colName);
    }
}

void TfrmValuesGroup::fillFrom(const TreeNode& node)
{
    // The path is computed once per node. Values directly below it share this path, and nested
    // groups compute their own in the recursive call.
    const QString path = valuesGroupPath(&node);
    for (const auto& child : node.children()) {
        if (child->is(TNodeType::ntValuesGroup))
            fillFrom(*child);
        else if (child->is(TNodeType::ntValue))
            appendValueRow(path, *child);
    }
}

void TfrmValuesGroup::appendValueRow(const QString& groupPath, const TreeNode& valueNode)
{
    // While a document loads, the Scaling cells stay empty.
    const bool loading = host().isLoading();
    auto fill = [&](const auto& rec) {
        using Rec = std::decay_t<decltype(rec)>;
        // The lambda is instantiated once for TValueRec and once for TSNMPValue. if constexpr
        // compiles the Modbus-only fields and the SNMP Oid only for the type that has them.
        constexpr bool modbus = std::is_same_v<Rec, TValueRec>;
        const int row = GridValues->appendRow();
        GridValues->setCellText(row, colGroup, groupPath);
        GridValues->setCellText(row, colName, rec.Name);
        GridValues->setCellText(row, colType, variantTypeName(rec.ValueType));
        GridValues->setCellCheck(
            row, colReadout,
            static_cast<std::uint8_t>(rec.Reading) != ord(TValueReadingType::vrtByNeed));
        const bool useBit = rec.Options.contains(TTagOption::toUseBit);
        GridValues->setCellCheck(row, colUseBit, useBit);
        // When the bit is not used, the Bit cell stays empty rather than showing BitNum.
        if (useBit) GridValues->setCellText(row, colBit, QString::number(rec.BitNum));
        if (!loading)
            GridValues->setCellText(row, colScaling, scalingText(rec.Options, rec.ScaleCoef));
        if constexpr (modbus) {
            GridValues->setCellText(row, colFunction, QString::number(rec.ReadFunc));
            GridValues->setCellText(row, colAddress, QString::number(rec.Adress));
            // The Swap cells are left empty, not unchecked, for types too small to swap.
            if (!isOneByteType(rec.ValueType))
                GridValues->setCellCheck(row, colSwapBytes,
                                         rec.Options.contains(TTagOption::toReverseBytes));
            if (!isOneRegisterType(rec.ValueType))
                GridValues->setCellCheck(row, colSwapWords,
                                         rec.Options.contains(TTagOption::toReverseWords));
        } else {
            GridValues->setCellText(row, colOid, rec.Oid);
        }
    };
    if (const auto* v = valueNode.dataAs<TValueRec>())
        fill(*v);
    else if (const auto* s = valueNode.dataAs<TSNMPValue>())
        fill(*s);
}

void TfrmValuesGroup::checkOption(TStoreOption option)
{
    QRadioButton* target = nullptr;
    switch (option) {
        case TStoreOption::soInherit:
            target = rbInherit;
            break;
        case TStoreOption::soChanged:
            target = rbAfterChange;
            break;
        case TStoreOption::soDoNotSave:
            target = rbDoNotSave;
            break;
        case TStoreOption::soReserved:
            break;
    }
    if (target) {
        target->setChecked(true);
        return;
    }
    // No button stands for the stored option: check none, so that a later edit of the
    // name cannot replace the option with a stale choice.
    for (QRadioButton* rb : {rbInherit, rbAfterChange, rbDoNotSave}) {
        // Qt will not uncheck an auto-exclusive button with setChecked(false), so exclusivity is
        // turned off around each call. The toggled(false) signals this sends store nothing.
        rb->setAutoExclusive(false);
        rb->setChecked(false);
        rb->setAutoExclusive(true);
    }
}

std::optional<TStoreOption> TfrmValuesGroup::checkedOption() const
{
    // Null when no button is checked. storeChanges then keeps the stored option.
    if (rbInherit->isChecked()) return TStoreOption::soInherit;
    if (rbAfterChange->isChecked()) return TStoreOption::soChanged;
    if (rbDoNotSave->isChecked()) return TStoreOption::soDoNotSave;
    return std::nullopt;
}

void TfrmValuesGroup::storeChanges(bool nameChanged)
{
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    // Duplicate names are searched only within the nearest values folder. Without such a folder
    // nothing is stored.
    const TreeNode* folder = nearestAncestorOfType(node, TNodeType::ntValuesFolder);
    if (!folder) return;

    // The trimmed text is what gets compared and stored, so "  Pumps " becomes "Pumps".
    const QString name = edtName->text().trimmed();
    if (otherGroupNamed(*folder, *node, name)) {
        rejectDuplicateName(name);
        return;
    }
    // changed is computed before the record is written, since the comparison needs the old name
    // and option.
    const bool changed =
        fData->Name != name || (checkedOption() && fData->StoreOption != *checkedOption());
    fData->Name = name;
    if (const auto option = checkedOption()) fData->StoreOption = *option;
    // Only a values group's caption follows the name. A folder keeps its caption.
    if (node->is(TNodeType::ntValuesGroup)) node->setCaption(name);
    // Only name edits pass true. Radio-button edits report just the configuration change.
    if (nameChanged) host().nodeCaptionChanged(node);
    if (changed) host().configurationChanged(node);
}

void TfrmValuesGroup::rejectDuplicateName(const QString& name)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    QStringLiteral("Values group with name \"%1\" already exists").arg(name),
                    QMessageBox::Ok, host().dialogParent());
    box.exec();
    // box.exec runs a nested event loop, during which the panel can be cleared and fData set to
    // null.
    if (!fData) return;  // the panel was emptied while the message was open
    {
        SelfUpdateGuard guard(selfUpdate_);
        // The field goes back to the last stored name under the guard, and the focus returns to it
        // for another try.
        edtName->setText(fData->Name);
    }
    edtName->setFocus();
}

}  // namespace telmara
