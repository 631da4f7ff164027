/*
 * Edits the GSM modem settings of a configuration: SIM PIN, network registration, mobile internet
 * and access point, geolocation, own number, radio access technology and roaming.
 * UpdateDisplayData binds fData to the shown node's TGSMSettings and copies every field into the
 * controls under a self-update guard. Each control's user-edit signal then calls store with a
 * change function that assigns one field. A true result from that function is reported to the
 * host. applyEnabling recomputes which controls are usable after every edit and on modem
 * availability changes. The network search writes its result back through takeChosenNetwork.
 */
#include "TfrmGSMSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "model/Configuration.h"
#include "model/GsmSettingsRules.h"
#include "model/SettingsRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/AssignField.h"
#include "ui/editors/shared/ScrollingContent.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

namespace {

// Sets the object name and returns the same pointer, so each member can be built and named inside
// the initialiser list.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

// grpGprs and accessPointBox are parents of the widgets built after them. Members are constructed
// in declaration order, so both must be declared before those widgets. The GPRS check box text
// ends with the web data server name from the program defaults.
TfrmGSMSettings::TfrmGSMSettings(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtPin(named(new QLineEdit(this), "edtPin")),
      lblPinNotice(named(new QLabel(pinEntryNotice(), this), "lblPinNotice")),
      rbAutomatic(
          named(new QRadioButton(tr("Automatic network registration"), this), "rbAutomatic")),
      rbManual(named(new QRadioButton(tr("Register to specified network (MCC / MNC)"), this),
                     "rbManual")),
      edtNetworkCode(named(new QLineEdit(this), "edtNetworkCode")),
      lblNetworkCodeNotice(
          named(new QLabel(networkCodeEntryNotice(), this), "lblNetworkCodeNotice")),
      btnSelectNetwork(
          named(new QPushButton(tr("Select network from available"), this), "btnSelectNetwork")),
      chkUseGprs(named(
          new QCheckBox(tr("Use mobile internet (GPRS/3G) for time sync, FW update and sending "
                           "data to ") +
                            host.configuration().programDefaults().webDataServerName,
                        this),
          "chkUseGprs")),
      grpGprs(named(new QGroupBox(this), "grpGprs")),
      rbDefaultGprs(named(new QRadioButton(tr("Use default settings"), grpGprs), "rbDefaultGprs")),
      rbCustomGprs(named(new QRadioButton(tr("Use custom settings"), grpGprs), "rbCustomGprs")),
      accessPointBox(named(new QWidget(grpGprs), "accessPointBox")),
      edtApn(named(new QLineEdit(accessPointBox), "edtApn")),
      edtLogin(named(new QLineEdit(accessPointBox), "edtLogin")),
      edtPassword(named(new QLineEdit(accessPointBox), "edtPassword")),
      edtDns(named(new QLineEdit(accessPointBox), "edtDns")),
      chkGeolocation(named(new QCheckBox(tr("Determine current location (in tags sys.gsm_lon, "
                                            "sys.gsm_lat) by GPRS"),
                                         this),
                           "chkGeolocation")),
      lblGeolocationNotice(named(
          new QLabel(tr("(Geolocation is not available because GPRS usage is not enabled.)"), this),
          "lblGeolocationNotice")),
      edtSelfNumber(named(new QLineEdit(this), "edtSelfNumber")),
      cbRat(named(new QComboBox(this), "cbRat")),
      chkDoNotUseInRoaming(
          named(new QCheckBox(tr("Do not use GRPS/3G and outgoing SMS while in roaming"), this),
                "chkDoNotUseInRoaming")),
      chkSendSmsInRoaming(named(
          new QCheckBox(tr("Send an information message to the \"system\" group of subscribers "
                           "at first registration of the modem in roaming"),
                        this),
          "chkSendSmsInRoaming"))
{
    // Digits only; shorter entries are taken while typing and stored once complete.
    edtPin->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kMaxPinLength)), edtPin));
    edtPin->setMaxLength(kMaxPinLength);
    // The PIN and, below, the access point password are masked while typed.
    edtPin->setEchoMode(QLineEdit::Password);
    edtNetworkCode->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kMaxNetworkCodeLength)),
        edtNetworkCode));
    edtNetworkCode->setMaxLength(kMaxNetworkCodeLength);
    // Both notices start hidden. showEntryNotices shows each one only while its entry could not be
    // stored.
    for (QLabel* notice : {lblPinNotice, lblNetworkCodeNotice}) {
        notice->setStyleSheet(QStringLiteral("color: red"));
        notice->hide();
    }
    edtPassword->setEchoMode(QLineEdit::Password);
    cbRat->addItems(ratItemTexts());
    // Each radio pair is made exclusive by its own QButtonGroup. The two pairs never interfere,
    // whichever widget the layout makes their parent.
    auto* registration = new QButtonGroup(this);
    registration->addButton(rbAutomatic);
    registration->addButton(rbManual);
    auto* gprsKind = new QButtonGroup(this);
    gprsKind->addButton(rbDefaultGprs);
    gprsKind->addButton(rbCustomGprs);

    buildLayout();
    connectControls();
    installWheelFilter(this);
}

