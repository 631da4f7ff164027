/*
 * Edits the clock part of the system settings record: the time zone, the synchronisation source,
 * the NTP server and the status message. The window's zone list fills cbTimeZone when a node is
 * displayed. UpdateDisplayData fills every control under the guard, then calls UpdateNotice, which
 * reads the GSM settings node to choose the red notice and enables the NTP and status controls for
 * the stored source. Each store slot writes one field and reports only real changes; changing the
 * source also refreshes the notice.
 */
#include "TfrmSystemSettingsClock.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "SystemPanelWidgets.h"
#include "model/Configuration.h"
#include "model/SettingsRecords.h"
#include "model/SystemSettingsRules.h"
#include "model/TimeZoneRules.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

TfrmSystemSettingsClock::TfrmSystemSettingsClock(EditorHost& host, const TimeZoneList& zones,
                                                 QWidget* parent)
    : EditorPanel(host, parent),
      zones_(zones),
      cbTimeZone(named(new QComboBox(this), "cbTimeZone")),
      cbTimeSync(named(new QComboBox(this), "cbTimeSync")),
      lblNotice(named(new QLabel(this), "lblNotice")),
      cbNtpServer(named(new QComboBox(this), "cbNtpServer")),
      cbStatusMessage(named(new QComboBox(this), "cbStatusMessage"))
{
    for (QComboBox* combo : {cbTimeZone, cbTimeSync, cbNtpServer, cbStatusMessage})
        fitToContents(combo);
    // The item order must match TTimeSync: storeTimeSync casts the picked index straight to the
    // enum.
    cbTimeSync->addItems({tr("Do not use time synchronization"),
                          tr("Synchronize time over the Internet (NTP server)"),
                          tr("Synchronize time by sending SMS to itself")});
    // Editable, so any server name can be typed. NoInsert keeps typed names out of the list of
    // choices.
    cbNtpServer->setEditable(true);
    cbNtpServer->setInsertPolicy(QComboBox::NoInsert);
    cbNtpServer->addItems(ntpServerChoices());
    // Keeps the editable field at least 30 characters wide even when the listed names are shorter.
    cbNtpServer->setMinimumContentsLength(30);
    cbStatusMessage->addItems({tr("Do not send message"),
                               tr("Send a message in case of an error, only at startup"),
                               tr("Send a message anyway, only at startup"),
                               tr("Send message always (when status changes)")});
    lblNotice->setStyleSheet(QStringLiteral("color: red"));
    lblNotice->setWordWrap(true);
    // Hidden until UpdateNotice finds a reason to show it.
    lblNotice->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(tr("Modem time zone"), cbTimeZone, this));
    layout->addWidget(cbTimeZone, 0, Qt::AlignLeft);
    layout->addSpacing(8);
    layout->addWidget(wrappedLabel(tr("Time synchronization"), cbTimeSync, this));
    auto* syncRow = new QHBoxLayout;
    syncRow->addWidget(cbTimeSync, 0, Qt::AlignLeft);
    syncRow->addWidget(lblNotice, 1);
    layout->addLayout(syncRow);
    layout->addSpacing(8);
    layout->addWidget(wrappedLabel(tr("NTP server when synchronizing time over the Internet"),
                                   cbNtpServer, this));
    layout->addWidget(cbNtpServer, 0, Qt::AlignLeft);
    layout->addSpacing(8);
    layout->addWidget(
        wrappedLabel(tr("Message about date-time synchronization status to the system group"),
                     cbStatusMessage, this));
    layout->addWidget(cbStatusMessage, 0, Qt::AlignLeft);
    layout->addStretch(1);

    // `activated` and `textEdited` come from the user only, never from a display.
    connect(cbTimeZone, &QComboBox::activated, this, &TfrmSystemSettingsClock::storeZone);
    connect(cbTimeSync, &QComboBox::activated, this, &TfrmSystemSettingsClock::storeTimeSync);
    connect(cbNtpServer, &QComboBox::activated, this, &TfrmSystemSettingsClock::storeNtpServer);
    // Both picking a choice and typing store; storeNtpServer reads currentText itself, so it needs
    // no argument.
    connect(cbNtpServer->lineEdit(), &QLineEdit::textEdited, this,
            &TfrmSystemSettingsClock::storeNtpServer);
    connect(cbStatusMessage, &QComboBox::activated, this,
            &TfrmSystemSettingsClock::storeStatusMessage);
    installWheelFilter(this);
}

