/*
 * Edits a communication channel record through a ChannelStore that the port part and all four
 * protocol pages share. Every field edit therefore funnels into store(), which also re-derives the
 * kept port id and then runs finishStore for the caption, page visibility and host notifications.
 * Protocol and port changes take their own paths. A plan decides whether anything changes and
 * whether to ask first; when it asks, the change runs inside host().changeTreeStructure, and the
 * panel is refilled from the node afterwards. UpdateDisplayData fills the controls under
 * SelfUpdateGuard, and the SNMP buttons open modal dialogs that edit the shown record in place.
 */
#include "TfrmCommChannelSettings.h"

#include <QApplication>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ChannelPortPart.h"
#include "ModbusPages.h"
#include "ProtocolComboBox.h"
#include "SnmpPages.h"
#include "model/ChannelEditRules.h"
#include "model/ChannelPortChange.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/PortTable.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

namespace {

// The box is titled with the application's display name, and exec's result is returned as the
// button pressed.
QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

TfrmCommChannelSettings::TfrmCommChannelSettings(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent), form_(new QFormLayout)
{
    // One lambda for every part; it captures the panel, so each control's write ends in store().
    const ChannelStore store = [this](const ChannelWrite& write) { this->store(write); };
    portPart_ = new ChannelPortPart(this, store);
    connect(portPart_, &ChannelPortPart::portChosen, this, &TfrmCommChannelSettings::changePort);
    cbProtocol = new ProtocolComboBox(this);
    cbProtocol->setObjectName(QStringLiteral("cbProtocol"));
    cbProtocol->setOfferedSource(
        [this] { return fData ? offeredProtocols(model(), fData->PortId) : QList<TProtocol>(); });
    connect(cbProtocol, &ProtocolComboBox::protocolChosen, this,
            &TfrmCommChannelSettings::changeProtocol);
    masterPage_ = new ModbusMasterPage(store, this);
    slavePage_ = new ModbusSlavePage(store, this);
    agentPage_ =
        new SnmpAgentPage(store, host.configuration().programDefaults().snmpEnterpriseNumber, this);
    managerPage_ = new SnmpManagerPage(store, this);

    connectSnmpButton(agentPage_->securityButton(), ChannelSnmpDialog::AgentSecurity);
    connectSnmpButton(agentPage_->trapHostsButton(), ChannelSnmpDialog::AgentTrapHosts);
    connectSnmpButton(managerPage_->securityButton(), ChannelSnmpDialog::ManagerSecurity);
    connectSnmpButton(managerPage_->trapReceptionButton(), ChannelSnmpDialog::TrapReception);
    connectSnmpButton(managerPage_->reactionButton(), ChannelSnmpDialog::Reaction);

    buildLayout();
    installWheelFilter(this);
    // The panel starts with nothing shown: disabled, with every page hidden.
    UpdateDisplayData(nullptr);
}

void TfrmCommChannelSettings::buildLayout()
{
    form_->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form_->setLabelAlignment(Qt::AlignLeft);
    portPart_->addRows(*form_);
    form_->addRow(tr("Protocol"), cbProtocol);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form_);
    // All four pages are stacked under the form; applyPageRules leaves at most one of them
    // visible.
    for (ChannelPage* page :
         std::initializer_list<ChannelPage*>{masterPage_, slavePage_, agentPage_, managerPage_})
        layout->addWidget(page, 0, Qt::AlignLeft);
    layout->addStretch(1);
}

void TfrmCommChannelSettings::connectSnmpButton(QPushButton* button, ChannelSnmpDialog dialog)
{
    connect(button, &QPushButton::clicked, this, [this, dialog] { openSnmpDialog(dialog); });
}

TModemModel TfrmCommChannelSettings::model() const
{
    return host().configuration().modemModel();
}

