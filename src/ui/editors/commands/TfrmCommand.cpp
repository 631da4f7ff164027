/*
 * Edits a Modbus write command record. UpdateDisplayData fills the controls under SelfUpdateGuard,
 * and most user edits call store(). store() gathers the non-list controls into a
 * CommandEditorInput, writes it, and compares the record before and after to decide on a grid
 * rebuild and a host notification. The value list is handled apart: its length follows the count
 * spin and the type's maximum through resizeCommandValues, and each edited value cell is written
 * on its own with storeCommandValueText. Name and alias go through NameCommitters, which
 * FinishEnteringName commits.
 */
#include "TfrmCommand.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/CommandValueFit.h"
#include "model/Configuration.h"
#include "model/ModbusTagChoices.h"
#include "model/TagNameCommit.h"
#include "model/TreeNode.h"
#include "model/ValueTypes.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/actions/TagPickerDelegate.h"
#include "ui/editors/shared/CommandReplyControls.h"
#include "ui/editors/shared/EditorControls.h"
#include "ui/editors/shared/ExactDoubleSpinBox.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/NameCommitter.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/WheelFilter.h"
#include "ui/editors/values/CodeRadioGroup.h"

namespace telmara {
namespace {

// The scale coefficient spin's usual bounds, from -1e9 to 1e9.
constexpr double kSpinLimit = 1e9;

// The tint of a value cell whose number its type cannot hold.
const QColor kOutOfRangeTint(255, 214, 214);

// Gives the caption of a value type for the tooltip; a code missing from the choices shows as its
// number.
QString typeCaption(std::uint8_t valueType)
{
    for (const ValueTypeChoice& t : modbusValueTypeChoices())
        if (t.code == valueType) return choiceText(t.caption);
    return QString::number(valueType);
}

}  // namespace

TfrmCommand::TfrmCommand(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtName(new QLineEdit(this)),
      edtAlias(new QLineEdit(this)),
      edtFunc(new CodeRadioGroup(tr(" Write function "), 1, this)),
      edtType(new CodeRadioGroup(tr(" Value type "), 2, this)),
      edtAdress(new Int64SpinBox(this)),
      edtValues(new Int64SpinBox(this)),
      edtReverseBytes(new QCheckBox(tr("Swap bytes"), this)),
      edtReverseWords(new QCheckBox(tr("Swap words"), this)),
      edtUseScale(new QCheckBox(tr("Scale value"), this)),
      edtScaleAct(new QComboBox(this)),
      lblScaleTo(new QLabel(tr("to"), this)),
      edtScaleTo(new ExactDoubleSpinBox(this)),
      ValsGrid(new QTableWidget(0, 2, this)),
      edtAlarmGroup(new RecipientGroupCombo(this)),
      edtCommandResult(new QComboBox(this))
{
    edtName->setObjectName(QStringLiteral("edtName"));
    edtAlias->setObjectName(QStringLiteral("edtAlias"));
    edtFunc->setObjectName(QStringLiteral("edtFunc"));
    edtType->setObjectName(QStringLiteral("edtType"));
    edtAdress->setObjectName(QStringLiteral("edtAdress"));
    edtValues->setObjectName(QStringLiteral("edtValues"));
    edtReverseBytes->setObjectName(QStringLiteral("edtReverseBytes"));
    edtReverseWords->setObjectName(QStringLiteral("edtReverseWords"));
    edtUseScale->setObjectName(QStringLiteral("edtUseScale"));
    edtScaleAct->setObjectName(QStringLiteral("edtScaleAct"));
    edtScaleTo->setObjectName(QStringLiteral("edtScaleTo"));
    ValsGrid->setObjectName(QStringLiteral("ValsGrid"));
    // The recipient group and send-result combos are run as one reply helper.
    reply_ = {edtAlarmGroup, edtCommandResult};
    reply_.setUp();

    for (const FunctionChoice& f : modbusWriteFunctions())
        edtFunc->addChoice(f.number, choiceText(f.caption));
    for (const ValueTypeChoice& t : modbusValueTypeChoices())
        edtType->addChoice(t.code, choiceText(t.caption))
            ->setObjectName(QStringLiteral("type") + QString::fromLatin1(t.caption));
    // The count's upper bound here is the overall maximum; UpdateDisplayData and applyTypeRule
    // narrow it to the type's maximum.
    edtAdress->setRange(0, 65535);
    edtValues->setRange(1, kMaxCommandValueCount);
    edtScaleAct->addItems(scaleOperationTexts());
    edtScaleTo->setDecimals(4);
    edtScaleTo->setRange(-kSpinLimit, kSpinLimit);
    // The swap options of a command are kept as stored but not offered.
    edtReverseBytes->hide();
    edtReverseWords->hide();

    ValsGrid->setHorizontalHeaderLabels({tr("Address"), tr("Value")});
    ValsGrid->verticalHeader()->hide();
    ValsGrid->setSortingEnabled(false);
    ValsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ValsGrid->horizontalHeader()->setStretchLastSection(true);
    // A value may name a tag: its cell offers the tag picker.
    ValsGrid->setItemDelegateForColumn(
        colValue,
        new TagPickerDelegate(ownerTagListing(
                                  host, [this] { return shownNode(); }, PickerField::SetValue),
                              ValsGrid));

    // Each committer reads the field through a callback, so it writes into the shown record, and
    // into nothing when none is shown.
    nameCommitter_ = newNameCommitter(*edtName, namerule::commandName,
                                      [this] { return fData ? &fData->Name : nullptr; });
    aliasCommitter_ = newNameCommitter(*edtAlias, namerule::commandAlias,
                                       [this] { return fData ? &fData->Alias : nullptr; });

    buildLayout();
    connectControls();
    FillAbonentGroupsList();
    installWheelFilter(this);
}

void TfrmCommand::buildLayout()
{
    auto* names = new QHBoxLayout;
    names->addWidget(buddyLabel(tr("Name"), edtName, this));
    names->addWidget(edtName, 1);
    names->addWidget(buddyLabel(tr("Alias"), edtAlias, this));
    names->addWidget(edtAlias, 1);

    auto* choices = new QHBoxLayout;
    choices->addWidget(edtFunc, 0, Qt::AlignTop);
    choices->addWidget(edtType, 0, Qt::AlignTop);
    choices->addStretch(1);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(buddyLabel(tr("Start address"), edtAdress, this), row, 0);
    grid->addWidget(edtAdress, row++, 1);
    grid->addWidget(buddyLabel(tr("values count"), edtValues, this), row, 0);
    grid->addWidget(edtValues, row++, 1);
    grid->addWidget(edtReverseBytes, row, 0);
    grid->addWidget(edtReverseWords, row++, 1);
    grid->addWidget(edtUseScale, row, 0);
    grid->addWidget(edtScaleAct, row, 1);
    grid->addWidget(lblScaleTo, row, 2, Qt::AlignRight);
    grid->addWidget(edtScaleTo, row++, 3);
    grid->setColumnStretch(4, 1);

    auto* explanation = new QLabel(
        tr("List of values written by the command. You can specify both an immediate value "
           "and a variable name [in square brackets]. The immediate value must match the "
           "selected type (from the group above)."),
        this);
    explanation->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(choices);
    layout->addLayout(grid);
    layout->addWidget(explanation);
    layout->addWidget(ValsGrid, 1);
    layout->addLayout(reply_.newLayout(this));
}

void TfrmCommand::connectControls()
{
    // The function may force the Boolean type, so the rules run first and applyTypeRule then reads
    // the forced type.
    connect(edtFunc, &CodeRadioGroup::chosen, this, [this] {
        applyControlRules();
        store(applyTypeRule(), false);
    });
    connect(edtType, &CodeRadioGroup::chosen, this, [this] { store(applyTypeRule(), false); });
    connect(edtValues, &Int64SpinBox::valueCommitted, this,
            [this] { store(applyCountRule(), false); });
    // A new start address moves every address cell and may re-sort the node, hence resort true.
    connect(edtAdress, &Int64SpinBox::valueCommitted, this, [this] { store(false, true); });
    // clicked fires only for the user's click, not for UpdateDisplayData's setChecked.
    connect(edtUseScale, &QCheckBox::clicked, this, [this] {
        applyControlRules();
        store(false, false);
    });
    connect(edtScaleAct, &QComboBox::activated, this, [this] { store(false, false); });
    connect(edtScaleTo, &ExactDoubleSpinBox::valueEdited, this, [this] { store(false, false); });
    connect(edtAlarmGroup, &RecipientGroupCombo::groupChosen, this,
            [this] { store(false, false); });
    connect(edtCommandResult, &QComboBox::activated, this, [this] { store(false, false); });
    // itemChanged also fires for setItem; refreshGrid blocks the grid's signals while it fills.
    connect(ValsGrid, &QTableWidget::itemChanged, this, &TfrmCommand::onCellChanged);

    for (NameCommitter* committer : {nameCommitter_, aliasCommitter_})
        redisplayAfterCommit(committer);
}

void TfrmCommand::UpdateDisplayData(TreeNode* node)
{
    // Held for the whole fill so the controls' signals store nothing.
    SelfUpdateGuard guard(selfUpdate_);

    fData = node ? node->dataAs<TCommandRec>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) {
        // With nothing shown the grid is emptied and no row holds stale values.
        ValsGrid->setRowCount(0);
        return;
    }
    const TCommandRec& c = *fData;

    edtName->setText(c.Name);
    edtAlias->setText(c.Alias);
    edtFunc->showCode(c.WriteFunc);
    edtType->showCode(c.ValueType);
    // The count's range follows the stored type before the count is shown. A stored count
    // above it is shown cut but kept: only the user's own change of the count or the type
    // shortens the list.
    edtValues->setRange(1, commandTypeControls(c).maxValueCount);
    edtValues->setValue(c.ValsCount);
    edtAdress->setValue(c.Adress);
    edtReverseBytes->setChecked(c.ReverseBytes);
    edtReverseWords->setChecked(c.ReverseWords);

    edtUseScale->setChecked(c.UseScaling);
    // Index 1 of the scale operation stands for multiply, as in collectInput.
    edtScaleAct->setCurrentIndex(c.ScaleMultiply ? 1 : 0);
    // A previous number outside the usual range widened it; start from the usual range.
    edtScaleTo->setRange(-kSpinLimit, kSpinLimit);
    edtScaleTo->setValue(c.ScaleCoef);
    reply_.show(host().configuration().recipients(), c.AcceptGroup, c.CommandSendReaction);
    // Run after the values are shown, because the rules read the checked function, the checked
    // type and the scale box.
    applyControlRules();
    refreshGrid();
}

void TfrmCommand::applyControlRules()
{
    // A group with no checked button counts as code 0.
    const CommandTypeControls c =
        commandTypeControls(edtFunc->checkedCode().value_or(0), edtType->checkedCode().value_or(0));
    for (const ValueTypeChoice& t : modbusValueTypeChoices())
        edtType->button(t.code)->setEnabled(!c.onlyBoolean || t.code == valuetype::Boolean);
    // The forced type is shown at once; the record takes it only when store() runs.
    if (c.onlyBoolean) edtType->showCode(valuetype::Boolean);
    const bool scaling = edtUseScale->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{edtScaleAct, lblScaleTo, edtScaleTo})
        w->setEnabled(scaling);
}

