/*
 * Keeps one action panel and the TSchedEventAction it is bound to in step in both directions.
 * UpdateDisplayData copies the action into the controls under a FlagGuard on fSelfUpdate, which
 * makes storingBlocked refuse every write that filling the controls triggers. Each user edit goes
 * through store, which changes the action, refreshes the other fields that show the same member,
 * and reports the node to the host only when the content really changed. applyLayout runs on both
 * paths, so visibility and the shown page follow the controls. bind and release let one panel
 * serve different actions in turn, and the action's form back-pointer names only the panel that
 * shows it.
 */
#include "TfrmSchedEventAction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include "model/ActionRules.h"
#include "model/Configuration.h"
#include "ui/FlagGuard.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

namespace {

// Selects the item at `index`, or none for an ordinal the list does not have.
void selectIndex(QComboBox* box, int index)
{
    // An ordinal the list does not have, say 7 in a list of 3 items, clears the selection rather
    // than being clamped, so currentIndex then reads -1 and currentData is invalid.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// Leaves a plain line edit untouched when it already shows the text. Refreshing the field the user
// is typing in then does not move the cursor to the end, as QLineEdit::setText would.
void setLineText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text) edit->setText(text);
}

}  // namespace

TfrmSchedEventAction::TfrmSchedEventAction(EditorHost& host, TreeNode* owner,
                                           TSchedEventAction* action, bool hasInitiator,
                                           QWidget* parent)
    : QFrame(parent),
      host_(host),
      owner_(owner),
      fSchedEventAction(action),
      fHasInititator(hasInitiator),
      w_(buildActionPanelWidgets(*this))
{
    // Held over the whole set-up. The spin boxes report valueChanged when they are filled from
    // code, and while the flag is set, store drops those reports.
    FlagGuard guard(fSelfUpdate);
    connectControls();
    installWheelFilter(this);
    FillAbonentGroupsList();
    UpdateDisplayData();
}

bool TfrmSchedEventAction::storingBlocked() const
{
    // Writes are refused while the panel fills itself, after release (no action), while the host
    // is loading, and while the host is updating recipient groups.
    return fSelfUpdate || !fSchedEventAction || host_.isLoading() || host_.isAbGroupUpdating();
}

void TfrmSchedEventAction::store(const std::function<void(TSchedEventAction&)>& change)
{
    // Runs before the block check, so the layout follows a changed control even when nothing may
    // be stored.
    applyLayout();
    if (storingBlocked()) return;
    // A copy taken before the change lets a no-op edit, such as re-picking the same comparison,
    // end here without reporting the node.
    const TSchedEventAction before = *fSchedEventAction;
    change(*fSchedEventAction);
    if (sameActionContent(before, *fSchedEventAction)) return;
    {
        // Fields of other pages that show the same member follow the edit.
        FlagGuard guard(fSelfUpdate);
        // ValueToSet and CommandName are each edited from three fields. The refresh runs under the
        // guard, so the setText calls on the fields that did not change cannot store a second
        // time.
        const TSchedEventAction& a = *fSchedEventAction;
        w_.edtValueToSet->setText(a.ValueToSet);
        w_.edtOutputValue->setText(a.ValueToSet);
        w_.edtUssdResult->setText(a.ValueToSet);
        w_.edtCommandName->setText(a.CommandName);
        w_.edtTaskName->setText(a.CommandName);
        setLineText(w_.edtUssdCode, a.CommandName);
    }
    // Reported once per effective edit, after the other fields have been refreshed.
    host_.configurationChanged(owner_);
}

void TfrmSchedEventAction::usePicker(TagPickerEdit* edit, PickerField field,
                                     QString TSchedEventAction::*member)
{
    // The listing is requested each time the drop-down opens. It therefore reflects the current
    // configuration and the type shown at that moment.
    edit->setListingSource([this, field] { return listingFor(field); });
    // One handler writes the text into whichever QString member was passed. A field that shares
    // its member with others gets them refreshed by store.
    connect(edit, &TagPickerEdit::textEdited, this, [this, member](const QString& text) {
        store([&](TSchedEventAction& a) { a.*member = text; });
    });
}