void TfrmSystemSettingsClock::fillZones()
{
    // The combo is refilled only when its count differs from the zone list's size, so repeated
    // displays keep the existing items.
    if (cbTimeZone->count() == static_cast<int>(zones_.size())) return;
    cbTimeZone->clear();
    for (const TimeZoneEntry& zone : zones_) cbTimeZone->addItem(zone.displayName);
}

void TfrmSystemSettingsClock::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    fData = node ? node->dataAs<TSystemSettings>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) return;
    // Filled before the zone index is set, so the index refers to the zone list's items.
    fillZones();
    cbTimeSync->setCurrentIndex(timeSyncChoiceIndex(fData->TimeSyncSource));
    // A stored name the list does not have shows the default zone without storing it: the
    // document writer derives the zone's rule from that same default until a zone is picked.
    cbTimeZone->setCurrentIndex(
        shownTimeZone(zones_, fData->TimeZoneSelectedStandard, currentTimeZoneRule()).index);
    cbStatusMessage->setCurrentIndex(syncStatusMessageChoiceIndex(fData->DTSyncStatusMessage));
    // Clears any selected choice first, so the field then shows exactly the stored name, whether
    // it is listed or not.
    cbNtpServer->setCurrentIndex(-1);
    cbNtpServer->setEditText(fData->NTPServer);
    UpdateNotice();
}

void TfrmSystemSettingsClock::UpdateNotice()
{
    // Without a record there is nothing to decide.
    if (!fData) return;
    const TreeNode* gsmNode = host().configuration().fGSMSettings;
    const TGSMSettings* gsm = gsmNode ? gsmNode->dataAs<TGSMSettings>() : nullptr;
    // Without a GSM settings record no notice is shown.
    const ClockNotice notice = gsm ? clockNotice(fData->TimeSyncSource, *gsm) : ClockNotice::None;
    switch (notice) {
        case ClockNotice::GprsDisabled:
            lblNotice->setText(
                tr("Synchronization will not be performed, because using of GPRS/3G is disabled"));
            break;
        case ClockNotice::NoSelfNumber:
            lblNotice->setText(
                tr("Synchronization will not be performed, because self number is not defined"));
            break;
        case ClockNotice::None:
            lblNotice->clear();
            break;
    }
    lblNotice->setVisible(notice != ClockNotice::None);
    // The enabled state follows the stored source, not the drop-down.
    cbStatusMessage->setEnabled(syncStatusMessageEnabled(fData->TimeSyncSource));
    cbNtpServer->setEnabled(ntpServerEnabled(fData->TimeSyncSource));
}

void TfrmSystemSettingsClock::storeZone(int index)
{
    // The items come from `zones_` in order, so a valid index selects that zone's standard name.
    if (storingBlocked() || !fData || index < 0 || index >= static_cast<int>(zones_.size())) return;
    const QString& name = zones_[static_cast<std::size_t>(index)].standardName;
    if (fData->TimeZoneSelectedStandard == name) return;
    fData->TimeZoneSelectedStandard = name;
    changed();
}

void TfrmSystemSettingsClock::storeTimeSync(int index)
{
    if (storingBlocked() || !fData || index < 0) return;
    // The index is used directly as the enum value; for example, item 1 becomes TTimeSync value 1.
    const auto source = static_cast<TTimeSync>(index);
    if (fData->TimeSyncSource == source) return;
    fData->TimeSyncSource = source;
    // The notice and enabling are refreshed before the change is reported, since the source
    // decides both.
    UpdateNotice();
    changed();
}

void TfrmSystemSettingsClock::storeNtpServer()
{
    if (storingBlocked() || !fData) return;
    // An editable combo's current text is its field's text, so a typed name and a picked name are
    // stored the same way.
    const QString text = cbNtpServer->currentText();
    if (fData->NTPServer == text) return;
    fData->NTPServer = text;
    changed();
}

void TfrmSystemSettingsClock::storeStatusMessage(int index)
{
    if (storingBlocked() || !fData || index < 0) return;
    // Like the source, the index is cast straight to the enum, so the item order must match
    // TDTSyncStatusMessage.
    const auto message = static_cast<TDTSyncStatusMessage>(index);
    if (fData->DTSyncStatusMessage == message) return;
    fData->DTSyncStatusMessage = message;
    changed();
}

void TfrmSystemSettingsClock::changed()
{
    host().configurationChanged(shownNode());
}

}  // namespace telmara
