/*
 * Edits the shown node's TRemoteComPortSettings. These cover whether to connect to the web data
 * server, whether to stay connected or connect on events, and, for events, the triggering group,
 * the minutes and the keep-connection flag. Each control's signal passes a one-field change to
 * store, which reports configurationChanged only when the field took a new value. store and
 * UpdateDisplayData both call applyEnabling. It feeds the GPRS setting from the GSM settings node,
 * the use-remote box and the checked radio to webServerEnabling, which decides which nested panels
 * are enabled. Because the widgets are nested pnlEditor, then pnlConnection, then pnlEventOptions,
 * disabling an outer panel also disables everything inside it.
 */
#include "TfrmRemoteComPort.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/SettingsRecords.h"
#include "model/TreeNode.h"
#include "model/WebServerRules.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/AssignField.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/ScrollingContent.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

namespace {

template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// A click on the label of a check box toggles the box, as a click on its own text would.
class ClickForwarder : public QObject {
public:
    // The forwarder is parented to the label, so it is deleted with it, and it filters the label's
    // own events.
    ClickForwarder(QLabel* label, QAbstractButton* target) : QObject(label), target_(target)
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only a mouse release, and only while the box is enabled, is turned into a click. That
        // release is consumed, and every other event passes through to the label.
        if (event->type() != QEvent::MouseButtonRelease || !target_->isEnabled()) return false;
        target_->click();
        return true;
    }

private:
    QAbstractButton* target_;  // not owned; a sibling of the label
};

}  // namespace