void TfrmSchedEventAction::connectControls()
{
    using A = TSchedEventAction;
    // The field/member pairs here must agree with UpdateDisplayData, which fills the same fields
    // from the same members.
    usePicker(w_.edtWhatToCompare, PickerField::Condition, &A::WhatToCompare);
    usePicker(w_.edtCompareWithVal1, PickerField::Condition, &A::CompareWithVal1);
    usePicker(w_.edtCompareWithVal2, PickerField::Condition, &A::CompareWithVal2);
    usePicker(w_.edtWhatToCompare2, PickerField::Condition, &A::WhatToCompare2);
    usePicker(w_.edtCompareWithVal3, PickerField::Condition, &A::CompareWithVal3);
    usePicker(w_.edtCompareWithVal4, PickerField::Condition, &A::CompareWithVal4);
    usePicker(w_.edtTagToSet, PickerField::VariableName, &A::TagToSet);
    usePicker(w_.edtValueToSet, PickerField::SetValue, &A::ValueToSet);
    usePicker(w_.edtOutputToSet, PickerField::OutputName, &A::OutputToSet);
    usePicker(w_.edtOutputValue, PickerField::OutputValue, &A::ValueToSet);
    usePicker(w_.edtCommandName, PickerField::CommandName, &A::CommandName);
    usePicker(w_.edtStringTagToParse, PickerField::ParseString, &A::StringTagToParse);
    usePicker(w_.edtNumVariableToSet, PickerField::ParseTarget, &A::NumVariableToSet);
    usePicker(w_.edtUssdResult, PickerField::UssdResult, &A::ValueToSet);
    usePicker(w_.edtTaskName, PickerField::TaskName, &A::CommandName);

    // QLineEdit::textEdited is emitted only for user typing, never for setText, so filling the
    // panel does not store through these.
    connect(w_.edtUssdCode, &QLineEdit::textEdited, this,
            [this](const QString& text) { store([&](A& a) { a.CommandName = text; }); });
    connect(w_.edtAlarmText, &QLineEdit::textEdited, this,
            [this](const QString& text) { store([&](A& a) { a.AlarmText = text; }); });
    connect(w_.edtSubStringToSeek, &QLineEdit::textEdited, this,
            [this](const QString& text) { store([&](A& a) { a.SubStringToSeek = text; }); });

    // clicked, like the combos' activated below, is raised only by user action. The setChecked and
    // setCurrentIndex calls in UpdateDisplayData do not trigger it.
    connect(w_.chkUseCondition, &QCheckBox::clicked, this,
            [this](bool on) { store([&](A& a) { a.UseCondition = on; }); });
    connect(w_.chkLeadingEdge, &QCheckBox::clicked, this, [this](bool on) {
        store([&](A& a) {
            a.ExtraConditionOptions.set(TExtraConditionOption::ecoOnlyLeadingEdge, on);
        });
    });
    connect(w_.chkSendImmediately, &QCheckBox::clicked, this,
            [this](bool on) { store([&](A& a) { a.SendImmediately = on; }); });
    // Each box rebuilds the whole send-by set from all three check states. After any click, the
    // stored set equals what the boxes show.
    for (QCheckBox* box : {w_.chkSms, w_.chkEmail, w_.chkTelegram}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            store([&](A& a) {
                setSendBy(a, w_.chkSms->isChecked(), w_.chkEmail->isChecked(),
                          w_.chkTelegram->isChecked());
            });
        });
    }

    // The two comparison members and the second-condition member hold the combo's item ordinal as
    // a byte. The combos' item order therefore fixes the stored codes.
    auto byteIndex = [](int index) { return static_cast<std::uint8_t>(index); };
    connect(w_.cbComparation, &QComboBox::activated, this,
            [=, this](int i) { store([&](A& a) { a.Comparation = byteIndex(i); }); });
    connect(w_.cbComparation2, &QComboBox::activated, this,
            [=, this](int i) { store([&](A& a) { a.Comparation2 = byteIndex(i); }); });
    connect(w_.cbSecondCondition, &QComboBox::activated, this,
            [=, this](int i) { store([&](A& a) { a.SecondCondition = byteIndex(i); }); });
    // The receivers member is the item ordinal cast to TMessageReceivers, so the list's items must
    // be in enum order.
    connect(w_.cbReceivers, &QComboBox::activated, this, [this](int i) {
        store([&](A& a) { a.msgReceivers = static_cast<TMessageReceivers>(i); });
    });
    connect(w_.cbAlarmGroup, &RecipientGroupCombo::groupChosen, this,
            [this](int id) { store([&](A& a) { a.AlarmGroup = id; }); });
    connect(w_.cbActionType, &QComboBox::activated, this, &TfrmSchedEventAction::userChoseType);

    // Unlike the signals above, valueChanged also fires for setValue. Only fSelfUpdate keeps
    // UpdateDisplayData from storing through these two spins.
    connect(w_.seDelay, &QSpinBox::valueChanged, this, [this](int v) {
        store([&](A& a) { a.DelayCondition = static_cast<std::uint16_t>(v); });
    });
    connect(w_.seChosenSubStringNr, &QSpinBox::valueChanged, this, [this](int v) {
        store([&](A& a) { a.ChosenSubStringNr = chosenSubstringNumber(v); });
    });
    // The substring number counts only with "At the selected substring".
    w_.seChosenSubStringNr->setEnabled(w_.rbChosenSubString->isChecked());
    // toggled also fires for programmatic checks, so the enabled state follows UpdateDisplayData
    // as well as clicks.
    connect(w_.rbChosenSubString, &QRadioButton::toggled, w_.seChosenSubStringNr,
            &QWidget::setEnabled);
    // All six buttons store the parse options as one value read back from every button. Any click
    // leaves the stored options matching the whole group.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             w_.rbAfterSubString, w_.rbBeforeSubString, w_.rbFirstSubString, w_.rbLastSubString,
             w_.rbChosenSubString, w_.chkIsInteger})
        connect(b, &QAbstractButton::clicked, this, &TfrmSchedEventAction::storeParseOptions);

    connect(w_.btnDelete, &QToolButton::clicked, this, [this] {
        if (fSchedEventAction) Q_EMIT deleteRequested(fSchedEventAction);
    });
}

