/*
 * Edits one device record picked in the tree. UpdateDisplayData points fData at the node's
 * TDeviceRec and copies its fields into the controls while holding a self-update guard. Each
 * control's change signal, wired once in connectStores, writes only its own field back through
 * store, which tells the host about a change only when assign actually altered the field. The
 * Modbus id goes its own way through storeModbusId, where changeModbusId may refuse the new value;
 * the panel then shows the message and puts the stored id back. The group combos are refilled by
 * FillAbonentGroupsList and then reselected from the record by showGroups.
 */
#include "TfrmDevice.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/Configuration.h"
#include "model/ModbusDeviceRules.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/NameCommitter.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

namespace {

// Writes `value` into `field`; true when the field changed.
template <typename Field, typename Value>
bool assign(Field& field, Value value)
{
    // The value is first converted to the field's own type, so an int from a spin box is compared
    // as the stored type. For example, assigning true to a bool field that already holds true
    // returns false and leaves the record untouched.
    const auto converted = static_cast<Field>(value);
    if (field == converted) return false;
    field = converted;
    return true;
}

}  // namespace

// Nothing is written while storing is blocked, or when no record or no node is shown. The host
// hears of a change only when `write` returns true, so a control that re-shows the record's own
// value marks nothing as changed.
template <typename Write>
void TfrmDevice::store(Write write)
{
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    if (write(*fData)) host().configurationChanged(node);
}

