/*
 * Lays out and drives the editor of a Modbus read value record (TValueRec) shown for a tree node,
 * including the processing controls grouped in processing_ and the node's actions.
 * UpdateDisplayData shows the record under a self-update guard. It calls applyControlRules once
 * the function, type and checks are in place, so the ranges and enables that depend on them follow
 * them. It then takes a snapshot of the controls in shownInput_. User edits lead to store, which
 * merges the controls with that snapshot, writes the record and notifies the host only when the
 * record changed.
 */
#include "TfrmValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <limits>

#include "CodeRadioGroup.h"
#include "model/ModbusTagChoices.h"
#include "model/TagNameCommit.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "model/ValueTypes.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/actions/ActionStack.h"
#include "ui/editors/actions/BottomAddButtonLayout.h"
#include "ui/editors/shared/EditorControls.h"
#include "ui/editors/shared/ExactDoubleSpinBox.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/NameCommitter.h"
#include "ui/editors/shared/ValueProcessingControls.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {
namespace {

// A reading ordinal of kReadingCount or more has no item in edtRead and is shown as no selection.
constexpr int kReadingCount = 13;

}  // namespace

TfrmValue::TfrmValue(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtName(new QLineEdit(this)),
      edtAlias(new QLineEdit(this)),
      edtFunc(new CodeRadioGroup(tr(" Read function "), 1, this)),
      edtType(new CodeRadioGroup(tr(" Value type "), 2, this)),
      lblTypeRegCount(new QLabel(this)),
      edtRead(new QComboBox(this)),
      edtAdress(namedIntSpin(QStringLiteral("edtAdress"), 0, 65535, this)),
      edtUseBit(namedCheckBox(QStringLiteral("edtUseBit"), tr("Use bit"), this)),
      edtBitNum(namedIntSpin(QStringLiteral("edtBitNum"), 0, 15, this)),
      edtReverseBytes(namedCheckBox(QStringLiteral("edtReverseBytes"), tr("Swap bytes"), this)),
      edtReverseWords(namedCheckBox(QStringLiteral("edtReverseWords"), tr("Swap words"), this)),
      cbUnknownValue(namedCheckBox(QStringLiteral("cbUnknownValue"),
                                   tr("Treat the specified integer value (before scaling) as N/A:"),
                                   this)),
      edtUnknownValue(namedIntSpin(QStringLiteral("edtUnknownValue"),
                                   std::numeric_limits<qint64>::min(),
                                   std::numeric_limits<qint64>::max(), this)),
      edtUseScale(namedCheckBox(QStringLiteral("edtUseScale"), tr("Scale value:"), this)),
      edtScaleAct(new QComboBox(this)),
      lblScaleTo(new QLabel(tr("by"), this)),
      edtScaleTo(namedDoubleSpin(QStringLiteral("edtScaleTo"), 4, -kValueSpinLimit, kValueSpinLimit,
                                 this)),
      lblScaleOffset(new QLabel(tr("and add "), this)),
      edtScaleOffset(namedDoubleSpin(QStringLiteral("edtScaleOffset"), 1, -kValueSpinLimit,
                                     kValueSpinLimit, this)),
      edtDecimalPlaces(
          namedIntSpin(QStringLiteral("edtDecimalPlaces"), 0, kMaxDecimalPlaces, this)),
      edtDoNotSaveValue(namedCheckBox(
          QStringLiteral("edtDoNotSaveValue"),
          tr("Do not save the tag in database, despite the configuration of the parent group"),
          this)),
      edtIgnoreChanges(namedCheckBox(
          QStringLiteral("edtIgnoreChanges"),
          tr("Ignore the change in the value within the accumulated deviation"), this)),
      edtChangeToIngore(
          namedDoubleSpin(QStringLiteral("edtChangeToIngore"), 4, 0, kValueSpinLimit, this)),
      cmbWhen(new QComboBox(this)),
      actions_(new ActionStack(host, this))
{
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(255);
    edtAlias->setObjectName(QStringLiteral("edtAlias"));
    edtAlias->setMaxLength(255);
    edtFunc->setObjectName(QStringLiteral("edtFunc"));
    edtType->setObjectName(QStringLiteral("edtType"));
    lblTypeRegCount->setObjectName(QStringLiteral("lblTypeRegCount"));
    edtRead->setObjectName(QStringLiteral("edtRead"));
    edtScaleAct->setObjectName(QStringLiteral("edtScaleAct"));
    cmbWhen->setObjectName(QStringLiteral("cmbWhen"));
    actions_->setObjectName(QStringLiteral("actions"));
    // These widgets are handed to processing_, which connects, shows and collects them as one
    // group for this panel.
    processing_ = {edtUseBit,        edtBitNum,         edtUseScale,      edtScaleAct,
                   lblScaleTo,       edtScaleTo,        lblScaleOffset,   edtScaleOffset,
                   edtDecimalPlaces, edtDoNotSaveValue, edtIgnoreChanges, edtChangeToIngore,
                   cmbWhen};

    for (const FunctionChoice& f : modbusReadFunctions())
        edtFunc->addChoice(f.number, choiceText(f.caption));
    for (const ValueTypeChoice& t : modbusValueTypeChoices()) {
        QRadioButton* button = edtType->addChoice(t.code, choiceText(t.caption));
        // Each type button is named after its caption, giving one object name per type.
        button->setObjectName(QStringLiteral("type") + QString::fromLatin1(t.caption));
        button->setToolTip(choiceText(t.hint));
    }
    edtRead->addItems(valueReadingTexts());
    edtScaleAct->addItems(scaleOperationTexts());
    cmbWhen->addItems({tr("The actions will be executed when the value changes"),
                       tr("The action will be performed on any update of the value")});

    // The getters read fData each time they run, so the committers reach the record shown at
    // commit time, or get null when none is shown.
    nameCommitter_ = newNameCommitter(*edtName, namerule::tagName,
                                      [this] { return fData ? &fData->Name : nullptr; });
    aliasCommitter_ = newNameCommitter(*edtAlias, namerule::tagAlias,
                                       [this] { return fData ? &fData->Alias : nullptr; });

    buildLayout();
    connectControls();
    installWheelFilter(this);
}

void TfrmValue::buildLayout()
{
    auto* names = new QHBoxLayout;
    names->addWidget(buddyLabel(tr("Name"), edtName, this));
    names->addWidget(edtName, 1);
    names->addWidget(buddyLabel(tr("Alias"), edtAlias, this));
    names->addWidget(edtAlias, 1);

    auto* typeColumn = new QVBoxLayout;
    typeColumn->addWidget(edtType);
    typeColumn->addWidget(lblTypeRegCount);
    auto* choices = new QHBoxLayout;
    choices->addWidget(edtFunc, 0, Qt::AlignTop);
    choices->addLayout(typeColumn);
    choices->addStretch(1);

    auto* grid = new QGridLayout;
    int row = 0;
    // row++ on the last cell of a line moves on to the next line, so each row number follows from
    // the lines above it.
    grid->addWidget(buddyLabel(tr("Read out tag:"), edtRead, this), row, 0);
    grid->addWidget(edtRead, row++, 1, 1, 4, Qt::AlignLeft);
    grid->addWidget(buddyLabel(tr("Start address"), edtAdress, this), row, 0);
    grid->addWidget(edtAdress, row++, 1);
    grid->addWidget(edtUseBit, row, 0);
    grid->addWidget(edtBitNum, row++, 1);
    grid->addWidget(edtReverseBytes, row, 0);
    grid->addWidget(edtReverseWords, row++, 1, 1, 2);
    grid->addWidget(cbUnknownValue, row++, 0, 1, 5);
    grid->addWidget(edtUnknownValue, row++, 1, 1, 2);
    grid->addWidget(edtUseScale, row, 0);
    grid->addWidget(edtScaleAct, row, 1);
    grid->addWidget(lblScaleTo, row, 2, Qt::AlignRight);
    grid->addWidget(edtScaleTo, row, 3);
    grid->addWidget(lblScaleOffset, row, 4, Qt::AlignRight);
    grid->addWidget(edtScaleOffset, row++, 5);
    grid->addWidget(buddyLabel(tr("The number of decimal places when requesting in a message"),
                               edtDecimalPlaces, this),
                    row++, 0, 1, 5);
    grid->addWidget(edtDecimalPlaces, row++, 1);
    grid->addWidget(edtDoNotSaveValue, row++, 0, 1, 6);
    grid->addWidget(edtIgnoreChanges, row++, 0, 1, 6);
    grid->addWidget(edtChangeToIngore, row++, 1);
    grid->addWidget(buddyLabel(tr("Configuration of actions"), cmbWhen, this), row, 0);
    grid->addWidget(cmbWhen, row++, 1, 1, 5, Qt::AlignLeft);
    // edtScaleOffset sits in column 5, so the stretch goes to column 6, to the right of every
    // control.
    grid->setColumnStretch(6, 1);

    auto* content = new QWidget;  // owned by the scroll area
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(names);
    layout->addLayout(choices);
    layout->addLayout(grid);
    layout->addWidget(actions_);
    layout->addStretch(1);
    auto* addAction = new QPushButton(tr("Add action"), this);
    addAction->setObjectName(QStringLiteral("btnAddEvent"));
    layOutWithBottomAddButton(*this, content, *actions_, addAction, false);
}

void TfrmValue::connectControls()
{
    const auto onChange = [this] { onUserChange(); };
    connect(edtFunc, &CodeRadioGroup::chosen, this, onChange);
    connect(edtType, &CodeRadioGroup::chosen, this, onChange);
    for (QCheckBox* box : {edtUseBit, edtReverseBytes, edtReverseWords, cbUnknownValue})
        connect(box, &QCheckBox::clicked, this, onChange);
    // activated fires only on a user's choice, not on the setCurrentIndex in UpdateDisplayData.
    connect(edtRead, &QComboBox::activated, this, onChange);
    connect(edtUnknownValue, &Int64SpinBox::valueCommitted, this, onChange);
    // A new address calls store(true), which also reports a caption change to the host.
    connect(edtAdress, &Int64SpinBox::valueCommitted, this, [this] { store(true); });
    processing_.connectEdits(this, onChange, [this] { store(true); });

    // A committed name or alias may have rewritten references shown in the action panels.
    for (NameCommitter* committer : {nameCommitter_, aliasCommitter_})
        redisplayAfterCommit(committer);
}

void TfrmValue::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);

    // The action stack is detached before fData changes, so it holds no pointer into the previous
    // record.
    actions_->showActions(nullptr, nullptr, false);
    fData = node ? node->dataAs<TValueRec>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    // With no record the panel is disabled, and the controls keep whatever they showed before.
    if (!fData) return;
    const TValueRec& v = *fData;
    const auto has = [&v](TTagOption o) { return v.Options.contains(o); };

    // Every range follows the stored type before any number is shown, so no spin clamps a
    // number that the stored type allows.
    edtName->setText(v.Name);
    edtAlias->setText(v.Alias);
    edtFunc->showCode(v.ReadFunc);
    edtType->showCode(v.ValueType);
    edtUseBit->setChecked(has(TTagOption::toUseBit));
    edtUseScale->setChecked(has(TTagOption::toUseScaling));
    cbUnknownValue->setChecked(has(TTagOption::toUseNullValue));
    // applyControlRules may force the type to Boolean and change the use-bit check, so it runs
    // after the stored ones are shown.
    applyControlRules();

    const int reading = ord(v.Reading);
    edtRead->setCurrentIndex(reading < kReadingCount ? reading : -1);
    edtAdress->setValue(v.Adress);
    edtReverseBytes->setChecked(has(TTagOption::toReverseBytes));
    edtReverseWords->setChecked(has(TTagOption::toReverseWords));
    edtUnknownValue->setValue(v.NullValue);

    ValueProcessingInput shown;
    readValueProcessing(v, shown);
    processing_.show(shown, doNotSaveChoiceEnabled(node));

    // The snapshot is taken after every control has its value, so it matches what the user sees
    // before any edit.
    shownInput_ = collectInput();
    actions_->showActions(node, &fData->Actions, false);
}

