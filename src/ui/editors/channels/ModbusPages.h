#pragma once
// The Modbus protocol pages of the channel editor: the master's delay between requests and
// the slave's id, scaled tags type and unknown value.

#include "ChannelPage.h"

namespace telmara {

class ModbusMasterPage : public ChannelPage {
    Q_OBJECT
public:
    ModbusMasterPage(ChannelStore store, QWidget* parent);
    void show(const TCommChannelRec& channel) override;

private:
    QSpinBox* edtRequestDelay;  // owned by the page
};

class ModbusSlavePage : public ChannelPage {
    Q_OBJECT
public:
    ModbusSlavePage(ChannelStore store, QWidget* parent);
    void show(const TCommChannelRec& channel) override;

private:
    QSpinBox* edtSlaveID;  // the controls are owned by the page
    QComboBox* cbScaledTagsType;
    QSpinBox* edtUnknownValue;
};

}  // namespace telmara
