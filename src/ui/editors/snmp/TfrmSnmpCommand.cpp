/*
 * Editor panel for a TSnmpCommand node. UpdateDisplayData binds fData to the node's record and
 * fills the names, the entry count, the reply choices and the entry grid, all under a
 * SelfUpdateGuard. Each user edit goes through store, which writes only while storing is not
 * blocked and a record is shown, and reports configurationChanged only when the write changed
 * something. The grid's shape follows the related protocol. In the trap layout each row holds a
 * tag picker in the OID column and the other columns are hidden. Otherwise each row has an OID
 * item, a data-type combo and a value item. Changing the count resizes the record's entries and
 * rebuilds the grid.
 */
#include "TfrmSnmpCommand.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/ActionPicker.h"
#include "model/CommandEditRules.h"
#include "model/Configuration.h"
#include "model/TagNameCommit.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/actions/TagPickerDelegate.h"
#include "ui/editors/actions/TagPickerEdit.h"
#include "ui/editors/shared/CommandReplyControls.h"
#include "ui/editors/shared/EditorControls.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/NameCommitter.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {
// Each caller passes a lambda that edits the record and returns true only when a field really
// changed. On a false return the configuration stays unmarked, for example when the user picks the
// group already stored.
template <typename Write>
void TfrmSnmpCommand::store(Write write)
{
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    if (write(*fData)) host().configurationChanged(node);
}

