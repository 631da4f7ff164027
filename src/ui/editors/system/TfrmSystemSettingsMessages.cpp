/*
 * Edits the message-delivery part of the shown TSystemSettings record in place. UpdateDisplayData
 * points fData at the node's record and fills every widget under the selfUpdate_ guard. Each
 * widget's signal then leads to a store path, and every store path returns first when
 * storingBlocked() or when no record is shown. Plain fields go through the store template. The
 * priority order is kept in priorities_, redrawn by showPriorities and written through the rule
 * helpers, and the host is told only of a stored change.
 */
#include "TfrmSystemSettingsMessages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "SystemPanelWidgets.h"
#include "model/SettingsRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

namespace {

// A way outside the three cases falls out of the switch and yields an empty string, so it shows as
// a blank row.
QString wayText(SendWay way)
{
    switch (way) {
        case SendWay::Sms:
            return TfrmSystemSettingsMessages::tr("Sms");
        case SendWay::Email:
            return TfrmSystemSettingsMessages::tr("Email");
        case SendWay::Telegram:
            return TfrmSystemSettingsMessages::tr("Telegram");
    }
    return {};
}

}  // namespace

TfrmSystemSettingsMessages::TfrmSystemSettingsMessages(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtSendDelay(named(new QSpinBox(this), "edtSendDelay")),
      chkTransliterate(
          named(new QCheckBox(tr("Transliteration of outgoing SMS"), this), "chkTransliterate")),
      chkUsePrefix(
          named(new QCheckBox(tr("Prefix before messages in actions"), this), "chkUsePrefix")),
      edtPrefix(named(new QLineEdit(this), "edtPrefix")),
      chkCommonPrefix(
          named(new QCheckBox(tr("Whenever possible, use one common prefix when grouping messages"),
                              this),
                "chkCommonPrefix")),
      chkNoSmsAtStart(named(new QCheckBox(tr("Do not send messages in tag change actions "
                                             "immediately after power on / reboot"),
                                          this),
                            "chkNoSmsAtStart")),
      behaviour_(new QButtonGroup(this)),
      priorityGroup(nullptr),
      lstPriorities(named(new QListWidget(this), "lstPriorities")),
      btnUp(named(new QToolButton(this), "btnUp")),
      btnDown(named(new QToolButton(this), "btnDown")),
      lblDamagedPriorities(named(new QLabel(this), "lblDamagedPriorities")),
      btnDefaultPriorities(
          named(new QPushButton(tr("Restore the default order"), this), "btnDefaultPriorities"))
{
    // With keyboard tracking off, valueChanged comes only when typing ends or an arrow is used, so
    // typing 120 stores once rather than storing 1, 12 and 120 in turn.
    edtSendDelay->setRange(0, kMessageSendDelayMaxSeconds);
    edtSendDelay->setKeyboardTracking(false);
    edtPrefix->setMinimumWidth(320);

    auto* behaviourBox =
        named(new QGroupBox(tr("Sending messages behaviour"), this), "grpBehaviour");
    auto* behaviourLayout = new QVBoxLayout(behaviourBox);
    // Each button's group id is the ord of its code. This lets idClicked's id cast straight back
    // to TSendMessagesBehaviour, and lets UpdateDisplayData match the stored code to a button.
    const std::pair<TSendMessagesBehaviour, QString> behaviours[] = {
        {TSendMessagesBehaviour::smbSendWithAllWays,
         tr("Send messages by all available ways at once")},
        {TSendMessagesBehaviour::smbSendWithFirstWayOfHighestPriority,
         tr("Send messages by one available way of highest priority")}};
    for (const auto& [code, text] : behaviours) {
        auto* button = new QRadioButton(text, behaviourBox);
        button->setObjectName(QStringLiteral("rbBehaviour%1").arg(ord(code)));
        behaviour_->addButton(button, ord(code));
        behaviourLayout->addWidget(button);
    }
    // Built after the initializer has created the list, the arrows, the warning and the reset
    // button, because it reparents them into the box.
    priorityGroup = buildPriorityGroup();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(tr("Delay in sending messages to group them into one, seconds"),
                                   edtSendDelay, this));
    layout->addWidget(edtSendDelay, 0, Qt::AlignLeft);
    layout->addWidget(chkTransliterate);
    auto* prefixRow = new QHBoxLayout;
    prefixRow->addWidget(chkUsePrefix);
    prefixRow->addWidget(edtPrefix);
    prefixRow->addStretch(1);
    layout->addLayout(prefixRow);
    layout->addWidget(chkCommonPrefix);
    layout->addWidget(chkNoSmsAtStart);
    layout->addWidget(behaviourBox);
    layout->addWidget(priorityGroup);
    layout->addStretch(1);

    // Qt emits clicked and textEdited only for user actions, but valueChanged also fires on the
    // setValue in UpdateDisplayData, which runs inside the selfUpdate_ guard.
    connect(edtSendDelay, &QSpinBox::valueChanged, this, [this](int seconds) {
        store(&TSystemSettings::MessageSendDelay, static_cast<std::uint16_t>(seconds));
    });
    connect(chkTransliterate, &QCheckBox::clicked, this,
            [this](bool on) { store(&TSystemSettings::Transliterate, on); });
    connect(chkUsePrefix, &QCheckBox::clicked, this,
            [this](bool on) { store(&TSystemSettings::UseMessagesPrefix, on); });
    connect(edtPrefix, &QLineEdit::textEdited, this,
            [this](const QString& text) { store(&TSystemSettings::MessagesPrefix, text); });
    connect(chkCommonPrefix, &QCheckBox::clicked, this,
            [this](bool on) { store(&TSystemSettings::UseCommonPrefix, on); });
    connect(chkNoSmsAtStart, &QCheckBox::clicked, this,
            [this](bool on) { store(&TSystemSettings::DoNotSendSmsAtStart, on); });
    connect(behaviour_, &QButtonGroup::idClicked, this, [this](int id) {
        store(&TSystemSettings::SendMessagesBehaviour, static_cast<TSendMessagesBehaviour>(id));
    });
    connect(btnUp, &QToolButton::clicked, this, [this] { movePriority(false); });
    connect(btnDown, &QToolButton::clicked, this, [this] { movePriority(true); });
    connect(btnDefaultPriorities, &QPushButton::clicked, this,
            &TfrmSystemSettingsMessages::restoreDefaultPriorities);
    installWheelFilter(this);
}

