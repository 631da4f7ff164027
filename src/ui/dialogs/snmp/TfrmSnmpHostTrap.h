#pragma once
// Dialog that adds or edits one host receiving the agent's traps. The caller stores host()
// when the dialog is accepted.

#include <QDialog>

#include "model/CommRecords.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;

namespace telmara {

class TfrmSnmpHostTrap : public QDialog {
    Q_OBJECT
public:
    TfrmSnmpHostTrap(const TSnmpTrapHost& host, const QString& caption, QWidget* parent = nullptr);

    // The entered host with its name trimmed; spins the user left alone keep the stored
    // value even where their range could not show it, and so does an unknown way.
    TSnmpTrapHost host() const;

private:
    void updateEnabled();
    void tryAccept();
    QSpinBox* addSpin(int min, int max, int value, bool& edited, const char* name);

    TSnmpTrapHost stored_;
    bool portEdited_ = false;
    bool retriesEdited_ = false;
    bool timeoutEdited_ = false;
    QCheckBox* cbActive;
    QLineEdit* edtHostName;
    QComboBox* cmbTrapHostTransport;
    QSpinBox* sePort;
    QComboBox* cmbTrapWay;
    QSpinBox* seRetries;
    QSpinBox* seTimeout;
    QFormLayout* form = nullptr;  // owned by the dialog's layout
};

}  // namespace telmara