bool TfrmCommand::applyTypeRule()
{
    const CommandTypeControls c =
        commandTypeControls(edtFunc->checkedCode().value_or(0), edtType->checkedCode().value_or(0));
    // The stored count, not the one shown: a display may have shown it cut to the previous
    // type's maximum, and a type allowing more must not shorten the list.
    edtValues->setRange(1, c.maxValueCount);
    // Example: stored 20 with a new maximum of 10 shows 10, and applyCountRule then cuts the
    // record to 10. With a maximum of 100, 20 shows and nothing is cut.
    if (fData) edtValues->setValue(fData->ValsCount);  // cut to the maximum when above it
    return applyCountRule();
}

bool TfrmCommand::applyCountRule()
{
    if (!fData || storingBlocked()) return false;
    // The list is resized only when the shown count differs from the stored one, and
    // resizeCommandValues then decides whether anything changed.
    const bool changed = static_cast<int>(edtValues->value()) != fData->ValsCount &&
                         resizeCommandValues(*fData, static_cast<int>(edtValues->value()));
    // The rows follow the resized list at once.
    if (changed) refreshGrid();
    return changed;
}

void TfrmCommand::refreshGrid()
{
    // Blocks itemChanged so filling the cells does not reach onCellChanged.
    const QSignalBlocker blocker(ValsGrid);
    ValsGrid->setRowCount(0);
    if (!fData) return;
    // Addresses follow the type shown, which a bit function may have forced.
    const std::uint8_t type = edtType->checkedCode().value_or(fData->ValueType);
    const int rows = static_cast<int>(fData->Values.size());
    ValsGrid->setRowCount(rows);
    for (int i = 0; i < rows; ++i) {
        auto* address =
            new QTableWidgetItem(QString::number(commandValueAddress(fData->Adress, type, i)));
        // Address cells can be selected but not edited.
        address->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ValsGrid->setItem(i, colAddress, address);
        auto* value = new QTableWidgetItem(
            commandValueCellText(fData->Values[static_cast<size_t>(i)], fData->ValueType));
        markValueCell(*value, type);
        ValsGrid->setItem(i, colValue, value);
    }
}