TfrmSnmpCommand::TfrmSnmpCommand(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtName(new QLineEdit(this)),
      edtAlias(new QLineEdit(this)),
      lblDescription(new QLabel(this)),
      lblValuesCount(new QLabel(this)),
      edtValues(new Int64SpinBox(this)),
      ValsGrid(new QTableWidget(0, 3, this)),
      edtAlarmGroup(new RecipientGroupCombo(this)),
      edtCommandResult(new QComboBox(this))
{
    edtName->setObjectName(QStringLiteral("edtName"));
    edtAlias->setObjectName(QStringLiteral("edtAlias"));
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblValuesCount->setObjectName(QStringLiteral("lblValuesCount"));
    lblValuesCount->setBuddy(edtValues);
    edtValues->setObjectName(QStringLiteral("edtValues"));
    // The cap keeps the count handed to onCountCommitted within 0..kMaxSnmpCommandEntries.
    edtValues->setRange(0, kMaxSnmpCommandEntries);
    ValsGrid->setObjectName(QStringLiteral("ValsGrid"));
    // reply_ only views the two combos. It must be assigned before setUp, and before buildLayout
    // asks it for its layout.
    reply_ = {edtAlarmGroup, edtCommandResult};
    reply_.setUp();

    ValsGrid->verticalHeader()->hide();
    ValsGrid->setSortingEnabled(false);
    ValsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ValsGrid->horizontalHeader()->setStretchLastSection(true);
    // A set value may name a tag: its cell offers the tag picker.
    ValsGrid->setItemDelegateForColumn(
        colValue,
        new TagPickerDelegate(ownerTagListing(
                                  host, [this] { return shownNode(); }, PickerField::SetValue),
                              ValsGrid));

    // The committers reach the field through fData at commit time. With no record, they get a null
    // target.
    nameCommitter_ = newNameCommitter(*edtName, namerule::commandName,
                                      [this] { return fData ? &fData->Name : nullptr; });
    aliasCommitter_ = newNameCommitter(*edtAlias, namerule::commandAlias,
                                       [this] { return fData ? &fData->Alias : nullptr; });

    buildLayout();
    connectControls();
    // The manager layout is applied up front so the headers and labels exist before any node is
    // shown. layoutSet_ being false forces this first application.
    applyLayout(TProtocol::protocolSNMPManager);
    FillAbonentGroupsList();
    // This covers only the widgets that exist now. The cell widgets that refreshGrid creates later
    // are not under it at this point.
    installWheelFilter(this);
}

void TfrmSnmpCommand::buildLayout()
{
    auto* names = new QHBoxLayout;
    names->addWidget(buddyLabel(tr("Name"), edtName, this));
    names->addWidget(edtName, 1);
    names->addWidget(buddyLabel(tr("Alias"), edtAlias, this));
    names->addWidget(edtAlias, 1);

    auto* count = new QHBoxLayout;
    count->addWidget(lblValuesCount);
    count->addWidget(edtValues);
    count->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addWidget(lblDescription);
    layout->addLayout(count);
    layout->addWidget(ValsGrid, 1);
    layout->addLayout(reply_.newLayout(this));
}

void TfrmSnmpCommand::connectControls()
{
    connect(edtValues, &Int64SpinBox::valueCommitted, this, &TfrmSnmpCommand::onCountCommitted);
    connect(ValsGrid, &QTableWidget::itemChanged, this, &TfrmSnmpCommand::onCellChanged);
    connect(edtAlarmGroup, &RecipientGroupCombo::groupChosen, this, [this](int id) {
        store([id](TSnmpCommand& c) {
            if (c.AcceptGroup == id) return false;
            c.AcceptGroup = id;
            return true;
        });
    });
    connect(edtCommandResult, &QComboBox::activated, this, [this](int index) {
        // The index is cast straight to the enum, so the combo's item order must follow the
        // TResultSendReaction values.
        const auto reaction = static_cast<TResultSendReaction>(index);
        store([reaction](TSnmpCommand& c) {
            if (c.CommandSendReaction == reaction) return false;
            c.CommandSendReaction = reaction;
            return true;
        });
    });
    for (NameCommitter* committer : {nameCommitter_, aliasCommitter_})
        redisplayAfterCommit(committer);
}

void TfrmSnmpCommand::applyLayout(TProtocol protocol)
{
    const SnmpCommandLayout layout = snmpCommandLayout(protocol);
    // Only a change in the trap flag rebuilds the headers and labels. A protocol switch with the
    // same flag keeps the current texts.
    if (layoutSet_ && layout.isTrap == layoutIsTrap_) return;
    layoutSet_ = true;
    layoutIsTrap_ = layout.isTrap;
    ValsGrid->setHorizontalHeaderLabels({layout.firstColumn, tr("Data type"), tr("Value")});
    ValsGrid->setColumnHidden(colDataType, layout.isTrap);
    ValsGrid->setColumnHidden(colValue, layout.isTrap);
    ValsGrid->horizontalHeader()->setSectionResizeMode(
        colOid, layout.isTrap ? QHeaderView::Stretch : QHeaderView::Interactive);
    // A fixed starting width applies only in the set-request layout, where the OID column is
    // interactive. In the trap layout it stretches instead.
    if (!layout.isTrap) ValsGrid->setColumnWidth(colOid, 260);
    lblValuesCount->setText(layout.countLabel);
    lblDescription->setText(layout.description);
}

void TfrmSnmpCommand::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);

    // A node holding any other record type gives null here, which disables the panel and empties
    // the grid.
    fData = node ? node->dataAs<TSnmpCommand>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) {
        // Clearing the rows drops cell widgets whose connections hold row numbers of the previous
        // record.
        ValsGrid->setRowCount(0);
        return;
    }
    const TSnmpCommand& c = *fData;
    fRelatedProtocol = MainTreeRelatedProtocol(node);
    // The layout must be applied before refreshGrid, which reads layoutIsTrap_ to choose each
    // row's cells.
    applyLayout(fRelatedProtocol);
    edtName->setText(c.Name);
    edtAlias->setText(c.Alias);
    edtValues->setValue(c.ValsCount);
    reply_.show(host().configuration().recipients(), c.AcceptGroup, c.CommandSendReaction);
    refreshGrid();
}

QWidget* TfrmSnmpCommand::dataTypeCell(int row, std::uint8_t type)
{
    auto* combo = new QComboBox;  // owned by the grid
    combo->addItems(snmpDataTypeNames());
    // A code without a name shows no selection and is kept until the user chooses.
    combo->setCurrentIndex(type < combo->count() ? type : -1);
    combo->setFocusPolicy(Qt::StrongFocus);
    installWheelFilter(combo);
    // The row is captured by value. This holds because refreshGrid recreates every cell whenever
    // the rows change.
    connect(combo, &QComboBox::activated, this, [this, row](int index) {
        store([row, index](TSnmpCommand& c) {
            return storeSnmpCommandDataType(c, row, static_cast<std::uint8_t>(index));
        });
    });
    return combo;
}

