/*
 * Builds the interface controls as children of the owner widget and wires them. The serial combos,
 * host and port each store their own field through ChannelStore, while the port type only emits
 * portChosen. addRows must run before applyPageRules, which uses the remembered form to show
 * either the serial rows or the TCP rows. show refills the port list and the values from a channel
 * record without changing that visibility.
 */
#include "ChannelPortPart.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include <QCoreApplication>

#include "model/CommRecords.h"

namespace telmara {

namespace {

// kSerialNames and kSerialLabels follow the order of kSerialParameters: entry i of each belongs to
// the combo serial_[i].
const char* const kSerialNames[] = {"cbPortSpeed", "cbStopBit", "cbDataBit", "cbParity",
                                    "cbFlowControl"};
// QT_TRANSLATE_NOOP only marks the labels for translation; text translates them in the same
// context when the rows are added.
const char* const kSerialLabels[] = {QT_TRANSLATE_NOOP("TfrmCommChannelSettings", "Speed"),
                                     QT_TRANSLATE_NOOP("TfrmCommChannelSettings", "Stop bit"),
                                     QT_TRANSLATE_NOOP("TfrmCommChannelSettings", "Data bit"),
                                     QT_TRANSLATE_NOOP("TfrmCommChannelSettings", "Parity"),
                                     QT_TRANSLATE_NOOP("TfrmCommChannelSettings", "Control")};

QString text(const char* source)
{
    return QCoreApplication::translate("TfrmCommChannelSettings", source);
}

}  // namespace

ChannelPortPart::ChannelPortPart(QWidget* owner, ChannelStore store)
    : QObject(owner),
      store_(std::move(store)),
      cbPortType(new QComboBox(owner)),
      edtTCPHost(new QLineEdit(owner)),
      edtTCPPort(new QSpinBox(owner))
{
    cbPortType->setObjectName(QStringLiteral("cbPortType"));
    cbPortType->setMinimumContentsLength(14);
    // The editor decides: another port may not carry the channel's protocol.
    connect(cbPortType, &QComboBox::activated, this,
            [this](int index) { Q_EMIT portChosen(cbPortType->itemData(index).toInt()); });

    // Each combo starts at the parameter's initial item. A user pick stores the item's text,
    // looked up again by index, and value yields an empty text for an index the list lacks.
    for (std::size_t i = 0; i < serial_.size(); ++i) {
        const SerialParameter parameter = kSerialParameters[i];
        QComboBox* combo = makeCombo(kSerialNames[i], serialItems(parameter));
        combo->setCurrentIndex(serialItemIndex(parameter, serialInitialItem(parameter)));
        connect(combo, &QComboBox::activated, this, [this, parameter](int index) {
            const QString chosen = serialItems(parameter).value(index);
            store_([parameter, chosen](TCommChannelRec& ch) {
                return assignField(serialField(ch, parameter), chosen);
            });
        });
        serial_[i] = combo;
    }

    edtTCPHost->setObjectName(QStringLiteral("edtTCPHost"));
    edtTCPHost->setMinimumWidth(220);
    connect(edtTCPHost, &QLineEdit::textEdited, this, [this](const QString& host) {
        store_([host](TCommChannelRec& ch) { return assignField(ch.TCPHost, host); });
    });
    edtTCPPort->setObjectName(QStringLiteral("edtTCPPort"));
    edtTCPPort->setRange(channelrange::tcpPort.minimum, channelrange::tcpPort.maximum);
    // valueChanged also fires when show sets the port from code, so that call also goes through
    // store_ whenever the value differs.
    connect(edtTCPPort, &QSpinBox::valueChanged, this, [this](int port) {
        store_([port](TCommChannelRec& ch) { return assignField(ch.TCPPort, port); });
    });
}

QComboBox* ChannelPortPart::makeCombo(const char* name, const QStringList& items)
{
    // The combos share the port type's parent, the owner widget, so cbPortType must be built
    // before the serial combos.
    auto* combo = new QComboBox(cbPortType->parentWidget());
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    return combo;
}

void ChannelPortPart::addRows(QFormLayout& form)
{
    // Remembered for applyPageRules, which does nothing until the rows have been added.
    form_ = &form;
    form.addRow(text("Port type"), cbPortType);
    for (std::size_t i = 0; i < serial_.size(); ++i)
        form.addRow(text(kSerialLabels[i]), serial_[i]);
    form.addRow(text("Host"), edtTCPHost);
    form.addRow(text("Port"), edtTCPPort);
}

void ChannelPortPart::show(const TCommChannelRec& channel, const QList<AvailablePort>& ports,
                           int shownPort)
{
    // clear and the refill do not emit activated, so rebuilding the list never raises portChosen.
    cbPortType->clear();
    for (const AvailablePort& port : ports) cbPortType->addItem(port.PortName, ord(port.PortId));
    // The index is used as given; -1 leaves no item selected.
    cbPortType->setCurrentIndex(shownPort);
    for (std::size_t i = 0; i < serial_.size(); ++i) {
        const SerialParameter parameter = kSerialParameters[i];
        serial_[i]->setCurrentIndex(serialItemIndex(parameter, serialField(channel, parameter)));
    }
    edtTCPHost->setText(channel.TCPHost);
    edtTCPPort->setValue(channel.TCPPort);
}

void ChannelPortPart::applyPageRules(const TCommChannelRec& channel)
{
    if (!form_) return;
    const bool tcp = isTcpInterface(channel.PortId);
    // A TCP interface hides all five serial rows and shows the port row. The host row additionally
    // needs a protocol for which showsTcpHost holds.
    for (QComboBox* combo : serial_) form_->setRowVisible(combo, !tcp);
    form_->setRowVisible(edtTCPHost, tcp && showsTcpHost(channel.protocol));
    form_->setRowVisible(edtTCPPort, tcp);
}

int ChannelPortPart::shownPortId() const
{
    const int index = cbPortType->currentIndex();
    // The item data is the entry's first port id, which show stores as ord(port.PortId).
    return index < 0 ? -1 : cbPortType->itemData(index).toInt();
}

}  // namespace telmara
