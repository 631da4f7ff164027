/*
 * Builds the SNMP agent and manager pages on ChannelPage. Each control's edit sends a write lambda
 * through store_, and the lambda returns whether the field actually changed. Combo indexes and
 * check boxes map to bools or to the SNMP version of the agent or manager settings. The agent page
 * keeps the OID prefix label in step with the device id field, using the enterprise number given
 * at construction. The dialog buttons are only created and laid out here; the editor connects them
 * through the getters.
 */
#include "SnmpPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "model/ChannelEditRules.h"
#include "model/CommRecords.h"

namespace telmara {

namespace {

QStringList transports()
{
    // Both pages store index 1 (UDP) as transportIsUdp true, so this order must not change.
    return {QStringLiteral("TCP"), QStringLiteral("UDP")};
}

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A button in a form row of its own, at its natural width.
void addButtonRow(QFormLayout& form, QPushButton* b)
{
    auto* row = new QHBoxLayout;
    row->addWidget(b);
    row->addStretch(1);
    form.addRow(row);
}

}  // namespace

// The transport row is added by addChoice in the initialiser list, so it comes before every row
// the body adds. The check boxes and buttons are created there but laid out below.
SnmpAgentPage::SnmpAgentPage(ChannelStore store, std::uint32_t enterpriseNumber, QWidget* parent)
    : ChannelPage(tr("SNMP agent"), std::move(store), parent),
      enterpriseNumber_(enterpriseNumber),
      cbTransport(addChoice(tr("Transport"), "cbAgentTransport", transports(),
                            [](TCommChannelRec& ch, int index) {
                                return assignField(ch.snmpAgentSettings.transportIsUdp, index == 1);
                            })),
      cbV1(addVersion("v1", &TSNMPAgentProtocolSettings::v1)),
      cbV2c(addVersion("v2c", &TSNMPAgentProtocolSettings::v2c)),
      cbV3(addVersion("v3", &TSNMPAgentProtocolSettings::v3)),
      btnSecurity(button(tr("Security settings"), "btnAgentSecurity", this)),
      btnTrapHosts(button(tr("Host settings for sending traps (commands)"), "btnTrapHosts", this)),
      edtDeviceId(new QLineEdit(this)),
      lblOidPrefix(new QLabel(this))
{
    auto* versions = new QHBoxLayout;
    // The three version boxes share one form row, and the stretch keeps them to the left.
    for (QCheckBox* box : {cbV1, cbV2c, cbV3}) versions->addWidget(box);
    versions->addStretch(1);
    form_->addRow(tr("Process SNMP requests versions"), versions);
    addButtonRow(*form_, btnSecurity);
    addButtonRow(*form_, btnTrapHosts);

    edtDeviceId->setObjectName(QStringLiteral("edtDeviceId"));
    // textEdited fires only for the user's typing, not for show()'s setText, so show() refreshes
    // the label itself.
    connect(edtDeviceId, &QLineEdit::textEdited, this, [this](const QString& suffix) {
        // The prefix follows each keystroke, even when the store that follows finds nothing
        // changed.
        lblOidPrefix->setText(snmpOidPrefix(enterpriseNumber_, suffix));
        store_([suffix](TCommChannelRec& ch) {
            return assignField(ch.snmpAgentSettings.oidSuffix, suffix);
        });
    });
    form_->addRow(tr("Device ID for SNMP requests"), edtDeviceId);
    lblOidPrefix->setObjectName(QStringLiteral("lblOidPrefix"));
    // Selectable so the user can copy the prefix text.
    lblOidPrefix->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form_->addRow(tr("OID prefix for SNMP requests:"), lblOidPrefix);
}

// The pointer to member lets one helper serve v1, v2c and v3; each box is named after its text, as
// in "cbAgent_v2c".
QCheckBox* SnmpAgentPage::addVersion(const char* text, bool TSNMPAgentProtocolSettings::*field)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), this);
    box->setObjectName(QStringLiteral("cbAgent_") + QString::fromLatin1(text));
    // Unlike textEdited, toggled also fires for show()'s setChecked; the write it sends goes to
    // the editor, which runs none while filling itself.
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        store_([field, on](TCommChannelRec& ch) {
            return assignField(ch.snmpAgentSettings.*field, on);
        });
    });
    return box;
}