void TfrmValue::applyControlRules()
{
    // With no button checked, value_or(0) passes code 0 for the function or the type.
    const ValueTypeControls c =
        valueTypeControls(edtFunc->checkedCode().value_or(0), edtUseBit->isChecked(),
                          edtType->checkedCode().value_or(0));
    for (const ValueTypeChoice& t : modbusValueTypeChoices())
        edtType->button(t.code)->setEnabled(!c.onlyBoolean || t.code == valuetype::Boolean);
    if (c.onlyBoolean) edtType->showCode(valuetype::Boolean);
    lblTypeRegCount->setVisible(c.registerLabelVisible);
    edtUseBit->setEnabled(c.useBitEnabled);
    // The use-bit check takes the rule's result, overriding the stored option when the rule
    // demands it, and edtBitNum's enabling follows it.
    edtUseBit->setChecked(c.useBit);
    edtBitNum->setEnabled(c.useBit);

    lblTypeRegCount->setText(tr("Read registers: %1").arg(c.registers));
    // This sets the bit range for the chosen type before processing_ shows a bit number.
    edtBitNum->setRange(0, c.maxBitNumber);
    edtReverseBytes->setVisible(true);
    edtReverseWords->setVisible(c.swapWordsVisible);

    processing_.applyScalingRule();
    // The N/A field is editable only while its check box is checked.
    edtUnknownValue->setEnabled(cbUnknownValue->isChecked());
}