void TfrmGSMSettings::buildLayout()
{
    auto* content = new QWidget;  // owned by the scroll area
    auto* layout = new QVBoxLayout(content);

    auto* pin = new QHBoxLayout;
    auto* pinLabel = new QLabel(tr("SIM card PIN code"), content);
    pinLabel->setBuddy(edtPin);
    pin->addWidget(pinLabel);
    // Ten zero digits set the field width, enough for the longest PIN without the field stretching
    // across the row.
    edtPin->setFixedWidth(edtPin->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    pin->addWidget(edtPin);
    pin->addWidget(lblPinNotice);
    pin->addStretch(1);
    layout->addLayout(pin);

    layout->addWidget(rbAutomatic);
    auto* manual = new QHBoxLayout;
    manual->addWidget(rbManual);
    edtNetworkCode->setFixedWidth(
        edtNetworkCode->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    manual->addWidget(edtNetworkCode);
    manual->addWidget(btnSelectNetwork);
    manual->addStretch(1);
    layout->addLayout(manual);
    lblNetworkCodeNotice->setIndent(20);
    layout->addWidget(lblNetworkCodeNotice);
    layout->addSpacing(8);

    layout->addWidget(chkUseGprs);
    auto* accessPoint = new QFormLayout(accessPointBox);
    accessPoint->addRow(tr("Access Point (APN)"), edtApn);
    accessPoint->addRow(tr("Username"), edtLogin);
    accessPoint->addRow(tr("Password"), edtPassword);
    accessPoint->addRow(tr("DNS"), edtDns);
    accessPoint->setContentsMargins(20, 0, 0, 0);
    // Fields keep their size hint instead of growing to the full width. fieldWidth, forty 'x'
    // widths, is the minimum for the access point fields and the maximum for the own-number field.
    accessPoint->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const int fieldWidth = fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40;
    for (QLineEdit* edit : {edtApn, edtLogin, edtPassword, edtDns})
        edit->setMinimumWidth(fieldWidth);
    edtSelfNumber->setMaximumWidth(fieldWidth);
    auto* gprs = new QVBoxLayout(grpGprs);
    gprs->addWidget(rbDefaultGprs);
    gprs->addWidget(rbCustomGprs);
    gprs->addWidget(accessPointBox);
    layout->addWidget(grpGprs);
    layout->addWidget(chkGeolocation);
    lblGeolocationNotice->setIndent(20);
    layout->addWidget(lblGeolocationNotice);
    layout->addSpacing(8);

    auto* selfNumber = new QLabel(tr("Modem's self phone number (it is needed to send SMS to "
                                     "itself in order to synchronize time)"),
                                  content);
    selfNumber->setWordWrap(true);
    selfNumber->setBuddy(edtSelfNumber);
    layout->addWidget(selfNumber);
    layout->addWidget(edtSelfNumber);
    auto* rat = new QLabel(tr("Radio access technology (It is recommended to use '2G only' if "
                              "CSD is intended to be used)"),
                           content);
    rat->setWordWrap(true);
    rat->setBuddy(cbRat);
    layout->addWidget(rat);
    auto* ratRow = new QHBoxLayout;
    ratRow->addWidget(cbRat);
    ratRow->addStretch(1);
    layout->addLayout(ratRow);

    auto* roamingBox = new QGroupBox(tr("Roaming"), content);
    auto* roaming = new QVBoxLayout(roamingBox);
    roaming->addWidget(chkDoNotUseInRoaming);
    roaming->addWidget(chkSendSmsInRoaming);
    layout->addWidget(roamingBox);
    layout->addStretch(1);

    layOutScrolling(*this, content);
}

void TfrmGSMSettings::connectControls()
{
    // An incomplete entry stores nothing; its notice says why.
    connect(edtPin, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The notice follows every keystroke. pinCodeToStore yields nothing for an entry that is
        // not complete, and then the stored PIN stays as it was.
        showEntryNotices();
        if (const std::optional<QString> pin = pinCodeToStore(text))
            store([&pin](TGSMSettings& g) { return assignField(g.pinCode, *pin); });
    });
    for (QRadioButton* radio : {rbAutomatic, rbManual})
        connect(radio, &QRadioButton::clicked, this, [this] {
            store([this](TGSMSettings& g) {
                // Either button's click stores the state of rbAutomatic, so both buttons write the
                // same field.
                return assignField(g.RegisterAutomatically, rbAutomatic->isChecked());
            });
        });
    connect(edtNetworkCode, &QLineEdit::textEdited, this, [this](const QString& text) {
        showEntryNotices();
        if (const std::optional<QString> code = networkCodeToStore(text))
            store([&code](TGSMSettings& g) { return assignField(g.ManualLAI, *code); });
    });
    connect(btnSelectNetwork, &QPushButton::clicked, this, &TfrmGSMSettings::startNetworkSearch);
    connect(chkUseGprs, &QCheckBox::clicked, this, [this](bool on) {
        store([on](TGSMSettings& g) { return assignField(g.useGPRS, on); });
    });
    for (QRadioButton* radio : {rbDefaultGprs, rbCustomGprs})
        connect(radio, &QRadioButton::clicked, this, [this] {
            store([this](TGSMSettings& g) {
                return assignField(g.useCustomGPRSSettings, rbCustomGprs->isChecked());
            });
        });
    // Each of these edits stores its whole text into its own TGSMSettings field on every
    // keystroke.
    storeText(edtApn, &TGSMSettings::gprsAPN);
    storeText(edtLogin, &TGSMSettings::gprsLogin);
    storeText(edtPassword, &TGSMSettings::gprsPassword);
    storeText(edtDns, &TGSMSettings::gprsDNS);
    storeText(edtSelfNumber, &TGSMSettings::SelfNumber);
    connect(chkGeolocation, &QCheckBox::clicked, this, [this](bool on) {
        store([on](TGSMSettings& g) { return assignField(g.useGeolocation, on); });
    });
    // activated fires only on a user choice. ratAt may return nothing for a row, and then nothing
    // is stored.
    connect(cbRat, &QComboBox::activated, this, [this](int index) {
        const std::optional<TRAT> rat = ratAt(index);
        if (rat) store([rat](TGSMSettings& g) { return assignField(g.RAT, *rat); });
    });
    connect(chkDoNotUseInRoaming, &QCheckBox::clicked, this, [this](bool on) {
        store([on](TGSMSettings& g) { return assignField(g.DoNotUseInRoaming, on); });
    });
    connect(chkSendSmsInRoaming, &QCheckBox::clicked, this, [this](bool on) {
        store([on](TGSMSettings& g) { return assignField(g.SendSMSThatInRoaming, on); });
    });
}

void TfrmGSMSettings::storeText(QLineEdit* edit, QString TGSMSettings::*field)
{
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        // The change function captures the text by reference. store calls it before returning, so
        // the reference is still valid.
        store([&](TGSMSettings& g) { return assignField(g.*field, text); });
    });
}

