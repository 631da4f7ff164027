/*
 * A modal question with a spin box that asks how many copies of the named device to make. ask
 * shows it and returns the chosen count after OK, or 0 after Cancel or closing.
 */
#include "DuplicateDeviceDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace telmara {

DuplicateDeviceDialog::DuplicateDeviceDialog(const QString& deviceName, int maxCopies,
                                             QWidget* parent)
    : QDialog(parent), copies_(new QSpinBox(this))
{
    setObjectName(QStringLiteral("DuplicateDeviceDialog"));
    setWindowTitle(tr("Duplicate device"));
    copies_->setObjectName(QStringLiteral("spinCopies"));
    // A maxCopies below 1 still gives a usable range: for example, 0 becomes the range 1 to 1, so
    // zero can never be chosen.
    copies_->setRange(1, std::max(1, maxCopies));
    copies_->setValue(1);

    auto* question =
        new QLabel(tr("Each copy gets the next free Modbus id and a numbered name."), this);
    question->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(tr("Device:"), new QLabel(deviceName, this));
    form->addRow(tr("Number of copies:"), copies_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(question);
    layout->addWidget(buttons);
    // With the focus set and the text selected, the user can type a number at once and replace the
    // starting 1.
    copies_->setFocus();
    copies_->selectAll();
}

int DuplicateDeviceDialog::copies() const
{
    return copies_->value();
}

int DuplicateDeviceDialog::ask(QWidget* parent, const QString& deviceName, int maxCopies)
{
    DuplicateDeviceDialog dialog(deviceName, maxCopies, parent);
    // The count is read while the dialog still exists; any result other than Accepted gives 0.
    return dialog.exec() == QDialog::Accepted ? dialog.copies() : 0;
}

}  // namespace telmara
