/*
 * Each opener builds its dialog on the stack from the caller's record and runs it modally with
 * exec(). It then hands the dialog's edited copy to copyBack, which writes that copy into the
 * record only on OK and only when it differs.
 */
#include "SnmpDialogs.h"

#include "TfrmSnmpManagerCommunicationStatusChangedReaction.h"
#include "TfrmSnmpReceiveTraps.h"
#include "TfrmSnmpSecurity.h"
#include "TfrmTrapHostsSettings.h"

namespace telmara {

namespace {

// Writes `edited` back into `record` when the dialog was accepted; true when that changed it.
template <typename Record>
bool copyBack(int result, const Record& edited, Record& record)
{
    // Cancel, closing the window, or OK with nothing changed all leave the record alone and return
    // false; the comparison relies on the record type's operator==.
    if (result != QDialog::Accepted || edited == record) return false;
    record = edited;
    return true;
}

}  // namespace

bool editSnmpSecurity(QWidget* parent, TSnmpSecuritySettings& settings, bool enable1and2Ver,
                      bool enable3Ver, SnmpScenario scenario)
{
    // The scenario enum becomes the dialog's bool, true only for Manager.
    TfrmSnmpSecurity dialog(settings, enable1and2Ver, enable3Ver, scenario == SnmpScenario::Manager,
                            parent);
    const int result = dialog.exec();
    return copyBack(result, dialog.settings(), settings);
}

bool editTrapHosts(QWidget* parent, TTrapHosts& hosts)
{
    TfrmTrapHostsSettings dialog(hosts, parent);
    const int result = dialog.exec();
    return copyBack(result, dialog.hosts(), hosts);
}

bool editTrapReception(QWidget* parent, TSnmpManagerTrapsReceiveSettings& settings)
{
    TfrmSnmpReceiveTraps dialog(settings, parent);
    const int result = dialog.exec();
    return copyBack(result, dialog.settings(), settings);
}

bool editCommunicationReaction(QWidget* parent,
                               TsnmpManagerCommunicationStatusChangedReaction& reaction,
                               const Recipients& recipients)
{
    TfrmSnmpManagerCommunicationStatusChangedReaction dialog(reaction, recipients, parent);
    const int result = dialog.exec();
    return copyBack(result, dialog.data(), reaction);
}

}  // namespace telmara