TfrmRemoteComPort::TfrmRemoteComPort(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      lblGprsNotice(named(new QLabel(tr("(The web server is not available because the use of "
                                        "GPRS is not enabled)"),
                                     this),
                          "lblGprsNotice")),
      pnlEditor(named(new QWidget(this), "pnlEditor")),
      chkUseRemote(named(new QCheckBox(tr("Connect to ") +
                                           host.configuration().programDefaults().webDataServerName,
                                       pnlEditor),
                         "chkUseRemote")),
      pnlConnection(
          named(new QGroupBox(tr("Communication type to server"), pnlEditor), "pnlConnection")),
      rbPermanent(
          named(new QRadioButton(tr("Permanent connection server"), pnlConnection), "rbPermanent")),
      rbByEvents(
          named(new QRadioButton(tr("Connect to server by events"), pnlConnection), "rbByEvents")),
      pnlEventOptions(named(new QWidget(pnlConnection), "pnlEventOptions")),
      cbGroup(named(new RecipientGroupCombo(pnlEventOptions), "cbGroup")),
      edtMinutes(named(new Int64SpinBox(pnlEventOptions), "edtMinutes")),
      chkPreserve(named(new QCheckBox(pnlEventOptions), "chkPreserve"))
{
    lblGprsNotice->setWordWrap(true);
    // The same limits that bound edtMinutes are the ones later narrowed into the 16-bit field.
    edtMinutes->setRange(kMinConnectionMinutes, kMaxConnectionMinutes);
    buildLayout();
    connectControls();
    installWheelFilter(this);
}

void TfrmRemoteComPort::buildLayout()
{
    // The keep-connection text is long: a wrapping label beside an empty check box reads
    // better in a narrow panel than a check box that cannot wrap.
    auto* preserveText = wrappedLabel(
        tr("Do not disconnect after the specified time has passed, if there is a monitoring "
           "session active from the web server side (in this case, the connection will be "
           "dropped within 2 min after monitoring session is finished)"),
        pnlEventOptions);
    preserveText->setBuddy(chkPreserve);
    // No pointer is kept; the label owns the forwarder.
    new ClickForwarder(preserveText, chkPreserve);  // owned by the label
    auto* preserve = new QHBoxLayout;
    // The box aligns with the first line of the wrapped text.
    preserve->addWidget(chkPreserve, 0, Qt::AlignTop);
    preserve->addWidget(preserveText, 1);

    auto* byMessage = new QHBoxLayout;
    auto* byMessageText = new QLabel(
        tr("- Connection is initialed by \"Webserver\" SMS command from"), pnlEventOptions);
    byMessageText->setBuddy(cbGroup);
    byMessage->addWidget(byMessageText);
    byMessage->addWidget(cbGroup);
    byMessage->addStretch(1);

    auto* minutesText = wrappedLabel(tr("Connection will be established for no often than the "
                                        "specified amount of minutes"),
                                     pnlEventOptions);
    minutesText->setBuddy(edtMinutes);
    auto* minutes = new QHBoxLayout;
    minutes->addWidget(minutesText, 1);
    minutes->addWidget(edtMinutes, 0, Qt::AlignTop);

    auto* events = new QVBoxLayout(pnlEventOptions);
    // The 20-pixel left margin indents the event options under the by-events radio.
    events->setContentsMargins(20, 0, 0, 0);
    events->addWidget(wrappedLabel(tr("- Connection is initiated by \"Connect to server\" action "
                                      "within configuration"),
                                   pnlEventOptions));
    events->addLayout(byMessage);
    events->addLayout(minutes);
    events->addLayout(preserve);

    auto* connection = new QVBoxLayout(pnlConnection);
    connection->addWidget(rbPermanent);
    connection->addWidget(rbByEvents);
    connection->addWidget(pnlEventOptions);

    auto* editor = new QVBoxLayout(pnlEditor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->addWidget(chkUseRemote);
    editor->addWidget(pnlConnection);

    auto* content = new QWidget;  // owned by the scroll area
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(lblGprsNotice);
    layout->addWidget(pnlEditor);
    layout->addStretch(1);
    layOutScrolling(*this, content);
}

void TfrmRemoteComPort::connectControls()
{
    // clicked fires only for user action, never for the setChecked calls in UpdateDisplayData, so
    // loading a record does not store it back.
    connect(chkUseRemote, &QCheckBox::clicked, this, [this](bool on) {
        store([on](TRemoteComPortSettings& w) { return assignField(w.UseRemoteComPort, on); });
    });
    // Both radios share one handler. It reads which radio is checked rather than which one was
    // clicked.
    for (QRadioButton* radio : {rbPermanent, rbByEvents})
        connect(radio, &QRadioButton::clicked, this, [this] {
            const auto type =
                static_cast<std::uint8_t>(rbByEvents->isChecked() ? WebServerConnection::ByEvents
                                                                  : WebServerConnection::Permanent);
            store(
                [type](TRemoteComPortSettings& w) { return assignField(w.ConnectionType, type); });
        });
    connect(cbGroup, &RecipientGroupCombo::groupChosen, this, [this](int id) {
        store([id](TRemoteComPortSettings& w) {
            return assignField(w.RemoteComPortAbonentsGroup, id);
        });
    });
    connect(edtMinutes, &Int64SpinBox::valueCommitted, this, [this](qint64 minutes) {
        // The value is narrowed to the record's 16-bit field.
        const auto value = static_cast<std::uint16_t>(minutes);
        store([value](TRemoteComPortSettings& w) {
            return assignField(w.CancelConnectionInMins, value);
        });
    });
    connect(chkPreserve, &QCheckBox::clicked, this, [this](bool on) {
        store([on](TRemoteComPortSettings& w) {
            return assignField(w.PreserveConnectionIfMonitoring, on);
        });
    });
}

template <typename Change>
void TfrmRemoteComPort::store(Change change)
{
    // Enabling is updated before the checks, so the panels follow the controls even when nothing
    // is stored.
    applyEnabling();
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    if (change(*fData)) host().configurationChanged(node);
}

bool TfrmRemoteComPort::gprsEnabled() const
{
    // A missing GSM settings node or record counts as GPRS off.
    const TreeNode* gsm = host().configuration().fGSMSettings;
    const auto* settings = gsm ? gsm->dataAs<TGSMSettings>() : nullptr;
    return settings && settings->useGPRS;
}

void TfrmRemoteComPort::applyEnabling()
{
    // With neither radio checked, shown stays empty and webServerEnabling receives no connection
    // type.
    std::optional<WebServerConnection> shown;
    if (rbPermanent->isChecked()) shown = WebServerConnection::Permanent;
    if (rbByEvents->isChecked()) shown = WebServerConnection::ByEvents;
    const WebServerEnabling on = webServerEnabling(gprsEnabled(), chkUseRemote->isChecked(), shown);
    // With no record the editor stays disabled and the notice stays hidden, whatever
    // webServerEnabling returns.
    pnlEditor->setEnabled(on.editor && fData != nullptr);
    lblGprsNotice->setVisible(fData != nullptr && !on.editor);
    pnlConnection->setEnabled(on.connectionType);
    pnlEventOptions->setEnabled(on.eventOptions);
}

void TfrmRemoteComPort::showGroup()
{
    cbGroup->showGroup(shownRecipientGroup(host().configuration().recipients(),
                                           fData->RemoteComPortAbonentsGroup));
}

void TfrmRemoteComPort::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    fData = node && node->is(TNodeType::ntRemoteComPort) ? node->dataAs<TRemoteComPortSettings>()
                                                         : nullptr;
    setShownNode(fData ? node : nullptr);
    // With no record, only the enabling is updated: the editor is disabled and the notice hidden.
    if (!fData) {
        applyEnabling();
        return;
    }
    const TRemoteComPortSettings& w = *fData;
    chkUseRemote->setChecked(w.UseRemoteComPort);
    // A code that is no choice shows neither; the radios must let go of both for that.
    const std::optional<WebServerConnection> connection = webServerConnectionOf(w.ConnectionType);
    for (QRadioButton* radio : {rbPermanent, rbByEvents}) radio->setAutoExclusive(false);
    rbPermanent->setChecked(connection == WebServerConnection::Permanent);
    rbByEvents->setChecked(connection == WebServerConnection::ByEvents);
    // Exclusivity is restored so that user clicks switch between the two radios again.
    for (QRadioButton* radio : {rbPermanent, rbByEvents}) radio->setAutoExclusive(true);
    // The combo is filled with the current groups before the stored group is picked in it.
    cbGroup->fill(host().configuration().recipients());
    showGroup();
    edtMinutes->setValue(w.CancelConnectionInMins);
    chkPreserve->setChecked(w.PreserveConnectionIfMonitoring);
    // This runs last so the enabling is based on the values just loaded into the controls.
    applyEnabling();
}

void TfrmRemoteComPort::FillAbonentGroupsList()
{
    // Called when the groups change elsewhere: it refills the combo and picks the stored group
    // again if a record is shown.
    cbGroup->fill(host().configuration().recipients());
    if (fData) showGroup();
}

}  // namespace telmara
