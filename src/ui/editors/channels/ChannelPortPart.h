#pragma once
// The channel's interface: the port type, the five serial parameters of a serial port, and
// the host and port of TCP/IP. Its rows go into the editor's form; each control but the port
// type stores its own field, so a stored text no item matches stays until the user picks an
// item. The port type is handed to the editor, which may have to change the protocol with it.

#include <QList>
#include <QObject>
#include <array>

#include "ChannelStore.h"
#include "model/ChannelEditRules.h"
#include "model/PortTable.h"

class QComboBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace telmara {

class ChannelPortPart : public QObject {
    Q_OBJECT
public:
    // The controls are children of `owner`.
    ChannelPortPart(QWidget* owner, ChannelStore store);

    void addRows(QFormLayout& form);
    // Shows `channel` with `ports` offered in the port type list, item `shownPort` selected
    // (-1: none).
    void show(const TCommChannelRec& channel, const QList<AvailablePort>& ports, int shownPort);
    // The serial rows or the TCP rows, and the host only where the modem connects out.
    void applyPageRules(const TCommChannelRec& channel);
    // The first port id of the entry the list shows; -1 when it shows none.
    int shownPortId() const;

Q_SIGNALS:
    // The user picked the port type with this first port id.
    void portChosen(int portId);

private:
    QComboBox* makeCombo(const char* name, const QStringList& items);

    ChannelStore store_;
    QFormLayout* form_ = nullptr;  // not owned; the editor's form
    QComboBox* cbPortType;         // the controls are owned by the editor panel
    std::array<QComboBox*, 5> serial_{};
    QLineEdit* edtTCPHost;
    QSpinBox* edtTCPPort;
};

}  // namespace telmara
