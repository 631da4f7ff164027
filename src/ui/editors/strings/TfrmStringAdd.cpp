/*
 * Builds a modal form with the string's name, its value and, when asked, a read-only initial
 * value. Ok runs tryAccept, which calls the caller's store and closes the dialog only when the
 * store reports the change done. Cancel rejects without calling the store.
 */
#include "TfrmStringAdd.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace telmara {

TfrmStringAdd::TfrmStringAdd(const Setup& setup, Store store, QWidget* parent)
    : QDialog(parent), store_(std::move(store))
{
    setWindowTitle(tr("Adding string"));
    auto* layout = new QVBoxLayout(this);

    auto* caption = new QLabel(stringDialogCaption(setup.adding), this);
    caption->setObjectName(QStringLiteral("captionLabel"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);

    auto* form = new QFormLayout;
    layout->addLayout(form);
    name_ = new QLineEdit(setup.name, this);
    name_->setObjectName(QStringLiteral("nameEdit"));
    // The name is read-only when `nameEditable` is false, as it is for system strings.
    name_->setReadOnly(!setup.nameEditable);
    form->addRow(tr("String name"), name_);
    value_ = new QLineEdit(setup.value, this);
    value_->setObjectName(QStringLiteral("valueEdit"));
    form->addRow(tr("String value"), value_);
    if (setup.showInitialValue) {
        auto* initial = new QLineEdit(setup.initialValue, this);
        initial->setObjectName(QStringLiteral("initialValueEdit"));
        initial->setReadOnly(true);
        form->addRow(tr("Initial value"), initial);
    }
    layout->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Ok"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmStringAdd::tryAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    (setup.nameEditable ? name_ : value_)->setFocus();
    setMinimumWidth(420);
}

void TfrmStringAdd::tryAccept()
{
    // The store gets the texts as they are now. Only an outcome marked done accepts the dialog.
    const ModemStringOutcome outcome = store_(name_->text(), value_->text());
    if (outcome.done) {
        accept();
        return;
    }
    // A refusal with an empty message shows no box but still keeps the dialog open.
    if (!outcome.message.isEmpty()) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                        outcome.message, QMessageBox::Ok, this);
        box.exec();
    }
    // After a refusal the name gets the focus with its text selected, even when the name is
    // read-only.
    name_->setFocus();
    name_->selectAll();
}

}  // namespace telmara
