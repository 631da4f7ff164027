/*
 * Editor panel for a TSNMPValue node: names, OID, readout frequency, value type, the shared
 * value-processing controls and the node's actions. Every edit goes through store. store collects
 * an SnmpValueInput from the controls, passes it together with shownInput_ through
 * snmpEditedInput, and writes the result to the record. It notifies the host only when the
 * record's input differs from before. UpdateDisplayData fills everything under a SelfUpdateGuard
 * and then sets shownInput_ from the controls. applyControlRules enables the scaling controls and
 * shows or hides the number controls according to the checked value type.
 */
#include "TfrmSnmpValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/TagNameCommit.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "model/ValueEditRules.h"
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
#include "ui/editors/values/CodeRadioGroup.h"

namespace telmara {
// Every widget is created in the initializer list so the body can hand valid pointers to
// processing_ and numberControls_. The spin ranges given here are the same ones that show
// restores.
TfrmSnmpValue::TfrmSnmpValue(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtName(new QLineEdit(this)),
      edtAlias(new QLineEdit(this)),
      edtOid(new QLineEdit(this)),
      edtRead(new QComboBox(this)),
      edtType(new CodeRadioGroup(
          tr(" Value type (The read out value will be converted to the specified type)"), 4, this)),
      edtUseBit(namedCheckBox(QStringLiteral("edtUseBit"), tr("Use bit"), this)),
      edtBitNum(namedIntSpin(QStringLiteral("edtBitNum"), 0, kSnmpMaxBitNumber, this)),
      edtUseScale(namedCheckBox(QStringLiteral("edtUseScale"), tr("Scale value:"), this)),
      edtScaleAct(new QComboBox(this)),
      lblScaleTo(new QLabel(tr("by"), this)),
      edtScaleTo(namedDoubleSpin(QStringLiteral("edtScaleTo"), 4, -kValueSpinLimit, kValueSpinLimit,
                                 this)),
      lblScaleOffset(new QLabel(tr("and add "), this)),
      edtScaleOffset(namedDoubleSpin(QStringLiteral("edtScaleOffset"), 1, -kValueSpinLimit,
                                     kValueSpinLimit, this)),
      lblDecimalPlaces(
          new QLabel(tr("The number of decimal places when requesting in a message"), this)),
      edtDecimalPlaces(
          namedIntSpin(QStringLiteral("edtDecimalPlaces"), 0, kSnmpMaxDecimalPlaces, this)),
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
    edtOid->setObjectName(QStringLiteral("edtOid"));
    edtOid->setMaxLength(255);
    edtRead->setObjectName(QStringLiteral("edtRead"));
    edtType->setObjectName(QStringLiteral("edtType"));
    edtScaleAct->setObjectName(QStringLiteral("edtScaleAct"));
    lblDecimalPlaces->setBuddy(edtDecimalPlaces);
    cmbWhen->setObjectName(QStringLiteral("cmbWhen"));
    actions_->setObjectName(QStringLiteral("actions"));
    // The aggregate assignment fills processing_ in its field order, so this list must keep the
    // struct's declaration order.
    processing_ = {edtUseBit,        edtBitNum,         edtUseScale,      edtScaleAct,
                   lblScaleTo,       edtScaleTo,        lblScaleOffset,   edtScaleOffset,
                   edtDecimalPlaces, edtDoNotSaveValue, edtIgnoreChanges, edtChangeToIngore,
                   cmbWhen};

    edtRead->addItems(snmpReadingTexts());
    for (const ValueTypeChoice& t : snmpValueTypeChoices()) {
        QRadioButton* button = edtType->addChoice(t.code, choiceText(t.caption));
        button->setObjectName(QStringLiteral("type") + QString::fromLatin1(t.caption));
        button->setToolTip(choiceText(t.hint));
    }
    edtScaleAct->addItems(scaleOperationTexts());
    cmbWhen->addItems({tr("Actions will be executed only on value change"),
                       tr("The action will be performed on any update of the value")});
    // The do-not-save check box and cmbWhen are not in this list, so they stay visible for every
    // value type.
    numberControls_ = {edtUseBit,        edtBitNum,        edtUseScale,      edtScaleAct,
                       lblScaleTo,       edtScaleTo,       lblScaleOffset,   edtScaleOffset,
                       lblDecimalPlaces, edtDecimalPlaces, edtIgnoreChanges, edtChangeToIngore};

    nameCommitter_ = newNameCommitter(*edtName, namerule::tagName,
                                      [this] { return fData ? &fData->Name : nullptr; });
    aliasCommitter_ = newNameCommitter(*edtAlias, namerule::tagAlias,
                                       [this] { return fData ? &fData->Alias : nullptr; });

    buildLayout();
    connectControls();
    installWheelFilter(this);
}

void TfrmSnmpValue::buildLayout()
{
    auto* names = new QGridLayout;
    names->addWidget(buddyLabel(tr("Name"), edtName, this), 0, 0);
    names->addWidget(edtName, 0, 1);
    names->addWidget(buddyLabel(tr("Alias"), edtAlias, this), 0, 2);
    names->addWidget(edtAlias, 0, 3);
    names->addWidget(buddyLabel(tr("OID"), edtOid, this), 1, 0);
    names->addWidget(edtOid, 1, 1, 1, 3);
    names->addWidget(buddyLabel(tr("Readout frequency:"), edtRead, this), 2, 0, 1, 2);
    names->addWidget(edtRead, 3, 0, 1, 4, Qt::AlignLeft);
    names->setColumnStretch(1, 1);
    names->setColumnStretch(3, 1);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(edtUseBit, row, 0);
    grid->addWidget(edtBitNum, row++, 1);
    grid->addWidget(edtUseScale, row, 0);
    grid->addWidget(edtScaleAct, row, 1);
    grid->addWidget(lblScaleTo, row, 2, Qt::AlignRight);
    grid->addWidget(edtScaleTo, row, 3);
    grid->addWidget(lblScaleOffset, row, 4, Qt::AlignRight);
    grid->addWidget(edtScaleOffset, row++, 5);
    grid->addWidget(lblDecimalPlaces, row++, 0, 1, 6);
    grid->addWidget(edtDecimalPlaces, row++, 1);
    grid->addWidget(edtDoNotSaveValue, row++, 0, 1, 7);
    grid->addWidget(edtIgnoreChanges, row++, 0, 1, 7);
    grid->addWidget(edtChangeToIngore, row++, 1);
    grid->addWidget(buddyLabel(tr("Configuration of actions"), cmbWhen, this), row, 0);
    grid->addWidget(cmbWhen, row++, 1, 1, 6, Qt::AlignLeft);
    grid->setColumnStretch(6, 1);

    auto* content = new QWidget;  // owned by the scroll area
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(names);
    layout->addWidget(edtType);
    layout->addLayout(grid);
    layout->addWidget(actions_);
    layout->addStretch(1);
    auto* addAction = new QPushButton(tr("Add action"), this);
    addAction->setObjectName(QStringLiteral("btnAddEvent"));
    layOutWithBottomAddButton(*this, content, *actions_, addAction, false);
}

void TfrmSnmpValue::connectControls()
{
    // The rules are reapplied before storing, so the enabled and visible states already reflect
    // the new choice.
    const auto onChange = [this] {
        applyControlRules();
        store(false);
    };
    // A type change stores first and then redisplays the whole node, because the shown type and
    // the controls that apply both depend on it.
    connect(edtType, &CodeRadioGroup::chosen, this, [this] {
        store(false);
        UpdateDisplayData(shownNode());
    });
    connect(edtUseBit, &QCheckBox::clicked, this, [this](bool checked) {
        // No checked button counts as Double, the same default collectInput uses.
        const std::uint8_t shown = edtType->checkedCode().value_or(valuetype::Double);
        // The adjusted type is shown before store so that collectInput reads it.
        edtType->showCode(snmpTypeAfterUseBit(checked, shown));
        store(false);
    });
    connect(edtRead, &QComboBox::activated, this, onChange);
    // The bit number and the OID pass true, so store also calls nodeCaptionChanged when the record
    // changed.
    processing_.connectEdits(this, onChange, [this] { store(true); });
    connect(edtOid, &QLineEdit::textEdited, this, [this] { store(true); });

    // A committed name or alias may have rewritten references shown in the action panels.
    for (NameCommitter* committer : {nameCommitter_, aliasCommitter_})
        redisplayAfterCommit(committer);
}

void TfrmSnmpValue::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);

    // The actions panel is cleared before fData is rebound, so it never points at the previous
    // node's action list while the record switches.
    actions_->showActions(nullptr, nullptr, false);
    fData = node ? node->dataAs<TSNMPValue>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) return;
    const TSNMPValue& v = *fData;

    edtName->setText(v.Name);
    edtAlias->setText(v.Alias);
    edtOid->setText(v.Oid);
    // A Reading with no entry shows no selection, and collectInput then leaves reading at
    // SnmpValueInput's default.
    edtRead->setCurrentIndex(v.Reading < edtRead->count() ? v.Reading : -1);
    edtType->showCode(snmpShownValueType(v.ValueType));
    ValueProcessingInput shown;
    readValueProcessing(v, shown);
    // readValueProcessing fills the optionals that show expects to be filled.
    processing_.show(shown, doNotSaveChoiceEnabled(node));
    // The rules run after show because they read the check boxes and the value type that show just
    // set.
    applyControlRules();

    // shownInput_ is taken from the controls rather than the record, so it matches exactly what
    // the user sees, including unselected choices.
    shownInput_ = collectInput();
    // The actions come last and point at the record's own list.
    actions_->showActions(node, &fData->Actions, false);
}

