#pragma once
// The security dialog of an SNMP channel: the v1/v2c communities and the v3 users. It edits
// a copy; the caller takes settings() when the dialog is accepted.

#include <QDialog>

#include "model/CommRecords.h"

class QGroupBox;
class QLineEdit;

namespace telmara {

class TfrmSnmpUSM;

class TfrmSnmpSecurity : public QDialog {
    Q_OBJECT
public:
    TfrmSnmpSecurity(const TSnmpSecuritySettings& settings, bool enable1and2Ver, bool enabled3Ver,
                     bool scenarioIsManager, QWidget* parent = nullptr);

    const TSnmpSecuritySettings& settings() const { return fSnmpSecuritySettings; }

private:
    void storeCommunities();
    void tryAccept();

    TSnmpSecuritySettings fSnmpSecuritySettings;
    bool fUpdating = false;
    bool fV3Enabled;
    QGroupBox* grpV1V2;
    QLineEdit* edtReadCommunity;
    QLineEdit* edtWriteCommunity;
    QLineEdit* edtTrapCommunity;
    QGroupBox* grpV3;
    TfrmSnmpUSM* fFrmSnmpUsm;
};

}  // namespace telmara