template <typename Change>
void TfrmGSMSettings::store(Change change)
{
    // Enabling is refreshed on every edit, before the checks below, so it follows the controls
    // even when nothing can be stored.
    applyEnabling();
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    // change returns the result of assignField, and only true marks the configuration as changed.
    if (change(*fData)) host().configurationChanged(node);
}

void TfrmGSMSettings::applyEnabling()
{
    const GsmEnabling on = gsmEnabling(rbAutomatic->isChecked(), host().modemAvailable(),
                                       chkUseGprs->isChecked(), rbCustomGprs->isChecked());
    edtNetworkCode->setEnabled(on.networkCode);
    // The search also needs shown settings, since startNetworkSearch returns early without fData.
    btnSelectNetwork->setEnabled(on.networkSearch && fData != nullptr);
    grpGprs->setEnabled(on.gprsGroup);
    accessPointBox->setEnabled(on.accessPoint);
    chkGeolocation->setEnabled(on.geolocation);
    lblGeolocationNotice->setVisible(!on.geolocation);
}

void TfrmGSMSettings::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    // Any node other than the GSM settings node clears fData and the shown node and disables the
    // whole panel.
    fData = node && node->is(TNodeType::ntGSMSettings) ? node->dataAs<TGSMSettings>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    // With nothing shown, enabling is still recomputed, and both notices hide because fData is
    // null.
    if (!fData) {
        applyEnabling();
        showEntryNotices();
        return;
    }
    const TGSMSettings& g = *fData;
    edtPin->setText(g.pinCode);
    rbAutomatic->setChecked(g.RegisterAutomatically);
    // Both buttons are set explicitly so the pair always matches the stored flag.
    rbManual->setChecked(!g.RegisterAutomatically);
    edtNetworkCode->setText(g.ManualLAI);
    chkUseGprs->setChecked(g.useGPRS);
    rbDefaultGprs->setChecked(!g.useCustomGPRSSettings);
    rbCustomGprs->setChecked(g.useCustomGPRSSettings);
    edtApn->setText(g.gprsAPN);
    edtLogin->setText(g.gprsLogin);
    edtPassword->setText(g.gprsPassword);
    edtDns->setText(g.gprsDNS);
    chkGeolocation->setChecked(g.useGeolocation);
    edtSelfNumber->setText(g.SelfNumber);
    // ratItemIndex maps the stored RAT to its combo row.
    cbRat->setCurrentIndex(ratItemIndex(g.RAT));
    chkDoNotUseInRoaming->setChecked(g.DoNotUseInRoaming);
    chkSendSmsInRoaming->setChecked(g.SendSMSThatInRoaming);
    applyEnabling();
    showEntryNotices();
}