void TfrmSnmpValue::applyControlRules()
{
    processing_.applyScalingRule();
    const bool numbers =
        snmpTypeShowsNumberControls(edtType->checkedCode().value_or(valuetype::Double));
    for (QWidget* w : numberControls_) w->setVisible(numbers);
}

SnmpValueInput TfrmSnmpValue::collectInput() const
{
    SnmpValueInput in;
    in.oid = edtOid->text();
    if (edtRead->currentIndex() >= 0)
        in.reading = static_cast<std::uint8_t>(edtRead->currentIndex());
    // No checked button is stored as "Double".
    in.valueType = edtType->checkedCode().value_or(valuetype::Double);
    processing_.collect(in);
    return in;
}

void TfrmSnmpValue::store(bool resort)
{
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    const SnmpValueInput now = collectInput();
    // before is read from the record before the write so the change check compares the record with
    // itself.
    const SnmpValueInput before = snmpValueInput(*fData);
    storeSnmpValueInput(*fData, snmpEditedInput(now, shownInput_));
    // shownInput_ advances even when nothing changed, so the next edit is compared with what the
    // controls now show.
    shownInput_ = now;
    // For example, typing the same OID back in leaves the record's input equal to before, and the
    // host is not told.
    if (snmpValueInput(*fData) == before) return;
    if (resort) host().nodeCaptionChanged(node);
    host().configurationChanged(node);
}

void TfrmSnmpValue::FinishEnteringName()
{
    // Numbers typed but not yet confirmed belong to this node too (before a save or when
    // the selection moves).
    edtBitNum->commitTypedText();
    edtDecimalPlaces->commitTypedText();
    nameCommitter_->commit();
    aliasCommitter_->commit();
}

void TfrmSnmpValue::FillAbonentGroupsList()
{
    // Only the actions panel lists recipient groups here.
    actions_->FillAbonentGroupsList();
}

}  // namespace telmara