QGroupBox* TfrmSystemSettingsMessages::buildPriorityGroup()
{
    auto* box =
        named(new QGroupBox(tr("Priorities of ways to send messages"), this), "grpPriorities");
    auto* hint = new QLabel(tr("The highest priority way is at the top of the list, the lowest "
                               "priority way is at the bottom of the list"),
                            box);
    hint->setWordWrap(true);
    lstPriorities->setParent(box);
    // Sized from the font: 18 widths of 'm' by 5 line heights. For example, a 9-pixel 'm' and
    // 16-pixel lines give 162 by 80 pixels.
    lstPriorities->setFixedSize(
        lstPriorities->fontMetrics().horizontalAdvance(QLatin1Char('m')) * 18,
        lstPriorities->fontMetrics().height() * 5);
    btnUp->setParent(box);
    btnUp->setArrowType(Qt::UpArrow);
    btnUp->setToolTip(tr("Move the selected method upwards"));
    btnUp->setAccessibleName(btnUp->toolTip());
    btnDown->setParent(box);
    btnDown->setArrowType(Qt::DownArrow);
    btnDown->setToolTip(tr("Move the selected way downwards"));
    btnDown->setAccessibleName(btnDown->toolTip());

    lblDamagedPriorities->setParent(box);
    lblDamagedPriorities->setText(tr("The stored priorities do not name each way once."));
    lblDamagedPriorities->setStyleSheet(QStringLiteral("color: red"));
    lblDamagedPriorities->setWordWrap(true);
    btnDefaultPriorities->setParent(box);
    lblDamagedPriorities->hide();
    btnDefaultPriorities->hide();

    auto* grid = new QGridLayout(box);
    grid->addWidget(hint, 0, 0, 1, 3);
    // The list spans rows 1 and 2 so the arrows stack beside it. Column 2 takes the spare width,
    // which keeps the list and the arrows at the left.
    grid->addWidget(lstPriorities, 1, 0, 2, 1);
    grid->addWidget(btnUp, 1, 1, Qt::AlignTop);
    grid->addWidget(btnDown, 2, 1, Qt::AlignTop);
    grid->addWidget(lblDamagedPriorities, 3, 0, 1, 3);
    grid->addWidget(btnDefaultPriorities, 4, 0, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    return box;
}

void TfrmSystemSettingsMessages::UpdateDisplayData(TreeNode* node)
{
    // The guard also covers the early return. Without a settings record the panel is disabled, and
    // the widgets keep the previous record's values.
    SelfUpdateGuard guard(selfUpdate_);
    fData = node ? node->dataAs<TSystemSettings>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) return;
    // The spin shows a stored value above its range at its end; only an edit stores.
    edtSendDelay->setValue(fData->MessageSendDelay);
    chkTransliterate->setChecked(fData->Transliterate);
    chkUsePrefix->setChecked(fData->UseMessagesPrefix);
    edtPrefix->setText(fData->MessagesPrefix);
    chkCommonPrefix->setChecked(fData->UseCommonPrefix);
    chkNoSmsAtStart->setChecked(fData->DoNotSendSmsAtStart);
    // A code without a button checks none.
    behaviour_->setExclusive(false);
    for (QAbstractButton* button : behaviour_->buttons())
        button->setChecked(behaviour_->id(button) == ord(fData->SendMessagesBehaviour));
    behaviour_->setExclusive(true);
    // The current row is passed so the highlight stays at the same position across a redisplay.
    showPriorities(priorityList(*fData), lstPriorities->currentRow());
    updateEnabling();
}