void TfrmGSMSettings::showEntryNotices()
{
    // Each notice shows only while settings are shown and the typed entry would not be stored.
    lblPinNotice->setVisible(fData && !pinCodeToStore(edtPin->text()));
    lblNetworkCodeNotice->setVisible(fData && !networkCodeToStore(edtNetworkCode->text()));
}

void TfrmGSMSettings::modemAvailabilityChanged()
{
    applyEnabling();
}

void TfrmGSMSettings::startNetworkSearch()
{
    if (!fData) return;
    // The modem is asked with the PIN the configuration holds: the field cannot show every
    // stored PIN, and a wrong PIN sent to the SIM counts against its attempts.
    const QByteArray pin = fData->pinCode.trimmed().toLatin1();
    // The QPointer turns null if the panel is destroyed before the search ends, and the callback
    // then does nothing.
    QPointer<TfrmGSMSettings> self(this);
    // The host receives the stored PIN and the code currently typed. The callback hands back the
    // chosen code.
    host().startNetworkSearch(pin, edtNetworkCode->text().trimmed(), [self](const QString& code) {
        if (self) self->takeChosenNetwork(code);
    });
}

void TfrmGSMSettings::takeChosenNetwork(const QString& code)
{
    // The search ends later, when the panel may show another node or another configuration:
    // the code goes to the GSM settings of the configuration open now.
    TreeNode* node = host().configuration().fGSMSettings;
    TGSMSettings* settings = node ? node->dataAs<TGSMSettings>() : nullptr;
    // Nothing happens when the open configuration has no GSM settings node or storing is blocked.
    if (!settings || storingBlocked()) return;
    // The field is updated only when the panel shows that same node. It is set under the guard and
    // cut to kMaxNetworkCodeLength characters.
    if (node == shownNode()) {
        SelfUpdateGuard guard(selfUpdate_);
        edtNetworkCode->setText(code.trimmed().left(kMaxNetworkCodeLength));
        showEntryNotices();
    }
    // A code the modem lists in another form is shown with its notice, not stored.
    const std::optional<QString> stored = networkCodeToStore(code);
    // The code is stored only if networkCodeToStore accepts it and it differs from the stored one.
    // Only then is the change reported.
    if (stored && assignField(settings->ManualLAI, *stored)) host().configurationChanged(node);
}

}  // namespace telmara
