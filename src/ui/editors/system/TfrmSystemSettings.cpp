/*
 * Edits the general part of the system settings record: the modem model, the command age limit,
 * the sysadmin group and the device password. UpdateDisplayData binds `fData` to the node's
 * TSystemSettings and fills the controls while holding the self-update guard. Each store slot
 * returns early while storing is blocked, writes one field, and reports the shown node to the host
 * only when the value really differs. A model change is handed to the host, after which the panel
 * redisplays whatever node it then shows.
 */
#include "TfrmSystemSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "SystemPanelWidgets.h"
#include "model/Configuration.h"
#include "model/SettingsRecords.h"
#include "model/SystemSettingsRules.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

namespace {

// Any model not listed, including the data source model, shows as "Not defined".
QString modelText(TModemModel model)
{
    switch (model) {
        case TModemModel::TModem_KA50_ZEL:
            return QStringLiteral("KA50-ZEL");
        case TModemModel::TModem_PX1_ZEL:
            return QStringLiteral("PX1-ZEL");
        case TModemModel::TModem_PX2_ZEL:
            return QStringLiteral("PX2-ZEL");
        case TModemModel::TGH_R_ZEL:
            return QStringLiteral("GH-R-ZEL");
        default:
            return TfrmSystemSettings::tr("Not defined");
    }
}

}  // namespace

TfrmSystemSettings::TfrmSystemSettings(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      cbModemModel(named(new QComboBox(this), "cbModemModel")),
      edtCommandAge(named(new QSpinBox(this), "edtCommandAge")),
      cbSysadminGroup(named(new RecipientGroupCombo(this), "cbSysadminGroup")),
      edtDevicePwd(secretEdit("edtDevicePwd", this))
{
    // Items are added in `kModemModelChoices` order, so an item index is the choice index that
    // modemModelChoiceIndex and modemModelOfChoice convert.
    for (const TModemModel model : kModemModelChoices) cbModemModel->addItem(modelText(model));
    fitToContents(cbModemModel);
    fitToContents(cbSysadminGroup);
    edtCommandAge->setRange(kCommandAgeMinMinutes, kCommandAgeMaxMinutes);
    // Without keyboard tracking, valueChanged fires when typing ends rather than on each
    // keystroke. A partial number such as 1 on the way to 120 is therefore never stored.
    edtCommandAge->setKeyboardTracking(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(tr("Modem model"), cbModemModel, this));
    layout->addWidget(cbModemModel, 0, Qt::AlignLeft);
    layout->addSpacing(8);
    layout->addWidget(wrappedLabel(
        tr("Maximum delivery time for a message with commands, in minutes. The \"set\", "
           "\"send\" commands in the incoming message will not be accepted for execution by "
           "the modem if the message delivery time in minutes is more than the specified "
           "value."),
        edtCommandAge, this));
    layout->addWidget(edtCommandAge, 0, Qt::AlignLeft);
    layout->addSpacing(8);
    layout->addWidget(wrappedLabel(tr("Sysadmin group (FW update commands, system errors)"),
                                   cbSysadminGroup, this));
    layout->addWidget(cbSysadminGroup, 0, Qt::AlignLeft);
    layout->addSpacing(8);
    layout->addWidget(wrappedLabel(
        tr("Device password (for downloading/uploading the configuration, logging in to the "
           "embedded server. \"qahtin\" - by default)"),
        edtDevicePwd, this));
    layout->addWidget(edtDevicePwd);
    layout->addStretch(1);

    // `activated` and `textEdited` come from the user only, never from a display.
    connect(cbModemModel, &QComboBox::activated, this, &TfrmSystemSettings::modelChosen);
    connect(edtCommandAge, &QSpinBox::valueChanged, this, &TfrmSystemSettings::storeCommandAge);
    connect(cbSysadminGroup, &RecipientGroupCombo::groupChosen, this,
            &TfrmSystemSettings::storeSysadminGroup);
    connect(edtDevicePwd, &QLineEdit::textEdited, this, &TfrmSystemSettings::storeDevicePassword);
    installWheelFilter(this);
    // Filled under the guard, so filling the list stores nothing.
    FillAbonentGroupsList();
}

void TfrmSystemSettings::FillAbonentGroupsList()
{
    SelfUpdateGuard guard(selfUpdate_);
    cbSysadminGroup->fill(host().configuration().recipients());
}

void TfrmSystemSettings::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    fData = node ? node->dataAs<TSystemSettings>() : nullptr;
    // A node without a TSystemSettings record is treated like no node: the panel is disabled and
    // no node counts as shown.
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) return;
    cbModemModel->setCurrentIndex(modemModelChoiceIndex(fData->ModemModel));
    // The spin shows a stored value outside its range at the nearest end; only an edit of
    // the spin stores.
    edtCommandAge->setValue(fData->IgnoreControlMessageTime);
    cbSysadminGroup->showGroup(
        shownSysadminGroup(host().configuration().recipients(), fData->SystemAbonentsGroup));
    edtDevicePwd->setText(fData->DevicePwd);
}

void TfrmSystemSettings::modelChosen(int index)
{
    // Picking the item already shown is no change (the data source model shows as "Not
    // defined" and stays as it is).
    if (storingBlocked() || !fData || index < 0) return;
    if (index == modemModelChoiceIndex(fData->ModemModel)) return;
    const TModemModel wanted = modemModelOfChoice(index);
    // The window asks its questions and changes the tree; it may empty this panel and show
    // the node again meanwhile. Refused or done, the drop-down then shows the stored model.
    host().changeModemModel(wanted);
    // If the host's change left the panel empty, it falls back to the configuration's system
    // settings node.
    TreeNode* node = shownNode() ? shownNode() : host().configuration().fSystemSettings;
    UpdateDisplayData(node);
}

void TfrmSystemSettings::storeCommandAge(int minutes)
{
    if (storingBlocked() || !fData) return;
    if (fData->IgnoreControlMessageTime == minutes) return;
    // `minutes` comes from the spin, so it lies within
    // kCommandAgeMinMinutes..kCommandAgeMaxMinutes.
    fData->IgnoreControlMessageTime = static_cast<std::uint16_t>(minutes);
    changed();
}

void TfrmSystemSettings::storeSysadminGroup()
{
    if (storingBlocked() || !fData) return;
    // The combo is given kNoSysadminGroup to return when no group is chosen. An id equal to the
    // stored one stores nothing.
    const int group = cbSysadminGroup->groupId(kNoSysadminGroup);
    if (fData->SystemAbonentsGroup == group) return;
    fData->SystemAbonentsGroup = group;
    changed();
}

void TfrmSystemSettings::storeDevicePassword(const QString& text)
{
    // textEdited fires on each keystroke, so every typed character stores and reports the change.
    if (storingBlocked() || !fData || fData->DevicePwd == text) return;
    fData->DevicePwd = text;
    changed();
}

void TfrmSystemSettings::changed()
{
    // Every store reports the shown node, not the record.
    host().configurationChanged(shownNode());
}

}  // namespace telmara
