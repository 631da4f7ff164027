#pragma once
// The SNMP manager's trap reception settings: transport, listening port and accepted
// versions. It edits a copy; the caller takes settings() when the dialog is accepted.

#include <QDialog>

#include "model/CommRecords.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace telmara {

class TfrmSnmpReceiveTraps : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSnmpReceiveTraps(const TSnmpManagerTrapsReceiveSettings& settings,
                                  QWidget* parent = nullptr);

    const TSnmpManagerTrapsReceiveSettings& settings() const
    {
        return fSnmpManagerTrapsReceiveSettings;
    }

private:
    void store();

    TSnmpManagerTrapsReceiveSettings fSnmpManagerTrapsReceiveSettings;
    std::uint16_t storedPort_;
    bool fUpdating = false;
    bool portEdited_ = false;
    QComboBox* cmbTransport;
    QSpinBox* sePort;
    QCheckBox* cbV1;
    QCheckBox* cbV2;
    QCheckBox* cbV3;
};

}  // namespace telmara
