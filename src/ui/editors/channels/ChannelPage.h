#pragma once
// One protocol page of the channel editor: the controls of the protocol's own fields.

#include <QGroupBox>

#include "ChannelStore.h"
#include "model/ModbusDeviceRules.h"

class QComboBox;
class QFormLayout;
class QSpinBox;

namespace telmara {

class ChannelPage : public QGroupBox {
    Q_OBJECT
public:
    ChannelPage(const QString& title, ChannelStore store, QWidget* parent);

    // Shows the page's fields of `channel`; never stores.
    virtual void show(const TCommChannelRec& channel) = 0;

protected:
    // A spin with `range` in a new row of the page's form; its changes store through `write`.
    QSpinBox* addSpin(const QString& label, const char* name, const IntRange& range,
                      std::function<bool(TCommChannelRec&, int)> write);
    // A drop-down with `items` in a new row; a picked item stores through `write`.
    QComboBox* addChoice(const QString& label, const char* name, const QStringList& items,
                         std::function<bool(TCommChannelRec&, int)> write);

    ChannelStore store_;
    QFormLayout* form_;  // owned by the page
};

}  // namespace telmara
