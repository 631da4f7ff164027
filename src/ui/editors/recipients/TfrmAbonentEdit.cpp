/*
 * Modal dialog that fills a form from one subscriber and keeps only its id from that record.
 * tryAccept checks that an active subscriber has a contact and that no contact is already taken,
 * then accepts. The caller then reads the entered values through subscriber(). Contact fields,
 * their labels, their sending boxes and the phone note are collected in one list so the Active box
 * can enable or disable them together.
 */
#include "TfrmAbonentEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "RecipientWidgets.h"

namespace telmara {

TfrmAbonentEdit::TfrmAbonentEdit(const Recipients& recipients, const Subscriber& subscriber,
                                 QWidget* parent)
    : QDialog(parent), recipients_(recipients), id_(subscriber.Id)
{
    setWindowTitle(id_ < 0 ? QStringLiteral("Add new subscriber")
                           : QStringLiteral("Edit subscriber"));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    layout->addLayout(form);
    name_ = new QLineEdit(subscriber.Name, this);
    name_->setObjectName(QStringLiteral("nameEdit"));
    form->addRow(QStringLiteral("Subscriber name"), name_);

    active_ = new QCheckBox(
        QStringLiteral("The subscriber is active (sending / receiving messages is possible)"),
        this);
    active_->setObjectName(QStringLiteral("activeBox"));
    active_->setChecked(subscriber.Active);
    form->addRow(active_);

    // addContact creates the edit and writes it into `phone_` through the reference parameter, so
    // `phone_` is set from this call on.
    sendSms_ =
        addContact(*form, phone_, QStringLiteral("Subscriber phone num"),
                   QStringLiteral("Allow sending SMS to a phone number"), QStringLiteral("phone"));
    auto* note = new QLabel(QStringLiteral("Attention! Subscriber phone number has to be in "
                                           "full international format. For example "
                                           "+74951234567"),
                            this);
    note->setWordWrap(true);
    // The last row is the SMS box just added, so the note lands between the phone field and its
    // box.
    form->insertRow(form->rowCount() - 1, QString(), note);
    // Listing the note here makes it grey out with the contact fields when the subscriber is
    // inactive.
    contactWidgets_.append(note);
    sendEmail_ = addContact(*form, email_, QStringLiteral("Subscriber's Email"),
                            QStringLiteral("Allow sending Email to the specified address"),
                            QStringLiteral("email"));
    sendTelegram_ = addContact(*form, telegram_, QStringLiteral("Subscriber's Telegram ID"),
                               QStringLiteral("Allow sending Telegram to the specified ID"),
                               QStringLiteral("telegram"));
    // The texts are set only after addContact. setText does not emit textEdited, so these calls
    // leave the stored boxes untouched.
    phone_->setText(subscriber.Tel);
    sendSms_->setChecked(subscriber.SendSMS);
    email_->setText(subscriber.Email);
    sendEmail_->setChecked(subscriber.SendEmail);
    telegram_->setText(subscriber.Telegram);
    sendTelegram_->setChecked(subscriber.SendTelegram);
    layout->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAbonentEdit::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(active_, &QCheckBox::toggled, this, &TfrmAbonentEdit::updateContactsEnabled);
    // toggled fires only on a change, so the initial enabled state is applied by hand once.
    updateContactsEnabled();
    setMinimumWidth(460);
}

QCheckBox* TfrmAbonentEdit::addContact(QFormLayout& form, QLineEdit*& edit, const QString& label,
                                       const QString& boxText, const QString& name)
{
    edit = new QLineEdit(this);
    edit->setObjectName(name + QStringLiteral("Edit"));
    auto* box = new QCheckBox(boxText, this);
    box->setObjectName(name + QStringLiteral("Box"));
    form.addRow(label, edit);
    form.addRow(QString(), box);
    // labelForField returns the label that addRow made from `label`, so the caption is enabled and
    // disabled with its field.
    contactWidgets_ << form.labelForField(edit) << edit << box;
    // Only typing moves the box, so a stored choice survives opening the dialog.
    connect(edit, &QLineEdit::textEdited, box,
            [box](const QString& text) { box->setChecked(!text.trimmed().isEmpty()); });
    return box;
}

void TfrmAbonentEdit::updateContactsEnabled()
{
    // The values stay: an inactive subscriber keeps its contacts for later.
    for (QWidget* w : contactWidgets_) w->setEnabled(active_->isChecked());
}

// Texts are trimmed here, so checks in tryAccept and the caller both see values without
// surrounding spaces.
Subscriber TfrmAbonentEdit::subscriber() const
{
    Subscriber s;
    s.Id = id_;
    s.Name = name_->text().trimmed();
    s.Active = active_->isChecked();
    s.Tel = phone_->text().trimmed();
    s.SendSMS = sendSms_->isChecked();
    s.Email = email_->text().trimmed();
    s.SendEmail = sendEmail_->isChecked();
    s.Telegram = telegram_->text().trimmed();
    s.SendTelegram = sendTelegram_->isChecked();
    return s;
}

void TfrmAbonentEdit::tryAccept()
{
    const Subscriber s = subscriber();
    // Only an active subscriber needs a contact, and the sending boxes are not considered. An
    // inactive subscriber with all three fields empty passes, as does an active one whose only
    // contact has its box cleared.
    if (s.Active && s.Tel.isEmpty() && s.Email.isEmpty() && s.Telegram.isEmpty()) {
        showRecipientError(this, QStringLiteral("Subscriber's contact is not set"));
        phone_->setFocus();
        return;
    }
    // duplicateContact returns an empty string when no contact collides. Otherwise its text fills
    // the %1 in the message.
    if (const QString contact = recipients_.duplicateContact(s); !contact.isEmpty()) {
        showRecipientError(
            this, QStringLiteral("A subscriber with this %1 already exists!").arg(contact));
        phone_->setFocus();
        return;
    }
    // The dialog closes only when both checks pass; every failure leaves it open with the entries
    // kept.
    accept();
}

}  // namespace telmara