void TfrmCommand::markValueCell(QTableWidgetItem& cell, std::uint8_t valueType) const
{
    const CommandValueFit fit = commandValueFit(valueType, CommandValue{cell.text()});
    // Text that is not a number, such as a tag name in brackets, is never tinted, nor is a number
    // the type can hold.
    if (!fit.isNumber || fit.fitsType) {
        cell.setData(Qt::BackgroundRole, QVariant());
        cell.setToolTip(QString());
        return;
    }
    // A number the type cannot hold gets the tint and a tooltip with the type's range.
    cell.setBackground(kOutOfRangeTint);
    cell.setToolTip(tr("%1 holds %2: this number does not fit")
                        .arg(typeCaption(valueType), valueTypeRangeText(valueType)));
}

void TfrmCommand::onCellChanged(QTableWidgetItem* item)
{
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node || item->column() != colValue) return;
    {
        // Changing the tint and tooltip raises itemChanged again; blocking it stops this slot
        // re-entering itself.
        const QSignalBlocker blocker(ValsGrid);
        markValueCell(*item, edtType->checkedCode().value_or(fData->ValueType));
    }
    // The host is told only when the stored text actually changed.
    if (storeCommandValueText(*fData, item->row(), item->text())) host().configurationChanged(node);
}

CommandEditorInput TfrmCommand::collectInput() const
{
    CommandEditorInput in;
    in.writeFunc = edtFunc->checkedCode();
    in.valueType = edtType->checkedCode();
    in.adress = static_cast<int>(edtAdress->value());
    in.acceptGroup = edtAlarmGroup->groupId(-1);
    in.useScaling = edtUseScale->isChecked();
    in.scaleMultiply = edtScaleAct->currentIndex() == 1;
    in.scaleCoef = edtScaleTo->value();
    // With no current item the send reaction stays unset; otherwise the index is taken as the
    // enum's value.
    if (edtCommandResult->currentIndex() >= 0)
        in.sendReaction = static_cast<TResultSendReaction>(edtCommandResult->currentIndex());
    return in;
}

void TfrmCommand::store(bool listChanged, bool resort)
{
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    // Comparing before and after means a control that shows the stored value writes nothing new
    // and notifies no one.
    const CommandEditorInput before = commandEditorInput(*fData);
    storeCommandEditorInput(*fData, collectInput());
    // listChanged covers a resize of the value list, which the gathered input does not include.
    const bool changed = listChanged || commandEditorInput(*fData) != before;
    // A new address changes every address cell, so a resort rebuilds the grid even when nothing
    // else changed.
    if (resort || changed) refreshGrid();
    if (!changed) return;
    // Only the address edit passes resort, so the host re-sorts the node only then.
    if (resort) host().nodeCaptionChanged(node);
    host().configurationChanged(node);
}

void TfrmCommand::FinishEnteringName()
{
    // Both fields are committed, each through its own naming rule.
    nameCommitter_->commit();
    aliasCommitter_->commit();
}

void TfrmCommand::FillAbonentGroupsList()
{
    // Guarded so refilling the group combo stores nothing; the shown command's group is passed
    // along when one is shown.
    SelfUpdateGuard guard(selfUpdate_);
    reply_.refill(host().configuration().recipients(), fData ? &fData->AcceptGroup : nullptr);
}

}  // namespace telmara