QWidget* TfrmSnmpCommand::tagPickerCell(int row, const QString& text)
{
    auto* picker = new TagPickerEdit;  // owned by the grid
    picker->setText(text);
    // The prefix is climbed from the command's own node, never from the tree's selection,
    // which may already show another node.
    picker->setListingSource([this] {
        TagPickerEdit::Listing listing;
        if (const TreeNode* node = shownNode()) {
            listing.defaultPrefix = defaultReferencePrefix(*node);
            listing.tree = buildPickerTree(host().configuration(), PickerField::TrapTags,
                                           TTaskType::tsUnknown, listing.defaultPrefix);
        }
        return listing;
    });
    connect(picker, &TagPickerEdit::textEdited, this, [this, row](const QString& edited) {
        // edited is captured by reference, which holds because store runs write before it returns.
        store([row, &edited](TSnmpCommand& c) {
            return storeSnmpCommandCell(c, row, SnmpCommandField::Oid, edited);
        });
    });
    return picker;
}

void TfrmSnmpCommand::refreshGrid()
{
    // Blocking the grid's signals keeps setItem from emitting itemChanged, which would send each
    // filled cell back through onCellChanged and store it.
    const QSignalBlocker blocker(ValsGrid);
    ValsGrid->setRowCount(0);
    if (!fData) return;
    const TSnmpCommand& c = *fData;
    // The row count comes from snmpCommandRowCount, and missing OIDs or values read as empty
    // strings through value(i).
    const int rows = snmpCommandRowCount(c);
    ValsGrid->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        const QString oid = c.Oids.value(i);
        if (layoutIsTrap_) {
            ValsGrid->setCellWidget(i, colOid, tagPickerCell(i, oid));
            continue;
        }
        ValsGrid->setItem(i, colOid, new QTableWidgetItem(oid));
        const auto index = static_cast<std::size_t>(i);
        // A row without a stored data type shows code 0.
        const std::uint8_t type = index < c.DataTypes.size() ? c.DataTypes[index] : 0;
        ValsGrid->setCellWidget(i, colDataType, dataTypeCell(i, type));
        ValsGrid->setItem(i, colValue, new QTableWidgetItem(c.Values.value(i)));
    }
}

void TfrmSnmpCommand::onCellChanged(QTableWidgetItem* item)
{
    // The data-type column holds a combo widget rather than an item, so its edits arrive through
    // the combo's own connection.
    if (item->column() != colOid && item->column() != colValue) return;
    const SnmpCommandField field =
        item->column() == colOid ? SnmpCommandField::Oid : SnmpCommandField::Value;
    const int row = item->row();
    const QString text = item->text();
    // The captures are by reference, which is enough because store calls the lambda synchronously.
    store([&](TSnmpCommand& c) { return storeSnmpCommandCell(c, row, field, text); });
}

void TfrmSnmpCommand::onCountCommitted(qint64 count)
{
    TreeNode* node = shownNode();
    // Committing the count already stored does nothing, so the grid is not rebuilt needlessly.
    if (storingBlocked() || !fData || !node || count == fData->ValsCount) return;
    // If the resize is refused, neither the grid nor the configuration is touched.
    if (!resizeSnmpCommandEntries(*fData, static_cast<int>(count))) return;
    // The grid is rebuilt before the host is told, so any redisplay it triggers sees the new rows.
    refreshGrid();
    host().configurationChanged(node);
}

void TfrmSnmpCommand::FinishEnteringName()
{
    // A count typed but not yet confirmed belongs to this node too.
    edtValues->commitTypedText();
    nameCommitter_->commit();
    aliasCommitter_->commit();
}

void TfrmSnmpCommand::FillAbonentGroupsList()
{
    SelfUpdateGuard guard(selfUpdate_);
    // The stored group is passed by pointer so the refill can select it again. With no record,
    // null is passed and nothing is reselected.
    reply_.refill(host().configuration().recipients(), fData ? &fData->AcceptGroup : nullptr);
}

}  // namespace telmara