void TfrmCommChannelSettings::UpdateDisplayData(TreeNode* node)
{
    // The guard spans the whole fill, so signals raised by the show() calls write nothing back.
    SelfUpdateGuard guard(selfUpdate_);

    fData = node ? node->dataAs<TCommChannelRec>() : nullptr;
    // The node is kept as shown only when it holds a channel record.
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) {
        for (ChannelPage* page :
             std::initializer_list<ChannelPage*>{masterPage_, slavePage_, agentPage_, managerPage_})
            page->hide();
        return;
    }

    const TModemModel m = model();
    const QList<AvailablePort> ports =
        getAvailablePortIds(m, host().configuration().fCommChannels, true, node);
    // findPortIdInList picks the entry of the list that matches the stored port id.
    portPart_->show(*fData, ports, findPortIdInList(m, ports, fData->PortId));
    masterPage_->show(*fData);
    slavePage_->show(*fData);
    agentPage_->show(*fData);
    managerPage_->show(*fData);
    // Visibility is applied last, once every page holds the record.
    applyPageRules();
}

void TfrmCommChannelSettings::applyPageRules()
{
    if (!fData) return;
    // Also reached from finishStore during a store, outside UpdateDisplayData's guard, so it sets
    // its own.
    SelfUpdateGuard guard(selfUpdate_);
    portPart_->applyPageRules(*fData);
    // If the protocol maps to none of the four pages, every page is hidden.
    const ProtocolPage page = protocolPage(fData->protocol);
    masterPage_->setVisible(page == ProtocolPage::ModbusMaster);
    slavePage_->setVisible(page == ProtocolPage::ModbusSlave);
    agentPage_->setVisible(page == ProtocolPage::SnmpAgent);
    managerPage_->setVisible(page == ProtocolPage::SnmpManager);
    // Runs last so the closed combo shows the protocol as stored now, which a write may just have
    // changed.
    cbProtocol->showProtocol(fData->protocol);
}

void TfrmCommChannelSettings::store(const ChannelWrite& write)
{
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    TCommChannelRec& channel = *fData;
    // Kept so finishStore can tell whether the write changed the protocol.
    const TProtocol protocolBefore = channel.protocol;
    // The port id is re-derived after every write. assignField sits left of || so it runs even
    // when the write already changed the record.
    bool changed = write(channel);
    // The port list shows an entry by its first port id, which is what the channel keeps.
    changed =
        assignField(channel.PortId, portIdToStore(portPart_->shownPortId(), channel.PortId)) ||
        changed;
    // An unchanged record gets no caption, page or host update.
    if (changed) finishStore(*node, channel, protocolBefore);
}

void TfrmCommChannelSettings::finishStore(TreeNode& node, TCommChannelRec& channel,
                                          TProtocol protocolBefore)
{
    const QString caption = channelCaption(model(), channel);
    // Compared first so an unchanged caption is neither set again nor reported as a re-sort.
    const bool captionChanged = node.caption() != caption;
    if (captionChanged) node.setCaption(caption);
    // The pages are refreshed only while this node is still shown; the panel may have moved on
    // during a message box.
    if (shownNode() == &node) applyPageRules();
    // The window re-sorts the node and refreshes its commands, which follow the protocol.
    if (captionChanged || channel.protocol != protocolBefore) host().nodeCaptionChanged(&node);
    // The host gets one configurationChanged per store, whether or not the caption moved.
    host().configurationChanged(&node);
}

void TfrmCommChannelSettings::changeProtocol(TProtocol chosen)
{
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    const ProtocolChangePlan plan = planProtocolChange(*node, chosen);
    if (!plan.changes) {
        // Nothing to change: this restores the closed combo to the stored protocol.
        applyPageRules();
        return;
    }
    if (plan.askFirst && !agreeToRemoveDevices(*node)) {
        // Refused or cancelled: the combo goes back to the stored protocol before the warning
        // appears.
        keepStoredProtocol(*node);
        return;
    }
    // The message boxes may have let the window empty the panel.
    auto* channel = node->dataAs<TCommChannelRec>();
    // The record is re-read from the node, because fData may have been cleared or replaced
    // meanwhile.
    if (!channel) return;
    const TProtocol before = channel->protocol;
    Configuration& config = host().configuration();
    // When the user had to agree, devices go, so the change runs inside the host's tree-structure
    // change; otherwise it is applied directly.
    if (plan.askFirst)
        host().changeTreeStructure(*node, [&] { applyProtocolChange(config, *node, chosen); });
    else
        applyProtocolChange(config, *node, chosen);
    if (shownNode() == node) {
        // The port id is re-derived as in store() before the refill.
        assignField(channel->PortId, portIdToStore(portPart_->shownPortId(), channel->PortId));
        UpdateDisplayData(node);  // the TCP port may have moved with the page
    }
    // The protocol from before the change is passed, so finishStore reports it to the host as
    // changed.
    finishStore(*node, *channel, before);
}

