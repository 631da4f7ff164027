/*
 * Builds the editor panel for one pin node. It shows the pin's socket, pin number and system name,
 * its alias and store option, and the per-model options: initial state, pulse, input delay,
 * pull-up and decimal places. An action stack sits below. UpdateDisplayData accepts only a node
 * with a parent, a pin and TGPIOSettings data, and showForm decides which options are visible.
 * Each control's user signal builds an InputOutputEdit with a single field set and passes it to
 * store. The alias instead goes through a NameCommitter, whose commit redisplays the node.
 */
#include "TfrmInputOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/Configuration.h"
#include "model/GpioRecords.h"
#include "model/TagNameCommit.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/actions/ActionStack.h"
#include "ui/editors/actions/BottomAddButtonLayout.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/NameCommitter.h"
#include "ui/editors/shared/PaintingSuspended.h"
#include "ui/editors/shared/WheelFilter.h"
#include "ui/editors/variables/StoreOptionButtons.h"

namespace telmara {
namespace {

QLabel* label(const QString& name, QWidget* parent, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// The range is applied at creation, so user entries stay within [minimum, maximum].
Int64SpinBox* spin(const QString& name, int minimum, int maximum, QWidget* parent)
{
    auto* s = new Int64SpinBox(parent);
    s->setObjectName(name);
    s->setRange(minimum, maximum);
    return s;
}

QCheckBox* checkBox(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

// All controls are created in the initializer list so that buildLayout and connectControls can
// place and wire them.
TfrmInputOutput::TfrmInputOutput(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      lblSocketName(label(QStringLiteral("lblSocketName"), this)),
      lblPinNumber(label(QStringLiteral("lblPinNumber"), this)),
      lblNameInSystem(label(QStringLiteral("lblNameInSystem"), this)),
      lblAliasPrefix(label(QStringLiteral("lblAliasPrefix"), this)),
      edtAlias(new QLineEdit(this)),
      rgStoreOption(new StoreOptionButtons(
          {{TStoreOption::soChanged, "rbAfterChange", tr("Save to db every changed value")},
           {TStoreOption::soDoNotSave, "rbDoNotSave", tr("Do not save")}},
          this)),
      lblInitialState(label(QStringLiteral("lblInitialState"), this, tr("Initial state:"))),
      cmbInitialState(new QComboBox(this)),
      cbImpulseOutput(
          checkBox(QStringLiteral("cbImpulseOutput"), tr("Pulse output, pulse delay, ms:"), this)),
      edtPulseDelay(spin(QStringLiteral("edtPulseDelay"), kMinPinDelay, kMaxPinDelay, this)),
      lblInputDelay(
          label(QStringLiteral("lblInputDelay"), this, tr("Delay of input triggering, ms:"))),
      edtInputDelay(spin(QStringLiteral("edtInputDelay"), kMinPinDelay, kMaxPinDelay, this)),
      cbPullUp(checkBox(QStringLiteral("cbPullUp"), tr("Enable pull-up"), this)),
      lblDecimalPlaces(label(QStringLiteral("lblDecimalPlaces"), this,
                             tr("The number of decimal places when requesting in a message"))),
      edtDecimalPlaces(spin(QStringLiteral("edtDecimalPlaces"), 0, kMaxPinDecimalPlaces, this)),
      lblActions(label(QStringLiteral("lblActions"), this)),
      actions_(new ActionStack(host, this)),
      btnAddAction(new QPushButton(this))
{
    edtAlias->setObjectName(QStringLiteral("edtAlias"));
    edtAlias->setMinimumWidth(240);
    rgStoreOption->setObjectName(QStringLiteral("storeOptions"));
    rgStoreOption->setTitle(tr("Storing value to server's database parameters"));
    cmbInitialState->setObjectName(QStringLiteral("cmbInitialState"));
    // Item index 0 means start value 0 and index 1 means 1. The handler stores the index itself as
    // the value.
    cmbInitialState->addItems({tr("0 (by default)"), QStringLiteral("1")});
    actions_->setObjectName(QStringLiteral("actions"));
    btnAddAction->setObjectName(QStringLiteral("btnAddEvent"));
    lblAliasPrefix->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblInputDelay->setBuddy(edtInputDelay);
    lblDecimalPlaces->setBuddy(edtDecimalPlaces);
    lblInitialState->setBuddy(cmbInitialState);

    using Target = NameCommitter::Target;
    // The target is resolved at commit time, so the alias always goes to the pin shown at that
    // moment. An empty Target is used when no pin is shown. The second callback lets the committer
    // skip writing while storing is blocked.
    aliasCommitter_ = new NameCommitter(
        host, *edtAlias, namerule::pinAlias,
        [this] {
            TPinConfig* pin = shownPin();
            return pin ? Target{shownNode(), &pin->Alias} : Target{};
        },
        [this] { return storingBlocked(); });

    // The committer must exist before connectControls, which connects to its committed signal.
    buildLayout();
    connectControls();
    installWheelFilter(this);
}

void TfrmInputOutput::buildLayout()
{
    auto* info = new QGridLayout;
    int row = 0;
    // Each call uses the current row and then advances it. The value label spans columns 1 and 2.
    const auto addInfo = [&](const QString& caption, QLabel* value) {
        info->addWidget(new QLabel(caption, this), row, 0);
        info->addWidget(value, row++, 1, 1, 2);
    };
    addInfo(tr("Socket name:"), lblSocketName);
    addInfo(tr("Pin # in socket:"), lblPinNumber);
    addInfo(tr("Name in system:"), lblNameInSystem);
    auto* aliasLabel = new QLabel(tr("Alias:"), this);
    aliasLabel->setBuddy(edtAlias);
    info->addWidget(aliasLabel, row, 0);
    // With zero spacing, the prefix label and the alias edit read as one name.
    auto* alias = new QHBoxLayout;
    alias->setSpacing(0);
    alias->addWidget(lblAliasPrefix);
    alias->addWidget(edtAlias);
    alias->addStretch(1);
    info->addLayout(alias, row++, 1, 1, 2);
    info->setColumnStretch(2, 1);

    auto* options = new QGridLayout;
    row = 0;
    options->addWidget(lblInitialState, row, 0);
    options->addWidget(cmbInitialState, row++, 1);
    options->addWidget(cbImpulseOutput, row, 0);
    options->addWidget(edtPulseDelay, row++, 1);
    options->addWidget(lblInputDelay, row, 0);
    options->addWidget(edtInputDelay, row++, 1);
    options->addWidget(cbPullUp, row++, 0, 1, 2);
    options->addWidget(lblDecimalPlaces, row, 0);
    options->addWidget(edtDecimalPlaces, row++, 1);
    options->setColumnStretch(2, 1);

    auto* content = new QWidget;  // owned by the scroll area
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(info);
    layout->addWidget(rgStoreOption);
    layout->addLayout(options);
    layout->addWidget(lblActions);
    layout->addWidget(actions_);
    layout->addStretch(1);
    layOutWithBottomAddButton(*this, content, *actions_, btnAddAction, false);
}

void TfrmInputOutput::connectControls()
{
    connect(cmbInitialState, &QComboBox::activated, this, [this](int index) {
        InputOutputEdit edit;
        // A negative index leaves startValue as the edit's default, so nothing is set for the
        // start value.
        if (index >= 0) edit.startValue = static_cast<std::uint8_t>(index);
        store(edit);
    });
    connect(cbImpulseOutput, &QCheckBox::clicked, this, [this](bool checked) {
        // The pulse delay box is enabled only while pulse output is checked, the same rule
        // UpdateDisplayData applies.
        edtPulseDelay->setEnabled(checked);
        InputOutputEdit edit;
        edit.impulseOutput = checked;
        store(edit);
    });
    // Both boxes write the same Delay field, which UpdateDisplayData shows in both. Their ranges
    // of kMinPinDelay to kMaxPinDelay bound the uint16 cast.
    for (Int64SpinBox* delay : {edtPulseDelay, edtInputDelay})
        connect(delay, &Int64SpinBox::valueCommitted, this, [this](qint64 value) {
            InputOutputEdit edit;
            edit.delay = static_cast<std::uint16_t>(value);
            store(edit);
        });
    connect(cbPullUp, &QCheckBox::clicked, this, [this](bool checked) {
        InputOutputEdit edit;
        edit.pullUp = checked;
        store(edit);
    });
    connect(edtDecimalPlaces, &Int64SpinBox::valueCommitted, this, [this](qint64 value) {
        InputOutputEdit edit;
        // The box range of 0 to kMaxPinDecimalPlaces bounds the uint8 cast.
        edit.decimalPlaces = static_cast<std::uint8_t>(value);
        store(edit);
    });
    connect(rgStoreOption, &StoreOptionButtons::chosen, this, [this] {
        InputOutputEdit edit;
        edit.storeOption = rgStoreOption->checkedOption();
        store(edit);
    });
    // A committed alias may have rewritten references shown in the action panels.
    connect(aliasCommitter_, &NameCommitter::committed, this, [this](TreeNode* node) {
        // The panel is refreshed only if the committed node is still the one shown.
        if (node == shownNode()) UpdateDisplayData(node);
    });
}

TPinConfig* TfrmInputOutput::shownPin() const
{
    TreeNode* node = shownNode();
    // A node without a parent never counts as a pin.
    return node && node->parent() ? node->pin() : nullptr;
}

void TfrmInputOutput::showForm(const InputOutputForm& form)
{
    lblSocketName->setText(form.socketName);
    lblPinNumber->setText(form.pinNumber);
    lblNameInSystem->setText(form.nameInSystem);
    lblAliasPrefix->setText(form.aliasPrefix);
    lblActions->setText(form.actionsHeading);
    btnAddAction->setText(form.addActionText);
    actions_->setAddButtonText(form.addActionText);
    lblInitialState->setVisible(form.showInitialState);
    cmbInitialState->setVisible(form.showInitialState);
    cbImpulseOutput->setVisible(form.showPulse);
    edtPulseDelay->setVisible(form.showPulse);
    lblInputDelay->setVisible(form.showInputDelay);
    edtInputDelay->setVisible(form.showInputDelay);
    cbPullUp->setVisible(form.showPullUp);
    cbPullUp->setEnabled(form.pullUpEnabled);
    lblDecimalPlaces->setVisible(form.showDecimalPlaces);
    edtDecimalPlaces->setVisible(form.showDecimalPlaces);
}

void TfrmInputOutput::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    // Updates run under the self-update guard, with painting suspended, until the method returns.
    PaintingSuspended painting(*this);

    // The actions are detached first, so the stack never keeps the previous node's list, even if
    // the new node is rejected.
    actions_->showActions(nullptr, nullptr, false);
    const TPinConfig* pin = node && node->parent() ? node->pin() : nullptr;
    const auto* gpio = node ? node->dataAs<TGPIOSettings>() : nullptr;
    // A node is shown only when it has both a pin and TGPIOSettings data; otherwise the panel is
    // disabled and nothing is loaded.
    setShownNode(pin && gpio ? node : nullptr);
    setEnabled(shownNode() != nullptr);
    if (!shownNode()) return;

    // The direction is cached, because store needs it for every later edit.
    output_ = isOutputPinNode(*node);
    showForm(inputOutputForm(host().configuration().modemModel(), *pin, gpio->socketName(*pin),
                             output_));
    cmbInitialState->setCurrentIndex(initialStateIndex(pin->StartValue));
    cbImpulseOutput->setChecked(pin->ImpulseOutput);
    edtPulseDelay->setValue(pin->Delay);
    // This matches the enable rule in connectControls.
    edtPulseDelay->setEnabled(pin->ImpulseOutput);
    edtInputDelay->setValue(pin->Delay);
    cbPullUp->setChecked(pin->Podtyazhka);
    edtDecimalPlaces->setValue(pin->DecimalPlaces);
    edtAlias->setText(pin->Alias);
    rgStoreOption->showOption(pin->StoreOption);
    // The actions are reattached last, once the other controls hold the new pin.
    actions_->showActions(node, &node->pin()->Actions, false);
}

void TfrmInputOutput::store(const InputOutputEdit& edit)
{
    TreeNode* node = shownNode();
    TPinConfig* pin = shownPin();
    // No edit is written while storing is blocked or when no pin is shown.
    if (storingBlocked() || !node || !pin) return;
    // The change is reported only when storeInputOutputEdit says the pin actually changed.
    if (storeInputOutputEdit(*pin, output_, edit)) host().configurationChanged(node);
}

void TfrmInputOutput::FinishEnteringName()
{
    // Commits alias text that is still being typed, through the same path as the edit's own
    // commit.
    aliasCommitter_->commit();
}

void TfrmInputOutput::FillAbonentGroupsList()
{
    actions_->FillAbonentGroupsList();
}

}  // namespace telmara