void SnmpAgentPage::show(const TCommChannelRec& channel)
{
    const TSNMPAgentProtocolSettings& agent = channel.snmpAgentSettings;
    cbTransport->setCurrentIndex(agent.transportIsUdp ? 1 : 0);
    cbV1->setChecked(agent.v1);
    cbV2c->setChecked(agent.v2c);
    cbV3->setChecked(agent.v3);
    edtDeviceId->setText(agent.oidSuffix);
    // Recomputed here, since setText on the device id field raises no textEdited.
    lblOidPrefix->setText(snmpOidPrefix(enterpriseNumber_, agent.oidSuffix));
}

// The spin boxes start as null and are made in the body so their rows follow the security button's
// row. The form then reads: transport, version, security, the three counts, trap reception,
// reaction.
SnmpManagerPage::SnmpManagerPage(ChannelStore store, QWidget* parent)
    : ChannelPage(tr("SNMP manager"), std::move(store), parent),
      cbTransport(addChoice(tr("Transport"), "cbManagerTransport", transports(),
                            [](TCommChannelRec& ch, int index) {
                                return assignField(ch.snmpManagerSettings.transportIsUdp,
                                                   index == 1);
                            })),
      cbSnmpVersion(addChoice(tr("Snmp version"), "cbSnmpVersion", snmpVersionItems(),
                              [](TCommChannelRec& ch, int index) {
                                  // snmpVersionValue turns the combo index into the stored
                                  // version; show() uses snmpVersionIndex for the reverse.
                                  return assignField(ch.snmpManagerSettings.snmpVersion,
                                                     snmpVersionValue(index));
                              })),
      btnSecurity(button(tr("Security settings"), "btnManagerSecurity", this)),
      edtRetries(nullptr),
      edtTimeout(nullptr),
      edtMaxVariables(nullptr),
      btnTrapReception(button(tr("Trap receive settings"), "btnTrapReception", this)),
      btnReaction(button(tr("Communication loss/restored -reaction"), "btnReaction", this))
{
    addButtonRow(*form_, btnSecurity);
    // Retries, time-out and variables per request all share the channelrange::managerCount range.
    edtRetries = addSpin(tr("Retry attempts"), "edtRetries", channelrange::managerCount,
                         [](TCommChannelRec& ch, int v) {
                             return assignField(ch.snmpManagerSettings.maxRetries, v);
                         });
    edtTimeout = addSpin(tr("Timeout"), "edtTimeout", channelrange::managerCount,
                         [](TCommChannelRec& ch, int v) {
                             return assignField(ch.snmpManagerSettings.snmpTimeout, v);
                         });
    edtMaxVariables = addSpin(tr("Max. number of variables in the request"), "edtMaxVariables",
                              channelrange::managerCount, [](TCommChannelRec& ch, int v) {
                                  return assignField(ch.snmpManagerSettings.maxVariablesBind, v);
                              });
    addButtonRow(*form_, btnTrapReception);
    addButtonRow(*form_, btnReaction);
}

void SnmpManagerPage::show(const TCommChannelRec& channel)
{
    const TSNMPManagerProtocolSettings& manager = channel.snmpManagerSettings;
    cbTransport->setCurrentIndex(manager.transportIsUdp ? 1 : 0);
    cbSnmpVersion->setCurrentIndex(snmpVersionIndex(manager.snmpVersion));
    edtRetries->setValue(manager.maxRetries);
    edtTimeout->setValue(manager.snmpTimeout);
    edtMaxVariables->setValue(manager.maxVariablesBind);
}

}  // namespace telmara