void TfrmSchedEventAction::storeParseOptions()
{
    ParseChoices choices;
    choices.afterSubstring = w_.rbAfterSubString->isChecked();
    // Last wins over Chosen. With neither checked, the position falls back to First.
    choices.position = w_.rbLastSubString->isChecked()     ? SubstringChoice::Last
                       : w_.rbChosenSubString->isChecked() ? SubstringChoice::Chosen
                                                           : SubstringChoice::First;
    choices.isInteger = w_.chkIsInteger->isChecked();
    store([&](TSchedEventAction& a) { a.ParseStringOptions = parseOptionsFrom(choices); });
}

void TfrmSchedEventAction::userChoseType(int index)
{
    // The item data holds the TTaskType rather than the ordinal, so the combo's item order is
    // independent of the enum order.
    const TTaskType type = static_cast<TTaskType>(w_.cbActionType->itemData(index).toInt());
    store([&](TSchedEventAction& a) { chooseActionType(a, type); });
    // The leading-edge box is then re-read from the action under the guard, so it shows the
    // options chooseActionType left there. A released panel has no action to read.
    if (!fSchedEventAction) return;
    FlagGuard guard(fSelfUpdate);
    w_.chkLeadingEdge->setChecked(fSchedEventAction->ExtraConditionOptions.contains(
        TExtraConditionOption::ecoOnlyLeadingEdge));
}

TTaskType TfrmSchedEventAction::shownType() const
{
    const QVariant data = w_.cbActionType->currentData();
    // With no item selected (a stored type the list does not offer), the type reads as tsUnknown,
    // and actionPageFor picks that type's page.
    return data.isValid() ? static_cast<TTaskType>(data.toInt()) : TTaskType::tsUnknown;
}

