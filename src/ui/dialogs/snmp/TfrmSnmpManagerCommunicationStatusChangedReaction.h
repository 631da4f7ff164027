#pragma once
// The SNMP manager's reaction to lost and restored communication: messages, the delay before
// "lost" counts and the recipients. It edits a copy; the caller takes data() when the
// dialog is accepted.

#include <QDialog>

#include "model/CommRecords.h"

class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace telmara {

class Recipients;
class RecipientGroupCombo;

class TfrmSnmpManagerCommunicationStatusChangedReaction : public QDialog {
    Q_OBJECT
public:
    TfrmSnmpManagerCommunicationStatusChangedReaction(
        const TsnmpManagerCommunicationStatusChangedReaction& reaction,
        const Recipients& recipients, QWidget* parent = nullptr);

    const TsnmpManagerCommunicationStatusChangedReaction& data() const { return fData; }

private:
    void store();

    TsnmpManagerCommunicationStatusChangedReaction fData;
    std::int32_t storedLostReaction_;
    bool fUpdating = false;
    bool delayEdited_ = false;
    QCheckBox* cbStopAlarm;
    QRadioButton* rbImmediate;
    QRadioButton* rbAfter;
    QSpinBox* seLostDelay;
    QCheckBox* cbStartAlarm;
    RecipientGroupCombo* cmbGroup;
};

}  // namespace telmara