void TfrmSystemSettingsMessages::showPriorities(const std::vector<SendWay>& list, int selected)
{
    // Rebuilt together with the list widget, so a row index is also an index into priorities_.
    priorities_ = list;
    lstPriorities->clear();
    for (const SendWay way : list) lstPriorities->addItem(wayText(way));
    // A row past the end clears the selection; for example, row 2 in a two-entry list.
    lstPriorities->setCurrentRow(selected < lstPriorities->count() ? selected : -1);
    // Damage is judged from the stored record, not from `list`.
    const bool damaged = fData && !prioritiesArePermutation(*fData);
    lblDamagedPriorities->setVisible(damaged);
    btnDefaultPriorities->setVisible(damaged);
}

void TfrmSystemSettingsMessages::updateEnabling()
{
    if (!fData) return;
    // The prefix text and the common-prefix option are enabled only while UseMessagesPrefix is
    // set. The priority group follows the sending behaviour through priorityGroupEnabled.
    edtPrefix->setEnabled(fData->UseMessagesPrefix);
    chkCommonPrefix->setEnabled(fData->UseMessagesPrefix);
    priorityGroup->setEnabled(priorityGroupEnabled(fData->SendMessagesBehaviour));
}

void TfrmSystemSettingsMessages::movePriority(bool down)
{
    if (storingBlocked() || !fData) return;
    // Moves a copy, so priorities_ is replaced only by showPriorities after the helper reports a
    // new row. `from` is -1 when no row is highlighted.
    std::vector<SendWay> list = priorities_;
    const int from = lstPriorities->currentRow();
    const int to = down ? movePriorityDown(list, from) : movePriorityUp(list, from);
    // An unchanged row means nothing moved, so nothing is redrawn or stored.
    if (to == from) return;
    {
        SelfUpdateGuard guard(selfUpdate_);
        showPriorities(list, to);
    }
    // A list shortened by an unknown stored way is shown moved but never stored.
    if (storePriorities(*fData, priorities_)) host().configurationChanged(shownNode());
}

void TfrmSystemSettingsMessages::restoreDefaultPriorities()
{
    if (storingBlocked() || !fData) return;
    // When resetPriorities reports false, the record and the display stay as they were and nothing
    // is announced.
    if (!resetPriorities(*fData)) return;
    {
        SelfUpdateGuard guard(selfUpdate_);
        // Redisplays from the reset record so the list and the damage check reflect it.
        showPriorities(priorityList(*fData), lstPriorities->currentRow());
    }
    host().configurationChanged(shownNode());
}

template <typename T>
void TfrmSystemSettingsMessages::store(T TSystemSettings::*field, T value)
{
    if (storingBlocked() || !fData) return;
    // Comparing first keeps a repeated value from marking the configuration changed.
    if (fData->*field == value) return;
    fData->*field = value;
    // Re-run before announcing so dependent widgets follow at once. For example, checking
    // chkUsePrefix sets UseMessagesPrefix and enables edtPrefix and chkCommonPrefix.
    updateEnabling();
    host().configurationChanged(shownNode());
}

}  // namespace telmara