void TfrmSchedEventAction::applyLayout()
{
    w_.conditionBox->setEnabled(w_.chkUseCondition->isChecked());
    // Comparisons with an index above kLastSingleOperandComparation take a range. For those, the
    // "and" label and the second operand appear.
    const bool range1 = w_.cbComparation->currentIndex() > kLastSingleOperandComparation;
    w_.lblAnd1->setVisible(range1);
    w_.edtCompareWithVal2->setVisible(range1);
    const int second = w_.cbSecondCondition->currentIndex();
    // Only items 1 and 2 of the second-condition list add a second comparison. Item 0 or no
    // selection hides it, together with its range operand.
    const bool secondPart = second == 1 || second == 2;
    for (QWidget* c : std::initializer_list<QWidget*>{w_.edtWhatToCompare2, w_.cbComparation2,
                                                      w_.edtCompareWithVal3})
        c->setVisible(secondPart);
    const bool range2 =
        secondPart && w_.cbComparation2->currentIndex() > kLastSingleOperandComparation;
    w_.lblAnd2->setVisible(range2);
    w_.edtCompareWithVal4->setVisible(range2);
    showPage(static_cast<int>(actionPageFor(shownType())));
    // Message receivers can be chosen only when the panel was created or bound with an initiator.
    w_.cbReceivers->setEnabled(fHasInititator);
}

