/*
 * Edits the mail part of the system settings record: the sending server and account, and an
 * optional receiving server. The constructor connects each control to the template store with a
 * pointer to the TSystemSettings field it edits. That one method writes every field, refreshes
 * which receiving controls are enabled and reports real changes to the host. UpdateDisplayData
 * fills every control from the record under the self-update guard.
 */
#include "TfrmSystemSettingsEmail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "SystemPanelWidgets.h"
#include "model/MessageDeliveryRules.h"
#include "model/SettingsRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

namespace {

QSpinBox* portSpin(const char* name, QWidget* parent)
{
    auto* spin = named(new QSpinBox(parent), name);
    // Ports run from 0 to kMailPortMax. Without keyboard tracking, a port is stored once typing
    // ends.
    spin->setRange(0, kMailPortMax);
    spin->setKeyboardTracking(false);
    return spin;
}

}  // namespace

TfrmSystemSettingsEmail::TfrmSystemSettingsEmail(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtSendHost(named(new QLineEdit(this), "edtSendHost")),
      edtSendPort(portSpin("edtSendPort", this)),
      chkSendSsl(named(new QCheckBox(tr("use SSL when sending mail"), this), "chkSendSsl")),
      edtUser(named(new QLineEdit(this), "edtUser")),
      edtPassword(secretEdit("edtPassword", this)),
      chkReceive(named(new QCheckBox(tr("Receive mail"), this), "chkReceive")),
      edtReceiveHost(named(new QLineEdit(this), "edtReceiveHost")),
      edtReceivePort(portSpin("edtReceivePort", this)),
      chkReceiveSsl(named(new QCheckBox(tr("use SSL"), this), "chkReceiveSsl")),
      cbReceiveProtocol(named(new QComboBox(this), "cbReceiveProtocol"))
{
    // Each item is inserted at its constant's index, the index that receiveEmailSmtpOf and
    // receiveProtocolIndex convert to and from.
    cbReceiveProtocol->insertItem(kReceiveProtocolPop3, QStringLiteral("POP3"));
    cbReceiveProtocol->insertItem(kReceiveProtocolImap, QStringLiteral("IMAP"));
    fitToContents(cbReceiveProtocol);
    for (QLineEdit* edit : {edtSendHost, edtUser, edtPassword, edtReceiveHost})
        edit->setMinimumWidth(320);

    // One form for both servers keeps their labels and fields in the same columns.
    auto* form = new QFormLayout(this);
    // Fields keep their size hint instead of stretching, so the 320-pixel minimum sets the edits'
    // width.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(tr("Sending mail, host"), edtSendHost);
    form->addRow(tr("Sending mail, port"), edtSendPort);
    form->addRow(QString(), chkSendSsl);
    form->addRow(tr("Username"), edtUser);
    form->addRow(tr("Password"), edtPassword);
    form->addItem(new QSpacerItem(0, 8));
    form->addRow(chkReceive);
    form->addRow(tr("Receiving mail, host"), edtReceiveHost);
    form->addRow(tr("Receiving mail, port"), edtReceivePort);
    form->addRow(QString(), chkReceiveSsl);
    form->addRow(tr("Receiving, protocol"), cbReceiveProtocol);
    // Collects the receiving fields and their labels, so updateEnabling greys out the whole block
    // together. The casts give the initializer list one element type.
    for (QWidget* field :
         {static_cast<QWidget*>(edtReceiveHost), static_cast<QWidget*>(edtReceivePort),
          static_cast<QWidget*>(chkReceiveSsl), static_cast<QWidget*>(cbReceiveProtocol)}) {
        receiving_.push_back(field);
        if (QWidget* label = form->labelForField(field)) receiving_.push_back(label);
    }

    // Each helper connects one kind of control to store with its field pointer. textEdited and
    // clicked come only from the user; valueChanged also fires during a display, but storing is
    // blocked then.
    auto text = [this](QLineEdit* edit, QString TSystemSettings::*field) {
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& value) { store(field, value); });
    };
    auto port = [this](QSpinBox* spin, std::uint16_t TSystemSettings::*field) {
        connect(spin, &QSpinBox::valueChanged, this,
                [this, field](int value) { store(field, static_cast<std::uint16_t>(value)); });
    };
    auto flag = [this](QCheckBox* box, bool TSystemSettings::*field) {
        // clicked passes the new check state.
        connect(box, &QCheckBox::clicked, this, [this, field](bool on) { store(field, on); });
    };
    text(edtSendHost, &TSystemSettings::SendEmailHost);
    port(edtSendPort, &TSystemSettings::SendEmailPort);
    flag(chkSendSsl, &TSystemSettings::SendEmailSSL);
    text(edtUser, &TSystemSettings::EmailUser);
    text(edtPassword, &TSystemSettings::EmailPassword);
    flag(chkReceive, &TSystemSettings::ReceiveEmail);
    text(edtReceiveHost, &TSystemSettings::ReceiveEmailHost);
    port(edtReceivePort, &TSystemSettings::ReceiveEmailPort);
    flag(chkReceiveSsl, &TSystemSettings::ReceiveEmailSSL);
    connect(cbReceiveProtocol, &QComboBox::activated, this, [this](int index) {
        // Stores the converted protocol value, not the item index.
        store(&TSystemSettings::ReceiveEmailSmtp, receiveEmailSmtpOf(index));
    });
    installWheelFilter(this);
}

void TfrmSystemSettingsEmail::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    fData = node ? node->dataAs<TSystemSettings>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) return;
    edtSendHost->setText(fData->SendEmailHost);
    edtSendPort->setValue(fData->SendEmailPort);
    chkSendSsl->setChecked(fData->SendEmailSSL);
    edtUser->setText(fData->EmailUser);
    edtPassword->setText(fData->EmailPassword);
    chkReceive->setChecked(fData->ReceiveEmail);
    edtReceiveHost->setText(fData->ReceiveEmailHost);
    edtReceivePort->setValue(fData->ReceiveEmailPort);
    chkReceiveSsl->setChecked(fData->ReceiveEmailSSL);
    cbReceiveProtocol->setCurrentIndex(receiveProtocolIndex(fData->ReceiveEmailSmtp));
    updateEnabling();
}

void TfrmSystemSettingsEmail::updateEnabling()
{
    // Labels are included, so the whole receiving block follows chkReceive.
    for (QWidget* widget : receiving_) widget->setEnabled(chkReceive->isChecked());
}

template <typename T>
void TfrmSystemSettingsEmail::store(T TSystemSettings::*field, T value)
{
    // Runs before the blocked check, so a display also refreshes the enabling, and a click on
    // chkReceive updates it even when nothing is stored.
    updateEnabling();
    if (storingBlocked() || !fData) return;
    // An equal value is neither written nor reported.
    if (fData->*field == value) return;
    fData->*field = value;
    host().configurationChanged(shownNode());
}

}  // namespace telmara
