/*
 * Edits the Telegram bot key and the receive flag of the shown TSystemSettings record in place.
 * UpdateDisplayData binds fData and fills both widgets under the selfUpdate_ guard, and each
 * widget's user signal goes to its own store method.
 */
#include "TfrmSystemSettingsTelegram.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "SystemPanelWidgets.h"
#include "model/SettingsRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"

namespace telmara {

TfrmSystemSettingsTelegram::TfrmSystemSettingsTelegram(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtBotKey(secretEdit("edtBotKey", this)),
      chkReceive(named(new QCheckBox(tr("Receive messages"), this), "chkReceive"))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(tr("Telegram bot API key"), edtBotKey, this));
    layout->addWidget(edtBotKey);
    layout->addWidget(chkReceive);
    layout->addStretch(1);

    connect(edtBotKey, &QLineEdit::textEdited, this, &TfrmSystemSettingsTelegram::storeKey);
    connect(chkReceive, &QCheckBox::clicked, this, &TfrmSystemSettingsTelegram::storeReceive);
}

void TfrmSystemSettingsTelegram::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    fData = node ? node->dataAs<TSystemSettings>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) return;
    // setText and setChecked emit neither textEdited nor clicked, so filling the widgets never
    // reaches storeKey or storeReceive.
    edtBotKey->setText(fData->TelegramBotAPIKey);
    chkReceive->setChecked(fData->TelegramBotReceive);
}

void TfrmSystemSettingsTelegram::storeKey(const QString& key)
{
    // Returns without announcing when storing is blocked, when no record is shown, or when the key
    // is unchanged, so the host hears only of real edits.
    if (storingBlocked() || !fData || fData->TelegramBotAPIKey == key) return;
    fData->TelegramBotAPIKey = key;
    host().configurationChanged(shownNode());
}

void TfrmSystemSettingsTelegram::storeReceive(bool on)
{
    if (storingBlocked() || !fData || fData->TelegramBotReceive == on) return;
    fData->TelegramBotReceive = on;
    host().configurationChanged(shownNode());
}

}  // namespace telmara
