/*
 * Shows a modal dialog that edits a copy of the SNMP manager's trap receive settings: the
 * transport, the listening port and which of v1, v2c and v3 are accepted. The constructor fills
 * the widgets from the settings with fUpdating set, then connects every widget's change signal to
 * store. Each call to store rewrites the whole copy from the widgets. The port is not taken
 * straight from the spin box: spinValueToStore also gets the port read at construction and whether
 * the user has changed the spin box.
 */
#include "TfrmSnmpReceiveTraps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/SnmpDialogRules.h"

namespace telmara {

TfrmSnmpReceiveTraps::TfrmSnmpReceiveTraps(const TSnmpManagerTrapsReceiveSettings& settings,
                                           QWidget* parent)
    : QDialog(parent),
      fSnmpManagerTrapsReceiveSettings(settings),
      storedPort_(settings.trapsListenPort),
      cmbTransport(new QComboBox(this)),
      sePort(new QSpinBox(this)),
      cbV1(new QCheckBox(tr("v1"), this)),
      cbV2(new QCheckBox(tr("v2c"), this)),
      cbV3(new QCheckBox(tr("v3"), this))
{
    setWindowTitle(tr("Traps receive settings"));
    cmbTransport->setObjectName(QStringLiteral("cmbTransport"));
    sePort->setObjectName(QStringLiteral("sePort"));
    cbV1->setObjectName(QStringLiteral("cbV1"));
    cbV2->setObjectName(QStringLiteral("cbV2"));
    cbV3->setObjectName(QStringLiteral("cbV3"));

    // store returns early while this flag is set, so filling the widgets cannot write half-filled
    // values into the copy.
    fUpdating = true;
    cmbTransport->addItem(trapTransportName(false));
    cmbTransport->addItem(trapTransportName(true));
    // Index 1 means UDP and index 0 the other transport; store reads the combo back with the same
    // mapping.
    cmbTransport->setCurrentIndex(settings.trapsTransportIsUdp ? 1 : 0);
    // A stored port outside 1..65535 is clamped by the spin box, so a stored 0 shows as 1, while
    // storedPort_ still holds the 0 read from the settings.
    sePort->setRange(1, 65535);
    sePort->setValue(settings.trapsListenPort);
    cbV1->setChecked(settings.receiveTrapsV1);
    cbV2->setChecked(settings.receiveTrapsV2);
    cbV3->setChecked(settings.receiveTrapsV3);
    fUpdating = false;

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(tr("Transport"), cmbTransport);
    form->addRow(tr("Traps receive port"), sePort);
    layout->addLayout(form);
    auto* versions = new QGroupBox(tr("Accept traps of versions"), this);
    auto* versionRow = new QHBoxLayout(versions);
    versionRow->addWidget(cbV1);
    versionRow->addWidget(cbV2);
    versionRow->addWidget(cbV3);
    versionRow->addStretch();
    layout->addWidget(versions);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Each change stores the whole record, not just the field that changed.
    connect(cmbTransport, &QComboBox::currentIndexChanged, this, &TfrmSnmpReceiveTraps::store);
    // portEdited_ is set only here, before store runs, so store can tell a port typed by the user
    // from one the spin box clamped.
    connect(sePort, &QSpinBox::valueChanged, this, [this] {
        portEdited_ = true;
        store();
    });
    // v1, v2c and v3 are stored independently, so any combination can be accepted, none included.
    for (QCheckBox* box : {cbV1, cbV2, cbV3})
        connect(box, &QCheckBox::toggled, this, &TfrmSnmpReceiveTraps::store);
}

void TfrmSnmpReceiveTraps::store()
{
    if (fUpdating) return;
    TSnmpManagerTrapsReceiveSettings& s = fSnmpManagerTrapsReceiveSettings;
    s.trapsTransportIsUdp = cmbTransport->currentIndex() == 1;
    // spinValueToStore chooses between the port read at construction and the spin box value, using
    // whether the user has edited the port.
    s.trapsListenPort = spinValueToStore(storedPort_, sePort->value(), portEdited_);
    s.receiveTrapsV1 = cbV1->isChecked();
    s.receiveTrapsV2 = cbV2->isChecked();
    s.receiveTrapsV3 = cbV3->isChecked();
}

}  // namespace telmara