// Members are built in their declaration order, and nameCommitter_ comes after edtName, so
// *edtName already exists when the committer is made. Its getter lambda reads fData at commit
// time: it names whichever record is shown then, and yields nullptr when none is.
TfrmDevice::TfrmDevice(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtName(new QLineEdit(this)),
      edtMBID(new Int64SpinBox(this)),
      edtPkgBitLen(makeSpin("edtPkgBitLen", devicerange::bitsFun1And2)),
      edtPkgRegLen(makeSpin("edtPkgRegLen", devicerange::registersFun3And4)),
      edtMaxCoilsFun15(makeSpin("edtMaxCoilsFun15", devicerange::bitsFun15)),
      edtMaxRegsFun16(makeSpin("edtMaxRegsFun16", devicerange::registersFun16)),
      edtComTimeOut(makeSpin("edtComTimeOut", devicerange::timeOutMs)),
      edtRetryNum(makeSpin("edtRetryNum", devicerange::retryNumber)),
      edtAskGroup(new RecipientGroupCombo(this)),
      edtAlarmCommunicationGroup(new RecipientGroupCombo(this)),
      rbReactNow(new QRadioButton(tr("immediate"), this)),
      rbReactAfter(new QRadioButton(tr("after"), this)),
      edtReactAfter(makeSpin("edtReactAfter", devicerange::reactAfterMs)),
      edtGenAlarmCommunicationStop(
          new QCheckBox(tr("Generate Event in case of communication error"), this)),
      edtGenAlarmCommunicationStart(
          new QCheckBox(tr("Generate Event in case of communication restore"), this)),
      edtReserved(new QCheckBox(tr("Reserv"), this)),
      nameCommitter_(newNameCommitter(*edtName, namerule::device,
                                      [this] { return fData ? &fData->Name : nullptr; }))
{
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(255);
    edtMBID->setObjectName(QStringLiteral("edtMBID"));
    edtMBID->setRange(devicerange::modbusId.minimum, devicerange::modbusId.maximum);
    // The arrows step over the ids that other devices of the channel hold.
    edtMBID->setStepTarget([this](qint64 from, int steps) -> std::optional<qint64> {
        const TreeNode* node = shownNode();
        // With no node shown there are no sibling devices to step over, so no target is offered.
        // An empty result from steppedModbusId is passed on in the same way.
        if (!node) return std::nullopt;
        const std::optional<int> id = steppedModbusId(*node, static_cast<int>(from), steps);
        if (!id) return std::nullopt;
        return *id;
    });
    edtAskGroup->setObjectName(QStringLiteral("edtAskGroup"));
    edtAlarmCommunicationGroup->setObjectName(QStringLiteral("edtAlarmCommunicationGroup"));
    rbReactNow->setObjectName(QStringLiteral("rbReactNow"));
    rbReactAfter->setObjectName(QStringLiteral("rbReactAfter"));
    edtGenAlarmCommunicationStop->setObjectName(QStringLiteral("edtGenAlarmCommunicationStop"));
    edtGenAlarmCommunicationStart->setObjectName(QStringLiteral("edtGenAlarmCommunicationStart"));
    edtReserved->setObjectName(QStringLiteral("edtReserved"));
    // The reserved box stays hidden but is still loaded from the record in UpdateDisplayData and
    // written back by checkStores, like the other two check boxes.
    edtReserved->hide();

    buildLayout();
    connectStores();
    installWheelFilter(this);
    // This fills both group combos once at start. fData is still null here, so showGroups returns
    // early and nothing is selected until a node is shown.
    FillAbonentGroupsList();
}

// The range supplies the minimum, the maximum and the arrow step, so each limit lives in one
// devicerange entry and not in the widget code.
QSpinBox* TfrmDevice::makeSpin(const char* name, const IntRange& range)
{
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(range.minimum, range.maximum);
    spin->setSingleStep(range.step);
    return spin;
}

void TfrmDevice::buildLayout()
{
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->setLabelAlignment(Qt::AlignLeft);
    // Each label gets its field as buddy, so the label's mnemonic moves focus to that field.
    const auto addRow = [form](const QString& text, QWidget* field) {
        auto* label = new QLabel(text);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    addRow(tr("Name"), edtName);
    edtName->setMinimumWidth(260);
    addRow(tr("ModBus ID"), edtMBID);
    addRow(tr("Maximum bits in request for modbus functions 1, 2"), edtPkgBitLen);
    addRow(tr("Maximum registers in request for modbus functions 3, 4"), edtPkgRegLen);
    addRow(tr("Maximum bits in request for modbus function 15"), edtMaxCoilsFun15);
    addRow(tr("Maximum registers in request for modbus function 16"), edtMaxRegsFun16);
    addRow(tr("Timeout, msec"), edtComTimeOut);
    addRow(tr("Read/write try count"), edtRetryNum);

    auto* askLabel =
        new QLabel(tr("The following group can query values and set variables in messages:"));
    askLabel->setBuddy(edtAskGroup);

    auto* reactionBox = new QGroupBox(tr("'Communication timeout' with device reaction"));
    auto* reactionLayout = new QVBoxLayout(reactionBox);
    reactionLayout->addWidget(rbReactNow);
    auto* afterRow = new QHBoxLayout;
    afterRow->addWidget(rbReactAfter);
    afterRow->addWidget(edtReactAfter);
    afterRow->addWidget(new QLabel(tr("msec")));
    afterRow->addStretch(1);
    reactionLayout->addLayout(afterRow);

    auto* errorsBox = new QGroupBox(tr(" Errors "));
    auto* errorsLayout = new QVBoxLayout(errorsBox);
    auto* receiversRow = new QHBoxLayout;
    auto* receiversLabel = new QLabel(tr("Error receivers"));
    receiversLabel->setBuddy(edtAlarmCommunicationGroup);
    receiversRow->addWidget(receiversLabel);
    receiversRow->addWidget(edtAlarmCommunicationGroup);
    receiversRow->addStretch(1);
    errorsLayout->addLayout(receiversRow);
    errorsLayout->addWidget(reactionBox);
    errorsLayout->addWidget(edtGenAlarmCommunicationStop);
    errorsLayout->addWidget(edtGenAlarmCommunicationStart);
    errorsLayout->addWidget(edtReserved);

    auto* askRow = new QHBoxLayout;
    askRow->addWidget(edtAskGroup);
    askRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(askLabel);
    layout->addLayout(askRow);
    layout->addWidget(errorsBox);
    layout->addStretch(1);
}

void TfrmDevice::connectStores()
{
    // `field` is a pointer to member of deduced type, so each spin box writes its own member and
    // assign converts the int into that member's type. The inner lambda's by-reference capture is
    // safe only because store runs it at once.
    const auto spinStores = [this](QSpinBox* spin, auto field) {
        connect(spin, &QSpinBox::valueChanged, this, [this, field](int v) {
            store([&](TDeviceRec& d) { return assign(d.*field, v); });
        });
    };
    spinStores(edtPkgBitLen, &TDeviceRec::MBBitLength);
    spinStores(edtPkgRegLen, &TDeviceRec::MBRegLength);
    spinStores(edtMaxCoilsFun15, &TDeviceRec::MBMaxCoilsFun15);
    spinStores(edtMaxRegsFun16, &TDeviceRec::MBMaxRegsFun16);
    spinStores(edtComTimeOut, &TDeviceRec::TimeOut);
    spinStores(edtRetryNum, &TDeviceRec::RetryNumber);
    // The Modbus id is stored on valueCommitted rather than on every value change, and it goes
    // through storeModbusId because the model may refuse it.
    connect(edtMBID, &Int64SpinBox::valueCommitted, this, &TfrmDevice::storeModbusId);

    connect(edtAskGroup, &RecipientGroupCombo::groupChosen, this,
            [this](int id) { store([id](TDeviceRec& d) { return assign(d.AskGroup, id); }); });
    connect(edtAlarmCommunicationGroup, &RecipientGroupCombo::groupChosen, this, [this](int id) {
        store([id](TDeviceRec& d) { return assign(d.AlarmCommGroup, id); });
    });

    // The two radio buttons and the delay are folded into one LostReaction value by
    // lostReactionValue. UpdateDisplayData splits that value back apart with lostReactionChoice.
    const auto storeReaction = [this] {
        const std::int32_t value =
            lostReactionValue(rbReactAfter->isChecked(), edtReactAfter->value());
        store([value](TDeviceRec& d) { return assign(d.LostReaction, value); });
    };
    // Switching buttons toggles both of them. Only the button that becomes checked calls
    // storeReaction, so one switch writes once.
    connect(rbReactNow, &QRadioButton::toggled, this, [storeReaction](bool checked) {
        if (checked) storeReaction();
    });
    connect(rbReactAfter, &QRadioButton::toggled, this, [storeReaction](bool checked) {
        if (checked) storeReaction();
    });
    connect(edtReactAfter, &QSpinBox::valueChanged, this, storeReaction);
    // The delay means nothing with "immediate": it is only edited with "after".
    edtReactAfter->setEnabled(false);
    // The delay field's enabled state follows rbReactAfter's checked state in both directions.
    connect(rbReactAfter, &QRadioButton::toggled, edtReactAfter, &QWidget::setEnabled);

    const auto checkStores = [this](QCheckBox* box, bool TDeviceRec::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            store([&](TDeviceRec& d) { return assign(d.*field, on); });
        });
    };
    checkStores(edtGenAlarmCommunicationStop, &TDeviceRec::GenerateCommStopAlarm);
    checkStores(edtGenAlarmCommunicationStart, &TDeviceRec::GenerateCommStartAlarm);
    checkStores(edtReserved, &TDeviceRec::Reserved);

    // After a name commit the committed node is shown again, so every control reflects what was
    // actually stored.
    connect(nameCommitter_, &NameCommitter::committed, this,
            [this](TreeNode* node) { UpdateDisplayData(node); });
}

