/*
 * Builds the two Modbus pages from the ChannelPage helpers. Each addSpin or addChoice call creates
 * a control and its row, and gives it a lambda that writes one field of the record. show() copies
 * the same fields back into the controls. Every lambda returns assignField's result, so
 * re-entering the stored value reports no change.
 */
#include "ModbusPages.h"

#include <QComboBox>
#include <QSpinBox>

#include "model/ChannelEditRules.h"
#include "model/CommRecords.h"

namespace telmara {

ModbusMasterPage::ModbusMasterPage(ChannelStore store, QWidget* parent)
    : ChannelPage(tr("Modbus master"), std::move(store), parent),
      edtRequestDelay(
          addSpin(tr("Delay between requests, ms"), "edtRequestDelay", channelrange::requestDelayMs,
                  [](TCommChannelRec& ch, int v) { return assignField(ch.RequestDelay, v); }))
{
}

void ModbusMasterPage::show(const TCommChannelRec& channel)
{
    // Setting the value may signal an edit, but the editor runs no write while it fills itself, so
    // this only displays.
    edtRequestDelay->setValue(channel.RequestDelay);
}

ModbusSlavePage::ModbusSlavePage(ChannelStore store, QWidget* parent)
    : ChannelPage(tr("Modbus slave"), std::move(store), parent),
      edtSlaveID(addSpin(tr("Slave ID"), "edtSlaveID", channelrange::slaveId,
                         [](TCommChannelRec& ch, int v) { return assignField(ch.mSlaveID, v); })),
      cbScaledTagsType(addChoice(tr("Scaled tags type"), "cbScaledTagsType",
                                 {QStringLiteral("float"), QStringLiteral("double")},
                                 [](TCommChannelRec& ch, int index) {
                                     // The combo's position is stored as a bool: index 0 ("float")
                                     // is false and 1 ("double") is true, so the item order must
                                     // stay as listed.
                                     return assignField(ch.mSlaveScaledTagsAreDouble, index == 1);
                                 })),
      edtUnknownValue(
          addSpin(tr("Unknown value"), "edtUnknownValue", channelrange::unknownValue,
                  [](TCommChannelRec& ch, int v) { return assignField(ch.mSlaveUnknownValue, v); }))
{
}

void ModbusSlavePage::show(const TCommChannelRec& channel)
{
    edtSlaveID->setValue(channel.mSlaveID);
    // The reverse of the mapping above: a stored true shows index 1, "double".
    cbScaledTagsType->setCurrentIndex(channel.mSlaveScaledTagsAreDouble ? 1 : 0);
    edtUnknownValue->setValue(channel.mSlaveUnknownValue);
}

}  // namespace telmara
