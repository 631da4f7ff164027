/*
 * Edits one variable record. UpdateDisplayData loads the shown node's record into the controls
 * under the self-update guard and takes a snapshot of them. Each user edit then calls store, which
 * passes the collected input to the variable edit rules and tells the host when the record
 * changed. A type click or a start-value edit reaches store through its own argument. When the
 * rules change the type or reset the start value, the whole panel is shown again from the record.
 * The actions panel is detached before each display and attached to the record again at the end.
 */
#include "TfrmVariable.h"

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

#include "model/Configuration.h"
#include "model/ModbusTagChoices.h"
#include "model/TagNameCommit.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/actions/ActionStack.h"
#include "ui/editors/actions/BottomAddButtonLayout.h"
#include "ui/editors/actions/TagPickerDelegate.h"
#include "ui/editors/actions/TagPickerEdit.h"
#include "ui/editors/shared/EditorControls.h"
#include "ui/editors/shared/ExactDoubleSpinBox.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/NameCommitter.h"
#include "ui/editors/shared/WheelFilter.h"
#include "ui/editors/values/CodeRadioGroup.h"

namespace telmara {
namespace {

// Outer bound of the real spins in both directions; the dead-band spin uses only 0 up to it.
constexpr double kSpinLimit = 1e15;

}  // namespace

TfrmVariable::TfrmVariable(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtName(new QLineEdit(this)),
      edtAlias(new QLineEdit(this)),
      edtFormula(new TagPickerEdit(this)),
      edtType(new CodeRadioGroup(tr(" Value type "), 2, this)),
      cbInitialValue(namedCheckBox(QStringLiteral("cbInitialValue"), tr("Initial value"), this)),
      edtStartValueInt(new Int64SpinBox(this)),
      edtStartValueReal(
          namedDoubleSpin(QStringLiteral("edtStartValueReal"), 4, -kSpinLimit, kSpinLimit, this)),
      cbSaveToFlashLoadAfterRestart(namedCheckBox(QStringLiteral("cbSaveToFlashLoadAfterRestart"),
                                                  tr("Save value to flash / load after reboot"),
                                                  this)),
      cbWritableExternally(
          namedCheckBox(QStringLiteral("cbWritableExternally"),
                        tr("Writable externally (via messages \"set\", %1, modbus slave, etc.)")
                            .arg(host.configuration().programDefaults().webDataServerName),
                        this)),
      edtDecimalPlaces(new Int64SpinBox(this)),
      edtDoNotSaveValue(namedCheckBox(QStringLiteral("edtDoNotSaveValue"),
                                      tr("Do not save the value in the database, despite the "
                                         "configuration of the parent group"),
                                      this)),
      edtIgnoreChanges(namedCheckBox(
          QStringLiteral("edtIgnoreChanges"),
          tr("Ignore the change in the value within the accumulated deviation"), this)),
      edtChangeToIngore(
          namedDoubleSpin(QStringLiteral("edtChangeToIngore"), 4, 0, kSpinLimit, this)),
      cmbWhen(new QComboBox(this)),
      actions_(new ActionStack(host, this))
{
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(kMaxVariableNameLength);
    edtAlias->setObjectName(QStringLiteral("edtAlias"));
    edtAlias->setMaxLength(kMaxVariableNameLength);
    edtFormula->setObjectName(QStringLiteral("edtFormula"));
    // The length limit goes on the picker's inner line edit, where the formula is typed.
    edtFormula->lineEdit()->setMaxLength(kMaxVariableFormulaLength);
    // A formula names several tags: a picked one goes in at the cursor, written short in the
    // variable's own context.
    edtFormula->setPickInsertsAtCursor(true);
    // The picker lists tags for whichever node is shown when it is used, read through shownNode(),
    // so one panel serves every variable it displays.
    edtFormula->setListingSource(ownerTagListing(
        host, [this] { return shownNode(); }, PickerField::Condition));
    edtType->setObjectName(QStringLiteral("edtType"));
    // The integer spin covers the whole 64-bit range so that any typed number reaches the
    // type's wrapping rule (300 into a Byte stores 44).
    edtStartValueInt->setObjectName(QStringLiteral("edtStartValueInt"));
    edtStartValueInt->setRange(std::numeric_limits<qint64>::min(),
                               std::numeric_limits<qint64>::max());
    edtDecimalPlaces->setObjectName(QStringLiteral("edtDecimalPlaces"));
    // A stored count beyond kMaxVariableDecimalPlaces shows clamped to it, but store keeps the
    // stored count unless the spin is changed.
    edtDecimalPlaces->setRange(0, kMaxVariableDecimalPlaces);
    cmbWhen->setObjectName(QStringLiteral("cmbWhen"));
    actions_->setObjectName(QStringLiteral("actions"));

    // One button per Modbus value type choice, carrying its code, caption and hint; a click
    // reports that code to store.
    for (const ValueTypeChoice& t : modbusValueTypeChoices()) {
        QRadioButton* button = edtType->addChoice(t.code, choiceText(t.caption));
        button->setObjectName(QStringLiteral("type") + QString::fromLatin1(t.caption));
        button->setToolTip(choiceText(t.hint));
    }
    // Index 0 runs actions on change and index 1 on any update; UpdateDisplayData and collectInput
    // both map index 1 to voDoActionsAlways.
    cmbWhen->addItems({tr("The actions will be executed when the value changes"),
                       tr("The action will be performed on any update of the value")});

    // The committers reach the record only through these getters, which give null while no
    // variable is shown.
    nameCommitter_ = newNameCommitter(*edtName, namerule::tagName,
                                      [this] { return fData ? &fData->Name : nullptr; });
    aliasCommitter_ = newNameCommitter(*edtAlias, namerule::tagAlias,
                                       [this] { return fData ? &fData->Alias : nullptr; });

    buildLayout();
    connectControls();
    installWheelFilter(this);
}

void TfrmVariable::buildLayout()
{
    auto* names = new QHBoxLayout;
    names->addWidget(buddyLabel(tr("Variable name"), edtName, this));
    names->addWidget(edtName, 1);
    names->addWidget(buddyLabel(tr("Alias"), edtAlias, this));
    names->addWidget(edtAlias, 1);

    auto* formula = new QHBoxLayout;
    formula->addWidget(buddyLabel(tr("Recalculating formula"), edtFormula, this));
    formula->addWidget(edtFormula, 1);
    auto* explanation = new QLabel(
        tr("The formula for recalculating a variable is an expression written using tags "
           "(variables, values, inputs [in square brackets]), possibly with mathematical "
           "operations. The value of the variable will be recalculated every time by the "
           "specified formula, when at least one tag specified in the formula changes.") +
            QLatin1Char('\n') +
            tr("For example: ([Device1.Tag1] + ([Device2.Tag3] / [var.var8])) * [gpio.Input1]"),
        this);
    explanation->setObjectName(QStringLiteral("lblFormulaHint"));
    explanation->setWordWrap(true);

    auto* type = new QHBoxLayout;
    type->addWidget(edtType);
    type->addStretch(1);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(cbInitialValue, row, 0);
    // Both start spins share row 0, column 1, and showStartValue keeps only one of them visible,
    // so the row advances after the second.
    grid->addWidget(edtStartValueInt, row, 1);
    grid->addWidget(edtStartValueReal, row++, 1);
    grid->addWidget(cbSaveToFlashLoadAfterRestart, row++, 0, 1, 3);
    grid->addWidget(cbWritableExternally, row++, 0, 1, 3);
    // The label fills a whole row, and its spin sits alone in column 1 of the next row.
    grid->addWidget(buddyLabel(tr("The number of decimal places when requesting in a message"),
                               edtDecimalPlaces, this),
                    row++, 0, 1, 3);
    grid->addWidget(edtDecimalPlaces, row++, 1);
    grid->addWidget(edtDoNotSaveValue, row++, 0, 1, 3);
    grid->addWidget(edtIgnoreChanges, row++, 0, 1, 3);
    grid->addWidget(edtChangeToIngore, row++, 1);
    grid->addWidget(buddyLabel(tr("Configuration of actions"), cmbWhen, this), row, 0);
    grid->addWidget(cmbWhen, row++, 1, 1, 2, Qt::AlignLeft);
    // Column 2 takes the spare width, so the spins and the combo keep their natural size.
    grid->setColumnStretch(2, 1);

    auto* content = new QWidget;  // owned by the scroll area
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(names);
    layout->addLayout(formula);
    layout->addWidget(explanation);
    layout->addLayout(type);
    layout->addLayout(grid);
    layout->addWidget(actions_);
    layout->addStretch(1);
    auto* addAction = new QPushButton(tr("Add action on value change"), this);
    addAction->setObjectName(QStringLiteral("btnAddEvent"));
    layOutWithBottomAddButton(*this, content, *actions_, addAction, false);
}

void TfrmVariable::connectControls()
{
    // The check boxes' clicked and the combo's activated signals fire on user input, not on
    // setChecked or setCurrentIndex, so filling the display does not call store through them.
    const auto onChange = [this] { store(); };
    // A type click passes its code, which makes store run the type-change rule instead of the
    // plain store.
    connect(edtType, &CodeRadioGroup::chosen, this,
            [this](int code) { store(static_cast<std::uint8_t>(code)); });
    for (QCheckBox* box : {cbInitialValue, cbSaveToFlashLoadAfterRestart, cbWritableExternally,
                           edtDoNotSaveValue, edtIgnoreChanges})
        connect(box, &QCheckBox::clicked, this, onChange);
    connect(cmbWhen, &QComboBox::activated, this, onChange);
    connect(edtFormula, &TagPickerEdit::textEdited, this, onChange);
    connect(edtDecimalPlaces, &Int64SpinBox::valueCommitted, this, onChange);
    connect(edtChangeToIngore, &ExactDoubleSpinBox::valueEdited, this, onChange);
    // The dead band means nothing while its check box is off, on display and on a click.
    edtChangeToIngore->setEnabled(false);
    // Unlike clicked, toggled also fires on setChecked, so displaying a node keeps the dead-band
    // spin enabled exactly while its box is checked.
    connect(edtIgnoreChanges, &QCheckBox::toggled, edtChangeToIngore, &QWidget::setEnabled);
    // Each start spin passes its number in its own alternative of StartSpinValue: int64 from the
    // integer spin, double from the real one.
    connect(edtStartValueInt, &Int64SpinBox::valueCommitted, this,
            [this](qint64 v) { store(std::nullopt, StartSpinValue{std::int64_t{v}}); });
    connect(edtStartValueReal, &ExactDoubleSpinBox::valueEdited, this,
            [this](double v) { store(std::nullopt, StartSpinValue{v}); });

    // A committed name or alias may have rewritten references shown in the action panels.
    for (NameCommitter* committer : {nameCommitter_, aliasCommitter_})
        redisplayAfterCommit(committer);
}

void TfrmVariable::showStartValue(const StartSpinForm& form, const StartSpinValue& value)
{
    // Only the spin for the current form is visible; the hidden one keeps whatever it last held.
    edtStartValueInt->setVisible(form.integer);
    edtStartValueReal->setVisible(!form.integer);
    if (form.integer) {
        const auto* i = std::get_if<std::int64_t>(&value);
        // A value held in the other alternative shows as 0 and is not converted here.
        edtStartValueInt->setValue(i ? *i : 0);
    } else {
        const auto* d = std::get_if<double>(&value);
        // The decimals are set first and the range is reset before the value, as for the dead-band
        // spin, so a range widened for an earlier value does not carry over.
        edtStartValueReal->setDecimals(form.decimals);
        edtStartValueReal->setRange(-kSpinLimit, kSpinLimit);
        edtStartValueReal->setValue(d ? *d : 0.0);
    }
}

void TfrmVariable::UpdateDisplayData(TreeNode* node)
{
    // The guard is held for the whole display, so signals raised by the setters below count as the
    // panel's own update and not as user edits.
    SelfUpdateGuard guard(selfUpdate_);

    // The actions panel releases the old record's list before fData moves to the new node.
    actions_->showActions(nullptr, nullptr, false);
    // When there is no node, or its data is not a variable record, the panel is disabled and has
    // no shown node.
    fData = node ? node->dataAs<TVariableRec>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) return;
    const TVariableRec& v = *fData;

    edtName->setText(v.Name);
    edtAlias->setText(v.Alias);
    edtFormula->setText(v.Formula);
    // The button shows the record's type as mapped by shownVariableType, and the start spin takes
    // the form and value the rules derive from that type.
    edtType->showCode(shownVariableType(v.varType));
    showStartValue(startSpinForm(v.varType), shownStartValue(v.varType, v.StartValue));
    cbInitialValue->setChecked(v.UseInitialValue);
    // The start spins follow the stored flag, both here and after each store.
    edtStartValueInt->setEnabled(v.UseInitialValue);
    edtStartValueReal->setEnabled(v.UseInitialValue);

    cbSaveToFlashLoadAfterRestart->setChecked(
        v.VariableOptions.contains(TVariableOption::voSaveToFlash));
    cbWritableExternally->setChecked(
        v.VariableOptions.contains(TVariableOption::voWritableExternally));
    edtDecimalPlaces->setValue(v.DecimalPlaces);
    // The node decides whether the database opt-out can be changed; its check mark shows the
    // stored option either way.
    edtDoNotSaveValue->setEnabled(variableDoNotSaveChoiceEnabled(node));
    edtDoNotSaveValue->setChecked(v.Options.contains(TTagOption::toDoNotSaveToDB));
    edtIgnoreChanges->setChecked(v.Options.contains(TTagOption::toUseIgnoreInterval));
    // A previous node's number outside the usual range widened it; start from it again.
    edtChangeToIngore->setRange(0, kSpinLimit);
    edtChangeToIngore->setValue(v.IgnoreChange);
    cmbWhen->setCurrentIndex(v.VariableOptions.contains(TVariableOption::voDoActionsAlways) ? 1
                                                                                            : 0);

    // The snapshot is taken after every control is set, so it matches what is shown; store
    // compares against it.
    shownInput_ = collectInput();
    // The actions are attached last, to this record's list.
    actions_->showActions(node, &fData->Actions, false);
}

VariableEditorInput TfrmVariable::collectInput() const
{
    VariableEditorInput in;
    in.useInitialValue = cbInitialValue->isChecked();
    in.saveToFlash = cbSaveToFlashLoadAfterRestart->isChecked();
    in.writableExternally = cbWritableExternally->isChecked();
    // Read from the spin, so it lies within the spin's range and is narrowed to the 8-bit count.
    in.decimalPlaces = static_cast<std::uint8_t>(edtDecimalPlaces->value());
    in.doNotSaveToDB = edtDoNotSaveValue->isChecked();
    in.useIgnoreInterval = edtIgnoreChanges->isChecked();
    in.ignoreChange = static_cast<float>(edtChangeToIngore->value());
    in.formula = edtFormula->text();
    // Index 1 means actions run on any update.
    in.doActionsAlways = cmbWhen->currentIndex() == 1;
    return in;
}

void TfrmVariable::store(std::optional<std::uint8_t> clickedType,
                         std::optional<StartSpinValue> editedStart)
{
    TreeNode* node = shownNode();
    // Nothing is written while the panel fills itself or while no variable is shown.
    if (storingBlocked() || !fData || !node) return;
    const VariableEditorInput now = collectInput();
    VariableEditorInput in = now;
    // An unchanged count is left out of the input. For example, if the display and the current
    // reading both show the spin's maximum, the record keeps its larger stored count.
    if (in.decimalPlaces == shownInput_.decimalPlaces) in.decimalPlaces.reset();
    // The start value takes part only when a start spin was just edited.
    in.startValue = editedStart;

    // A copy taken before the rules run, used below to tell whether anything changed.
    const TVariableRec before = *fData;
    // A type click goes through clickVariableType with its code; every other edit goes through
    // storeVariableEditorInput.
    const VariableStoreOutcome outcome = clickedType ? clickVariableType(*fData, in, *clickedType)
                                                     : storeVariableEditorInput(*fData, in);
    // The snapshot takes the full reading, including a count left out of `in`, so the next store
    // compares against what is now shown.
    shownInput_ = now;
    // After the rules run, the start spins follow the record's UseInitialValue, which may differ
    // from the check box.
    edtStartValueInt->setEnabled(fData->UseInitialValue);
    edtStartValueReal->setEnabled(fData->UseInitialValue);
    // A change is judged on the record: the editor-input projection, plus the type and the start
    // value, which are compared separately.
    const bool changed = variableEditorInput(*fData) != variableEditorInput(before) ||
                         fData->varType != before.varType || fData->StartValue != before.StartValue;
    // The spin takes the new type's form and shows the converted value; a value that could
    // not be converted shows the 0 it was stored as.
    if (outcome.typeChanged || outcome.startValueReset) {
        // A full redisplay runs under its own guard, takes the snapshot again and reattaches the
        // actions.
        UpdateDisplayData(node);
    } else if (editedStart) {
        // A typed number wrapped into the type shows as stored (300 in a Byte shows 44).
        SelfUpdateGuard guard(selfUpdate_);
        showStartValue(outcome.spinForm, outcome.shownValue);
    }
    // The host is told only after the display has caught up, and only when the rules changed the
    // record.
    if (changed) host().configurationChanged(node);
}

void TfrmVariable::FinishEnteringName()
{
    // Name first, then alias; each committer writes through its own getter.
    nameCommitter_->commit();
    aliasCommitter_->commit();
}

void TfrmVariable::FillAbonentGroupsList()
{
    // In this editor, only the actions panel lists recipient groups.
    actions_->FillAbonentGroupsList();
}

}  // namespace telmara
