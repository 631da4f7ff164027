/*
 * Builds the firmware-update dialog and fills the GPRS fields from the caller's values. When the
 * model and version give a descriptor path, it also starts a TFileGetter at once, and the getter's
 * result lands in FileRetrived. Every control is built before the early return, so the member
 * pointers are always set. FileRetrived runs later on the dialog's thread and only rewrites the
 * available-version label.
 */
#include "TfrmUpdateFw.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

#include "PinEdit.h"
#include "firmware/FirmwareDescriptor.h"

namespace telmara {

namespace {

// Gives the edit `name` as its object name; the edit is deleted along with `parent`.
QLineEdit* namedEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);  // owned by `parent`
    edit->setObjectName(QLatin1String(name));
    return edit;
}

}  // namespace

TfrmUpdateFw::TfrmUpdateFw(QWidget* parent, TModemModel model, const QString& currentVersion,
                           const QString& apn, const QString& login, const QString& password,
                           const QString& dns, const QString& host, quint16 port)
    : QDialog(parent), fCurrentFwVersion(currentVersion)
{
    // Decided before any widget exists: an unsupported model opens nothing.
    const std::optional<QString> path = firmwareDescriptorPath(model, currentVersion);
    buildControls();
    if (!path) return;

    // The version follows the colon with no space, e.g. "1.2.3" shows as "Current version:1.2.3".
    lblCurrentVersion->setText(QStringLiteral("Current version:%1").arg(fCurrentFwVersion));
    // The dialog owns the getter, so deleting the dialog first aborts the download, and the lambda
    // capturing `this` never runs on a destroyed dialog. Otherwise it runs exactly once.
    TFileGetter::start(host, *path, port, this,
                       [this](const TFileGetter::Result& result) { FileRetrived(result); });
    edtApn->setText(apn);
    edtLogin->setText(login);
    edtPassword->setText(password);
    edtDns->setText(dns);
}

void TfrmUpdateFw::buildControls()
{
    setWindowTitle(QStringLiteral("Modem FW update"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The size is fixed and the frame has only a title and a close button, so the layout below
    // must fit 398 by 353 pixels.
    setFixedSize(398, 353);

    lblCurrentVersion = new QLabel(QStringLiteral("Current version:"), this);
    lblCurrentVersion->setObjectName(QStringLiteral("lblCurrentVersion"));
    lblAvailableVersion =
        new QLabel(QStringLiteral("Available version: ... I connect to the server ..."), this);
    lblAvailableVersion->setObjectName(QStringLiteral("lblAvailableVersion"));
    auto* lblExplain = new QLabel(
        QStringLiteral("It will connect to the server via gprs and update the firmware."), this);
    lblExplain->setWordWrap(true);

    // Looks like a link; checking the settings is not offered yet.
    auto* lblCheck = new QLabel(QStringLiteral("Check settings"), this);
    lblCheck->setObjectName(QStringLiteral("lblCheckSettings"));
    QFont underlined = lblCheck->font();
    underlined.setUnderline(true);
    lblCheck->setFont(underlined);
    lblCheck->setForegroundRole(QPalette::Link);
    lblCheck->setCursor(Qt::PointingHandCursor);

    // Four digits; the places not yet typed show "0", the typed digits stay hidden.
    edtPin = new PinEdit(4, QLatin1Char('0'), this);
    edtPin->setObjectName(QStringLiteral("edtPin"));
    auto* pinRow = new QHBoxLayout;
    pinRow->addWidget(new QLabel(QStringLiteral("SIM card PIN code"), this));
    pinRow->addWidget(edtPin);
    pinRow->addStretch(1);

    // The four edits are children of the group box and are placed by the form layout set on it.
    // They are deleted with the box.
    auto* gprs = new QGroupBox(QStringLiteral("GPRS"), this);
    edtApn = namedEdit("edtApn", gprs);
    edtLogin = namedEdit("edtLogin", gprs);
    edtPassword = namedEdit("edtPassword", gprs);
    edtDns = namedEdit("edtDns", gprs);
    auto* gprsForm = new QFormLayout(gprs);
    gprsForm->addRow(QStringLiteral("Access Point (APN)"), edtApn);
    gprsForm->addRow(QStringLiteral("Username"), edtLogin);
    gprsForm->addRow(QStringLiteral("Password"), edtPassword);
    gprsForm->addRow(QStringLiteral("DNS"), edtDns);

    // The update itself is not offered yet: the button is there, without an action.
    auto* btnUpdate = new QPushButton(QStringLiteral("Update"), this);
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCurrentVersion);
    layout->addWidget(lblAvailableVersion);
    layout->addWidget(lblExplain);
    layout->addWidget(lblCheck);
    layout->addLayout(pinRow);
    layout->addWidget(gprs);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

// Called once by the getter. A non-empty error wins over any bytes: an error text "Connection
// refused" shows "Available version:Error:Connection refused". Otherwise the label shows what
// midletVersion takes from the received bytes, which include the reply's head.
void TfrmUpdateFw::FileRetrived(const TFileGetter::Result& result)
{
    const QString value = result.error.isEmpty()
                              ? midletVersion(result.text)
                              : QStringLiteral("Error:%1").arg(result.error);
    lblAvailableVersion->setText(QStringLiteral("Available version:%1").arg(value));
}

}  // namespace telmara