void TfrmDevice::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);

    // A node whose data is not a TDeviceRec leaves fData null. The panel is then disabled and
    // shows no node, and store and storeModbusId refuse to write until a device is shown.
    fData = node ? node->dataAs<TDeviceRec>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) return;

    edtName->setText(fData->Name);
    edtMBID->setValue(fData->ModBusID);
    edtPkgRegLen->setValue(fData->MBRegLength);
    edtPkgBitLen->setValue(fData->MBBitLength);
    edtMaxRegsFun16->setValue(fData->MBMaxRegsFun16);
    edtMaxCoilsFun15->setValue(fData->MBMaxCoilsFun15);

    const LostReactionChoice reaction = lostReactionChoice(fData->LostReaction);
    // The delay is set before a radio button is checked, so anything reacting to the button
    // already sees the record's delay.
    edtReactAfter->setValue(reaction.afterMs);
    (reaction.after ? rbReactAfter : rbReactNow)->setChecked(true);

    edtGenAlarmCommunicationStop->setChecked(fData->GenerateCommStopAlarm);
    edtGenAlarmCommunicationStart->setChecked(fData->GenerateCommStartAlarm);
    edtReserved->setChecked(fData->Reserved);
    edtComTimeOut->setValue(fData->TimeOut);
    edtRetryNum->setValue(fData->RetryNumber);
    showGroups();
}

// Reselects both combos from the record. It is called after showing a record and after a refill,
// because refilling replaces the combo's items.
void TfrmDevice::showGroups()
{
    if (!fData) return;
    edtAlarmCommunicationGroup->showGroupOrEmpty(fData->AlarmCommGroup);
    edtAskGroup->showGroupOrEmpty(fData->AskGroup);
}

void TfrmDevice::FinishEnteringName()
{
    // The Modbus id's typed but unconfirmed text is committed first, then the name, so values
    // still being entered are stored as well.
    edtMBID->commitTypedText();
    nameCommitter_->commit();
}

void TfrmDevice::FillAbonentGroupsList()
{
    // The same guard as in UpdateDisplayData is held while both combos are refilled and
    // reselected.
    SelfUpdateGuard guard(selfUpdate_);
    const Recipients& recipients = host().configuration().recipients();
    edtAlarmCommunicationGroup->fill(recipients);
    edtAskGroup->fill(recipients);
    showGroups();
}

void TfrmDevice::storeModbusId(qint64 id)
{
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    // changeModbusId both checks and applies the id; change.stored tells whether the record took
    // it. If a typed 5 is refused, the message is shown and the spin box returns to the record's
    // current id.
    const ModbusIdChange change = changeModbusId(*node, static_cast<int>(id));
    if (change.stored) {
        host().configurationChanged(node);
        return;
    }
    if (!change.message.isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                        change.message, QMessageBox::Ok, host().dialogParent());
        box.exec();
    }
    if (!fData) return;  // the panel was emptied while the message was open
    edtMBID->setValue(fData->ModBusID);
    // Focus is returned to the id field only when it can take focus, so the user can type another
    // id straight away.
    if (edtMBID->focusPolicy() != Qt::NoFocus && edtMBID->isEnabled()) edtMBID->setFocus();
}

}  // namespace telmara