void TfrmSchedEventAction::showPage(int index)
{
    // The pages differ in height: only the shown one may claim room, so the panel is as
    // tall as its own page.
    for (int i = 0; i < w_.pages->count(); ++i)
        w_.pages->widget(i)->setSizePolicy(
            QSizePolicy::Preferred, i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    w_.pages->setCurrentIndex(index);
    // adjustSize recomputes the stack's size from the one page that now has a Preferred policy.
    w_.pages->adjustSize();
}

void TfrmSchedEventAction::UpdateDisplayData()
{
    FlagGuard guard(fSelfUpdate);
    if (!fSchedEventAction) return;
    const TSchedEventAction& a = *fSchedEventAction;
    w_.chkUseCondition->setChecked(a.UseCondition);
    selectIndex(w_.cbComparation, a.Comparation);
    selectIndex(w_.cbComparation2, a.Comparation2);
    selectIndex(w_.cbSecondCondition, a.SecondCondition);

    w_.edtWhatToCompare->setText(a.WhatToCompare);
    w_.edtCompareWithVal1->setText(a.CompareWithVal1);
    w_.edtCompareWithVal2->setText(a.CompareWithVal2);
    w_.edtWhatToCompare2->setText(a.WhatToCompare2);
    w_.edtCompareWithVal3->setText(a.CompareWithVal3);
    w_.edtCompareWithVal4->setText(a.CompareWithVal4);
    w_.seDelay->setValue(a.DelayCondition);
    w_.chkLeadingEdge->setChecked(
        a.ExtraConditionOptions.contains(TExtraConditionOption::ecoOnlyLeadingEdge));

    // The type item is found by type, matching the item data that userChoseType and shownType
    // read.
    selectIndex(w_.cbActionType, actionTypeItemIndex(a.ActionType));

    setLineText(w_.edtAlarmText, a.AlarmText);
    w_.chkSendImmediately->setChecked(a.SendImmediately);
    w_.chkSms->setChecked(a.sendByOption.contains(TSendByOption::sboBySms));
    w_.chkEmail->setChecked(a.sendByOption.contains(TSendByOption::sboByEmail));
    w_.chkTelegram->setChecked(a.sendByOption.contains(TSendByOption::sboByTelegram));
    selectIndex(w_.cbReceivers, static_cast<int>(a.msgReceivers));
    w_.cbAlarmGroup->showGroup(a.AlarmGroup);

    // Each member that several pages show is written into every field that shows it.
    w_.edtValueToSet->setText(a.ValueToSet);
    w_.edtOutputValue->setText(a.ValueToSet);
    w_.edtUssdResult->setText(a.ValueToSet);
    w_.edtCommandName->setText(a.CommandName);
    w_.edtTaskName->setText(a.CommandName);
    setLineText(w_.edtUssdCode, a.CommandName);
    w_.edtTagToSet->setText(a.TagToSet);
    w_.edtOutputToSet->setText(a.OutputToSet);

    // The stored option bits split into the before/after choice, the position choice and the
    // integer flag.
    const ParseChoices parse = parseChoicesOf(a.ParseStringOptions);
    (parse.afterSubstring ? w_.rbAfterSubString : w_.rbBeforeSubString)->setChecked(true);
    switch (parse.position) {
        case SubstringChoice::Last:
            w_.rbLastSubString->setChecked(true);
            break;
        case SubstringChoice::Chosen:
            w_.rbChosenSubString->setChecked(true);
            break;
        case SubstringChoice::First:
            w_.rbFirstSubString->setChecked(true);
            break;
    }
    w_.chkIsInteger->setChecked(parse.isInteger);
    // Comes after the position radios, whose toggled connection has already enabled or disabled
    // this spin.
    showChosenSubstringNr(a.ChosenSubStringNr);
    w_.edtStringTagToParse->setText(a.StringTagToParse);
    setLineText(w_.edtSubStringToSeek, a.SubStringToSeek);
    w_.edtNumVariableToSet->setText(a.NumVariableToSet);

    // Last, because it reads the controls filled above to choose visibility and the page.
    applyLayout();
}

void TfrmSchedEventAction::showChosenSubstringNr(std::uint8_t number)
{
    // The spin offers 1..127, yet shows a stored number outside that range as it is.
    w_.seChosenSubStringNr->setRange(std::min<int>(kMinChosenSubstring, number),
                                     std::max<int>(kMaxChosenSubstring, number));
    // The range is widened before the value is set; otherwise setValue would clamp it. A stored 0,
    // for example, gets the range 0..kMaxChosenSubstring and shows 0 rather than
    // kMinChosenSubstring.
    w_.seChosenSubStringNr->setValue(number);
}

void TfrmSchedEventAction::FillAbonentGroupsList()
{
    // Keeps anything that fill or showGroup emits while the list is rebuilt from storing a group.
    FlagGuard guard(fSelfUpdate);
    w_.cbAlarmGroup->fill(host_.configuration().recipients());
    // A group that no longer exists shows no selection; the record keeps its id until it
    // is saved (which writes such an id as the empty group) or the user picks a group.
    if (fSchedEventAction) w_.cbAlarmGroup->showGroup(fSchedEventAction->AlarmGroup);
}

void TfrmSchedEventAction::DeleteForm()
{
    // release runs first, so the action no longer points at a panel about to be destroyed.
    // deleteLater defers deletion to the event loop, so this may be called from a handler of the
    // panel's own controls.
    release();
    deleteLater();
}

void TfrmSchedEventAction::release()
{
    // The back-pointer is cleared only if the action still names this panel. Another panel bound
    // to the action since then keeps its own back-pointer.
    if (fSchedEventAction && fSchedEventAction->form == this) fSchedEventAction->form = nullptr;
    fSchedEventAction = nullptr;
    owner_ = nullptr;
    hide();
}

void TfrmSchedEventAction::bind(TreeNode* owner, TSchedEventAction* action, bool hasInitiator)
{
    // Clears the previous action's back-pointer before the new action is taken over.
    release();
    owner_ = owner;
    fSchedEventAction = action;
    fHasInititator = hasInitiator;
    if (action) action->form = this;
    // The leading-edge box is hidden exactly when the action has an initiator.
    setLeadingEdgeHidden(hasInitiator);
    // Held over refilling and display, so neither stores into the newly bound action.
    FlagGuard guard(fSelfUpdate);
    FillAbonentGroupsList();
    UpdateDisplayData();
}

void TfrmSchedEventAction::setLeadingEdgeHidden(bool hidden)
{
    w_.chkLeadingEdge->setHidden(hidden);
}

TagPickerEdit::Listing TfrmSchedEventAction::listingFor(PickerField field) const
{
    TagPickerEdit::Listing listing;
    // A released panel has no owner and offers an empty listing.
    if (!owner_) return listing;
    // The tree is built for the type shown in the combo, so choosing another type changes what the
    // next drop-down lists.
    listing.defaultPrefix = defaultReferencePrefix(*owner_);
    listing.tree =
        buildPickerTree(host_.configuration(), field, shownType(), listing.defaultPrefix);
    return listing;
}

}  // namespace telmara
