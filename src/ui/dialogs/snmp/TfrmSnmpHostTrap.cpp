/*
 * Edits one trap host on a copy kept in stored_. The constructor fills the widgets from it, host()
 * rebuilds the result from stored_ plus the widgets, and tryAccept() closes the dialog only when
 * trapHostRefusal() has no objection. Each of the three spins carries an edited flag that addSpin
 * wires up. The active check box enables or disables every other field together with its label.
 */
#include "TfrmSnmpHostTrap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/SnmpDialogRules.h"

namespace telmara {

TfrmSnmpHostTrap::TfrmSnmpHostTrap(const TSnmpTrapHost& host, const QString& caption,
                                   QWidget* parent)
    : QDialog(parent, Qt::Tool),
      stored_(host),
      cbActive(new QCheckBox(tr("Host is active (traps sending allowed)"), this)),
      edtHostName(new QLineEdit(host.hostName, this)),
      cmbTrapHostTransport(new QComboBox(this)),
      sePort(addSpin(1, 65535, host.port, portEdited_, "sePort")),
      cmbTrapWay(new QComboBox(this)),
      seRetries(addSpin(1, 10, host.retries, retriesEdited_, "seRetries")),
      seTimeout(addSpin(1, 10000, host.timeout, timeoutEdited_, "seTimeout"))
{
    setWindowTitle(caption);
    cbActive->setObjectName(QStringLiteral("cbActive"));
    edtHostName->setObjectName(QStringLiteral("edtHostName"));
    cmbTrapHostTransport->setObjectName(QStringLiteral("cmbTrapHostTransport"));
    cmbTrapWay->setObjectName(QStringLiteral("cmbTrapWay"));

    cbActive->setChecked(host.isActive);
    // Item order matters: host() reads index 1 as UDP, so the non-UDP name must come first.
    cmbTrapHostTransport->addItem(trapTransportName(false));
    cmbTrapHostTransport->addItem(trapTransportName(true));
    cmbTrapHostTransport->setCurrentIndex(host.transportIsUDP ? 1 : 0);
    for (std::uint8_t code = kTrapWayFirst; code <= kTrapWayLast; ++code)
        cmbTrapWay->addItem(trapWayName(code), code);
    // An unknown way makes findData return -1, which leaves no item chosen; host() then keeps the
    // stored way.
    cmbTrapWay->setCurrentIndex(cmbTrapWay->findData(host.trapWay));

    auto* layout = new QVBoxLayout(this);
    form = new QFormLayout;
    form->addRow(cbActive);
    form->addRow(tr("Host"), edtHostName);
    form->addRow(tr("Transport"), cmbTrapHostTransport);
    form->addRow(tr("Port"), sePort);
    form->addRow(tr("Way"), cmbTrapWay);
    form->addRow(tr("Retries"), seRetries);
    form->addRow(tr("Timeout (ms)"), seTimeout);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(tr("Ok"));
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSnmpHostTrap::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only after setChecked above and after form exists, because updateEnabled() reads
    // form, which was still null when the box was first checked.
    connect(cbActive, &QCheckBox::toggled, this, &TfrmSnmpHostTrap::updateEnabled);
    updateEnabled();
    setMinimumWidth(380);
}

QSpinBox* TfrmSnmpHostTrap::addSpin(int min, int max, int value, bool& edited, const char* name)
{
    auto* spin = new QSpinBox(this);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(min, max);
    spin->setValue(value);
    // setValue runs before this connection, so filling in the stored value is not an edit;
    // QSpinBox clamps that value to the range, so an out-of-range stored value shows clamped while
    // the flag stays false.
    connect(spin, &QSpinBox::valueChanged, this, [&edited] { edited = true; });
    return spin;
}

void TfrmSnmpHostTrap::updateEnabled()
{
    const bool active = cbActive->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{edtHostName, cmbTrapHostTransport, sePort,
                                                      cmbTrapWay, seRetries, seTimeout}) {
        w->setEnabled(active);
        if (QWidget* label = form->labelForField(w)) label->setEnabled(active);
    }
}

TSnmpTrapHost TfrmSnmpHostTrap::host() const
{
    TSnmpTrapHost host = stored_;
    host.isActive = cbActive->isChecked();
    host.hostName = edtHostName->text().trimmed();
    host.transportIsUDP = cmbTrapHostTransport->currentIndex() == 1;
    // The flag goes along with the stored and shown values because an untouched spin may show a
    // clamped value that differs from stored_.
    host.port = spinValueToStore(stored_.port, sePort->value(), portEdited_);
    if (cmbTrapWay->currentIndex() >= 0)
        host.trapWay = static_cast<std::uint8_t>(cmbTrapWay->currentData().toUInt());
    host.retries = spinValueToStore(stored_.retries, seRetries->value(), retriesEdited_);
    host.timeout = spinValueToStore(stored_.timeout, seTimeout->value(), timeoutEdited_);
    return host;
}

void TfrmSnmpHostTrap::tryAccept()
{
    // A non-empty refusal keeps the dialog open, shows an error box and moves focus to the host
    // name.
    if (const QString refusal = trapHostRefusal(host()); !refusal.isEmpty()) {
        QMessageBox::critical(this, QApplication::applicationDisplayName(), refusal);
        edtHostName->setFocus();
        return;
    }
    accept();
}

}  // namespace telmara