ValueEditorInput TfrmValue::collectInput() const
{
    ValueEditorInput in;
    in.readFunc = edtFunc->checkedCode();
    in.valueType = edtType->checkedCode();
    // With no reading selected, in.reading keeps its default.
    if (edtRead->currentIndex() >= 0)
        in.reading = static_cast<TValueReadingType>(edtRead->currentIndex());
    // The cast keeps every value, because edtAdress is limited to 0..65535.
    in.adress = static_cast<std::uint16_t>(edtAdress->value());
    in.reverseBytes = edtReverseBytes->isChecked();
    in.reverseWords = edtReverseWords->isChecked();
    in.useNullValue = cbUnknownValue->isChecked();
    in.nullValue = edtUnknownValue->value();
    processing_.collect(in);
    return in;
}

void TfrmValue::store(bool resort)
{
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    const ValueEditorInput now = collectInput();
    // in starts as the controls' values; keepUntouchedNumbers adjusts it against the snapshot of
    // what was last shown or stored.
    ValueEditorInput in = now;
    keepUntouchedNumbers(in, shownInput_);
    const ValueEditorInput before = valueEditorInput(*fData);
    storeValueEditorInput(*fData, in);
    // The snapshot takes the raw control values, not the merged ones, so the next store compares
    // against what the controls held.
    shownInput_ = now;
    // Comparing the record's own input before and after tells whether anything changed, so an edit
    // that leaves the record as it was notifies nothing.
    if (valueEditorInput(*fData) == before) return;
    // With resort set, the host also hears of a caption change, before the configuration change.
    if (resort) host().nodeCaptionChanged(node);
    host().configurationChanged(node);
}

void TfrmValue::FinishEnteringName()
{
    // Both fields are committed, so text typed in either and not yet confirmed is written to the
    // record.
    nameCommitter_->commit();
    aliasCommitter_->commit();
}

void TfrmValue::FillAbonentGroupsList()
{
    // This panel has no recipient combo of its own, so only the action panels are refilled.
    actions_->FillAbonentGroupsList();
}

}  // namespace telmara
