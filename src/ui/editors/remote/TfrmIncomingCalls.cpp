/*
 * Edits the TIncomingCalls record of the shown tree node: the CSD subscriber group, the read
 * delay, the read timeout, the forwarding channel and the voice command. UpdateDisplayData loads
 * the record into the controls under a self-update guard. Each control's signal then hands store a
 * lambda that assigns one field and reports whether it changed, and only then is
 * configurationChanged sent. The channel list is rebuilt from the modem model and the
 * configuration's channels on every load and every popup. choices_ keeps the port each item stands
 * for, in item order.
 */
#include "TfrmIncomingCalls.h"

#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <functional>

#include "model/CommRecords.h"
#include "model/Configuration.h"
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

// Returns the widget it was given, so naming can happen inside member initialisers.
template <typename W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A drop-down that lets its owner rebuild the items each time it opens: channels may have
// come and gone since it was filled.
class RefilledComboBox : public QComboBox {
public:
    RefilledComboBox(std::function<void()> refill, QWidget* parent)
        : QComboBox(parent), refill_(std::move(refill))
    {
    }

    void showPopup() override
    {
        // The refill runs first so the popup lists the channels there are at the moment it opens.
        refill_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> refill_;
};

// The command is kept with the line breaks of the Windows program that wrote the files the
// modem reads; the editor itself shows and types plain line feeds.
QString storedLines(const QString& typed)
{
    // Line endings are normalised before the conversion, so existing CRLFs are not doubled:
    // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    QString text = typed;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

}  // namespace

TfrmIncomingCalls::TfrmIncomingCalls(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      cbCsdGroup(named(new RecipientGroupCombo(this), "cbCsdGroup")),
      edtDelay(named(new Int64SpinBox(this), "edtDelay")),
      edtTimeout(named(new Int64SpinBox(this), "edtTimeout")),
      cbChannel(named(new RefilledComboBox([this] { fillChannels(); }, this), "cbChannel")),
      edtVoiceCommand(named(new QPlainTextEdit(this), "edtVoiceCommand"))
{
    edtDelay->setRange(0, kMaxCsdReadDelaySeconds);
    edtTimeout->setRange(kMinCsdTimeoutMs, kMaxCsdTimeoutMs);
    edtTimeout->setSingleStep(kCsdTimeoutStepMs);
    // As wide as its longest entry after each refill: TCP/IP entries differ only at the end.
    cbChannel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Together with AdjustToContents, the box is at least 24 characters wide even when it is
    // empty.
    cbChannel->setMinimumContentsLength(24);
    // Tab moves the focus to the next control instead of typing a tab character.
    edtVoiceCommand->setTabChangesFocus(true);
    buildLayout();
    connectControls();
    installWheelFilter(this);
}

void TfrmIncomingCalls::buildLayout()
{
    auto* content = new QWidget;  // owned by the scroll area
    auto* about = new QLabel(
        tr("The modem handles several types of incoming calls: DATA (or CSD) and VOICE. The "
           "type of incoming call is determined even before the modem answers the call. "
           "Incoming calls are processed differently, depending on the type: if the incoming "
           "call is a DATA call, then the modem will answer the call and establish a connection "
           "with the calling modem; if the type is VOICE, then the modem will reject the call "
           "and at the same time execute any commands specified in the configuration."),
        content);
    about->setObjectName(QStringLiteral("lblAbout"));
    about->setWordWrap(true);

    auto* data = new QGroupBox(tr("DATA (CSD) incoming call"), content);
    auto* dataForm = new QFormLayout(data);
    // The long labels wrap above their fields, and the fields keep their natural size.
    dataForm->setRowWrapPolicy(QFormLayout::WrapLongRows);
    dataForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    dataForm->addRow(tr("Incoming data calls are allowed for the following subcriber group"),
                     cbCsdGroup);
    dataForm->addRow(
        tr("Additional delay for device reading by modem while CSD call is active, sec"), edtDelay);
    dataForm->addRow(tr("Read time out for CSD, msec"), edtTimeout);
    dataForm->addRow(tr("Port forwarding channel"), cbChannel);

    auto* voice = new QGroupBox(tr("VOICE incoming call"), content);
    auto* voiceLayout = new QVBoxLayout(voice);
    auto* voiceText = new QLabel(
        tr("The command to be executed by the modem when a call comes in (as in the message)."),
        voice);
    voiceText->setWordWrap(true);
    voiceText->setBuddy(edtVoiceCommand);
    voiceLayout->addWidget(voiceText);
    // The command box is capped at about six lines of the current font.
    edtVoiceCommand->setMaximumHeight(edtVoiceCommand->fontMetrics().lineSpacing() * 6);
    voiceLayout->addWidget(edtVoiceCommand);

    auto* layout = new QVBoxLayout(content);
    layout->addWidget(about);
    layout->addWidget(data);
    layout->addWidget(voice);
    layout->addStretch(1);
    layOutScrolling(*this, content);
}

void TfrmIncomingCalls::connectControls()
{
    connect(cbCsdGroup, &RecipientGroupCombo::groupChosen, this, [this](int id) {
        store([id](TIncomingCalls& c) { return assignField(c.CSDAbonentsGroup, id); });
    });
    connect(edtDelay, &Int64SpinBox::valueCommitted, this, [this](qint64 seconds) {
        // The value is narrowed to the record's 16-bit field; the spin box range set in the
        // constructor limits what can arrive.
        const auto value = static_cast<std::uint16_t>(seconds);
        store([value](TIncomingCalls& c) { return assignField(c.RequestdelayWhenCSD, value); });
    });
    connect(edtTimeout, &Int64SpinBox::valueCommitted, this, [this](qint64 ms) {
        const auto value = static_cast<std::uint16_t>(ms);
        store([value](TIncomingCalls& c) { return assignField(c.ComTimeout, value); });
    });
    connect(cbChannel, &QComboBox::activated, this, [this](int index) {
        // Guards against -1 and against an index past choices_ in case the items and choices_ ever
        // differ.
        if (index < 0 || index >= choices_.size()) return;
        const ForwardingPort port = choices_[index].port;
        store([&port](TIncomingCalls& c) {
            // The id is assigned in its own statement so that both fields are always written: in a
            // plain a || b, a change to portId would skip assigning the extra info.
            const bool id = assignField(c.portId, port.portId);
            return assignField(c.portAdditionalInfo, port.additionalInfo) || id;
        });
    });
    // textChanged fires on each keystroke and also when UpdateDisplayData sets the text, so
    // whether anything is written is left to store's checks.
    connect(edtVoiceCommand, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = storedLines(edtVoiceCommand->toPlainText());
        store([&text](TIncomingCalls& c) { return assignField(c.VoiceCommand, text); });
    });
}

template <typename Change>
void TfrmIncomingCalls::store(Change change)
{
    TreeNode* node = shownNode();
    // Nothing is written while storing is blocked, or when there is no record or no shown node.
    if (storingBlocked() || !fData || !node) return;
    // configurationChanged is sent only when the change reports that the field took a new value.
    if (change(*fData)) host().configurationChanged(node);
}

void TfrmIncomingCalls::showGroup()
{
    // fData is dereferenced without a check; both callers check it first.
    cbCsdGroup->showGroup(
        shownRecipientGroup(host().configuration().recipients(), fData->CSDAbonentsGroup));
}

void TfrmIncomingCalls::fillChannels()
{
    // Signals from the combo are blocked while it is cleared and refilled.
    const QSignalBlocker blocker(cbChannel);
    cbChannel->clear();
    choices_.clear();
    // With no record the list is left empty.
    if (!fData) return;
    const Configuration& config = host().configuration();
    // The stored port is passed in so the list can include and mark it; list.shown is the item
    // that stands for it.
    ForwardingList list = forwardingList(config.modemModel(), config.fCommChannels,
                                         {fData->portId, fData->portAdditionalInfo});
    choices_ = std::move(list.choices);
    for (const ForwardingChoice& choice : choices_) {
        cbChannel->addItem(choice.text);
        // Items flagged missing are drawn in red.
        if (choice.missing)
            cbChannel->setItemData(cbChannel->count() - 1, QColor(Qt::red), Qt::ForegroundRole);
    }
    cbChannel->setCurrentIndex(list.shown);
}

void TfrmIncomingCalls::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    // Only incoming-calls nodes have a record here; any other node leaves fData null and the panel
    // disabled.
    fData = node && node->is(TNodeType::ntIncomingCalls) ? node->dataAs<TIncomingCalls>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    // This comes before the null check so the channel list is also emptied when there is no
    // record.
    fillChannels();
    if (!fData) return;
    const TIncomingCalls& c = *fData;
    // The combo is filled with the current groups before the stored group is picked in it.
    cbCsdGroup->fill(host().configuration().recipients());
    showGroup();
    edtDelay->setValue(c.RequestdelayWhenCSD);
    edtTimeout->setValue(c.ComTimeout);
    // Shown with the line feeds the field types; stored again only when edited.
    edtVoiceCommand->setPlainText(c.VoiceCommand);
}

void TfrmIncomingCalls::FillAbonentGroupsList()
{
    // Called when the groups change elsewhere: it refills the combo and picks the stored group
    // again.
    cbCsdGroup->fill(host().configuration().recipients());
    if (fData) showGroup();
}

}  // namespace telmara