bool TfrmCommChannelSettings::agreeToRemoveDevices(TreeNode& node)
{
    QWidget* parent = host().dialogParent();
    // Two gates: the user must answer Yes, and then no place outside the channel may refer to its
    // devices.
    if (showMessage(parent, QMessageBox::Question, protocolChangeQuestion(),
                    QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
        return false;
    const QStringList places = protocolChangeReferences(host().configuration(), node);
    // An empty list means nothing refers to the devices, so removal may go ahead.
    if (places.isEmpty()) return true;
    showMessage(parent, QMessageBox::Critical, protocolChangeRefusedMessage(node, places));
    return false;
}

void TfrmCommChannelSettings::keepStoredProtocol(TreeNode& node)
{
    if (shownNode() == &node) applyPageRules();
    showMessage(host().dialogParent(), QMessageBox::Warning, protocolNotChangedWarning());
}

void TfrmCommChannelSettings::changePort(int portId)
{
    TreeNode* node = shownNode();
    // Only ids that fit a byte are taken; for example, -1 changes nothing.
    if (storingBlocked() || !fData || !node || portId < 0 || portId > 255) return;
    const auto port = static_cast<std::uint8_t>(portId);
    const PortChangePlan plan = planPortChange(model(), *node, port);
    if (!plan.protocolChanges) {
        // The new port carries the current protocol, so this is a plain field write; store() then
        // re-derives the kept port id.
        store([port](TCommChannelRec& ch) { return assignField(ch.PortId, port); });
        return;
    }
    if (!agreeToPortChange(*node, port, plan)) {
        keepStoredPort(*node);
        return;
    }
    // The message boxes may have let the window empty the panel.
    auto* channel = node->dataAs<TCommChannelRec>();
    if (!channel) return;
    const TProtocol before = channel->protocol;
    Configuration& config = host().configuration();
    const TModemModel m = model();
    // Captures by reference and runs either inside the host's tree-structure change or directly.
    const auto change = [&] { applyPortChange(config, *node, m, port); };
    if (plan.protocolChange.askFirst)
        host().changeTreeStructure(*node, change);
    else
        change();
    if (shownNode() == node) UpdateDisplayData(node);  // the protocol page and TCP port follow
    finishStore(*node, *channel, before);
}

bool TfrmCommChannelSettings::agreeToPortChange(TreeNode& node, std::uint8_t portId,
                                                const PortChangePlan& plan)
{
    QWidget* parent = host().dialogParent();
    if (showMessage(parent, QMessageBox::Question, portChangeQuestion(model(), node, portId, plan),
                    QMessageBox::Yes | QMessageBox::Cancel) != QMessageBox::Yes)
        return false;
    // The reference check is needed only when the plan asks first, that is, when devices would go.
    if (!plan.protocolChange.askFirst) return true;
    const QStringList places = protocolChangeReferences(host().configuration(), node);
    if (places.isEmpty()) return true;
    showMessage(parent, QMessageBox::Critical, protocolChangeRefusedMessage(node, places));
    return false;
}

void TfrmCommChannelSettings::keepStoredPort(TreeNode& node)
{
    // The refill puts the port list back on the stored port.
    if (shownNode() == &node) UpdateDisplayData(&node);
    showMessage(host().dialogParent(), QMessageBox::Warning, portNotChangedWarning());
}

void TfrmCommChannelSettings::openSnmpDialog(ChannelSnmpDialog dialog)
{
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    // The dialog edits the shown record in place. The host is told only when the dialog reports a
    // change; the caption and pages are not recomputed here.
    if (openChannelSnmpDialog(host().dialogParent(), dialog, *fData,
                              host().configuration().recipients()))
        host().configurationChanged(node);
}

}  // namespace telmara
