/*
 * Edits the manager's lost/restored-communication reaction on the copy fData. The constructor
 * fills the widgets while fUpdating is set, then connects every editing widget to store(), which
 * rebuilds fData from all of them at each change. The original LostReaction and a delayEdited_
 * flag let lostReactionToStore() weigh the shown delay against the stored one. A recipient group
 * missing from the list is reset to the empty group before any edit.
 */
#include "TfrmSnmpManagerCommunicationStatusChangedReaction.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/Recipients.h"
#include "model/SnmpDialogRules.h"
#include "ui/editors/shared/RecipientGroupCombo.h"

namespace telmara {

TfrmSnmpManagerCommunicationStatusChangedReaction::
    TfrmSnmpManagerCommunicationStatusChangedReaction(
        const TsnmpManagerCommunicationStatusChangedReaction& reaction,
        const Recipients& recipients, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      fData(reaction),
      storedLostReaction_(reaction.LostReaction),
      cbStopAlarm(new QCheckBox(tr("Send a message when communication is lost"), this)),
      rbImmediate(new QRadioButton(tr("immediate"), this)),
      rbAfter(new QRadioButton(tr("after"), this)),
      seLostDelay(new QSpinBox(this)),
      cbStartAlarm(new QCheckBox(tr("Send a message when communication is restored"), this)),
      cmbGroup(new RecipientGroupCombo(this))
{
    setWindowTitle(tr("Communication lost/restored Settings"));
    cbStopAlarm->setObjectName(QStringLiteral("cbStopAlarm"));
    rbImmediate->setObjectName(QStringLiteral("rbImmediate"));
    rbAfter->setObjectName(QStringLiteral("rbAfter"));
    seLostDelay->setObjectName(QStringLiteral("seLostDelay"));
    cbStartAlarm->setObjectName(QStringLiteral("cbStartAlarm"));
    cmbGroup->setObjectName(QStringLiteral("cmbGroup"));

    // While this is set, store() returns at once, so nothing the constructor sets is copied into
    // fData through a signal.
    fUpdating = true;
    seLostDelay->setRange(kLostReactionMin, kLostReactionMax);
    seLostDelay->setSingleStep(kLostReactionStep);
    // The spin starts at the minimum, so a zero reaction leaves it showing the lowest delay; a
    // non-zero reaction replaces it, clamped by QSpinBox to the range.
    seLostDelay->setValue(kLostReactionMin);
    // Zero stands for an immediate reaction; any other value is a delay in milliseconds.
    if (reaction.LostReaction != 0) {
        rbAfter->setChecked(true);
        seLostDelay->setValue(reaction.LostReaction);
    } else {
        rbImmediate->setChecked(true);
    }
    cbStopAlarm->setChecked(reaction.GenerateCommStopAlarm);
    cbStartAlarm->setChecked(reaction.GenerateCommStartAlarm);
    cmbGroup->fill(recipients);
    // When showGroup finds no such group, fData changes here, so accepting without edits still
    // differs from the caller's record and copyBack reports a change.
    if (!cmbGroup->showGroup(reaction.AlarmCommGroup)) {
        fData.AlarmCommGroup = kEmptyGroupId;
        cmbGroup->showGroup(kEmptyGroupId);
    }
    fUpdating = false;

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(
        tr("Reaction settings for loss / restoration of communication on the SNMP manager "
           "channel"),
        this);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(cbStopAlarm);
    auto* lostBox = new QGroupBox(tr("Communication lost reaction"), this);
    auto* lostRow = new QHBoxLayout(lostBox);
    lostRow->addWidget(rbImmediate);
    lostRow->addWidget(rbAfter);
    lostRow->addWidget(seLostDelay);
    lostRow->addWidget(new QLabel(tr("msec"), lostBox));
    lostRow->addStretch();
    layout->addWidget(lostBox);
    layout->addWidget(cbStartAlarm);
    auto* groupLabel = new QLabel(tr("Recipients of messages with comm. errors"), this);
    groupLabel->setBuddy(cmbGroup);
    layout->addWidget(groupLabel);
    layout->addWidget(cmbGroup);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (QCheckBox* box : {cbStopAlarm, cbStartAlarm})
        connect(box, &QCheckBox::toggled, this,
                &TfrmSnmpManagerCommunicationStatusChangedReaction::store);
    // The two radio buttons are auto-exclusive siblings in lostBox, so rbAfter toggles whichever
    // one the user picks and one connection covers both.
    connect(rbAfter, &QRadioButton::toggled, this,
            &TfrmSnmpManagerCommunicationStatusChangedReaction::store);
    // Only changes after this connection mark the delay as edited; the constructor's setValue
    // calls came earlier.
    connect(seLostDelay, &QSpinBox::valueChanged, this, [this] {
        delayEdited_ = true;
        store();
    });
    connect(cmbGroup, &RecipientGroupCombo::groupChosen, this,
            &TfrmSnmpManagerCommunicationStatusChangedReaction::store);
}

void TfrmSnmpManagerCommunicationStatusChangedReaction::store()
{
    if (fUpdating) return;
    fData.GenerateCommStopAlarm = cbStopAlarm->isChecked();
    fData.GenerateCommStartAlarm = cbStartAlarm->isChecked();
    // The delay is derived from the radio choice, the shown value, whether the user touched the
    // spin and the original value, since the spin may show a clamped value nobody chose.
    fData.LostReaction = lostReactionToStore(rbAfter->isChecked(), seLostDelay->value(),
                                             delayEdited_, storedLostReaction_);
    fData.AlarmCommGroup = cmbGroup->groupId(kEmptyGroupId);
}

}  // namespace telmara
