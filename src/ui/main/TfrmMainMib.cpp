/*
 * Shows one TfrmSnmpImport window, built on the first call with a callback that reads the tree's
 * current selection.
 */
#include "TfrmMain.h"
#include "ui/dialogs/mib/TfrmSnmpImport.h"

namespace telmara {

void TfrmMain::showMibImport()
{
    if (!snmpImport_)
        snmpImport_ = new TfrmSnmpImport(
            *this, [this] { return selectedNode(); }, programFolder_, this);
    snmpImport_->show();
    snmpImport_->raise();
    snmpImport_->activateWindow();
}

}  // namespace telmara
