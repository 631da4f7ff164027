/*
 * Drives ActionStack through its widgets as a user would and checks that each edit lands in the
 * owner's action records and is reported to the host once, while showing, refreshing, loading and
 * reopening store nothing. The fixture builds a configuration with a device Pump holding a tag
 * Level, plus a task, and one stack that shows either's action list. Helpers type into fields,
 * pick combo items with the user signal and run deferred deletions so freed panels and pickers are
 * gone before checks. TagPickerPlacement checks the drop-down's geometry rule on plain rectangles,
 * without widgets.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "FakeEditorHost.h"
#include "ModalDriver.h"
#include "PersonTyping.h"
#include "model/ActionRules.h"
#include "model/QtPrinters.h"
#include "model/TagRecords.h"
#include "model/TagReferences.h"
#include "model/TreeAdd.h"
#include "settings/SettingsDocument.h"
#include "ui/editors/actions/ActionStack.h"
#include "ui/editors/actions/TagPickerEdit.h"
#include "ui/editors/actions/TfrmSchedEventAction.h"
#include "ui/editors/shared/RecipientGroupCombo.h"

namespace telmara {
namespace {

// Types `text` into a field as the user would, replacing what it held.
void type(QLineEdit* edit, const QString& text)
{
    // Selecting everything first makes the insert replace the whole content instead of adding at
    // the cursor.
    edit->selectAll();
    edit->insert(text);
}

void type(TagPickerEdit* edit, const QString& text)
{
    type(edit->lineEdit(), text);
}

// Picks the item at `index` as the user would.
void choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, the signal Qt sends only for a user's pick;
    // emitting it by hand reaches code that listens just for user choices.
    Q_EMIT box->activated(index);
}

void flushDeletes()
{
    // Runs deletions scheduled with deleteLater now, so panels and picker windows freed by the
    // stack are gone before the next check or the fixture's end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ActionStackTest : public ::testing::Test {
protected:
    // Both the record's Name and the node caption are set, as the tests read names from both the
    // shown tree and the written references.
    ActionStackTest()
    {
        Configuration& config = host.config;
        TreeNode* pump = addDevice(config, config.fCommChannels->firstChild());
        pump->dataAs<TBasicDevice>()->Name = QStringLiteral("Pump");
        pump->setCaption(QStringLiteral("Pump"));
        level = mainTreeAddValue(config, pump->firstChild(), nullptr, QStringLiteral("Level"));
        level->dataAs<TDeviceTag>()->Name = QStringLiteral("Level");
        level->setCaption(QStringLiteral("Level"));
        night = addTask(config);
    }

    SchedEventActions& actions() { return level->dataAs<TValueRec>()->Actions; }
    const ActionPanelWidgets& panel(int i) { return stack.panel(i)->widgets(); }
    // The saved document without its time of saving.
    QString saved()
    {
        QString xml = QString::fromUtf8(saveSettingsDocument(host.config, true, false).bytes);
        // The save time differs between two saves, so it is stripped to let an unchanged
        // configuration compare equal.
        return xml.replace(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")), {});
    }

    test::FakeEditorHost host;
    TreeNode* level = nullptr;
    TreeNode* night = nullptr;
    // Declared after host, so it is built after it and destroyed before it, as members are
    // destroyed in reverse order.
    ActionStack stack{host, nullptr};
};

TEST_F(ActionStackTest, AddedActionHasTheDefaultsAndShowsThem)
{
    stack.showActions(level, &actions(), false);
    EXPECT_EQ(stack.panelCount(), 0);
    stack.addButton()->click();

    ASSERT_EQ(actions().size(), 1);
    ASSERT_EQ(stack.panelCount(), 1);
    // host.changes collects every owner the stack reports as changed; one click must give exactly
    // one entry.
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{level});
    EXPECT_EQ(actions()[0].form, stack.panel(0));
    EXPECT_TRUE(stack.panel(0)->objectName().startsWith("frmAction"));
    const ActionPanelWidgets& w = panel(0);
    EXPECT_TRUE(w.chkUseCondition->isChecked());
    EXPECT_EQ(w.edtWhatToCompare->text(), "[Level]");
    EXPECT_EQ(w.cbComparation->currentText(), "=");
    EXPECT_EQ(w.edtCompareWithVal1->text(), "0");
    EXPECT_TRUE(w.chkLeadingEdge->isChecked());
    EXPECT_EQ(w.cbActionType->currentText(), "Send a message to a group of subscribers");
    EXPECT_EQ(w.pages->currentIndex(), static_cast<int>(ActionPage::Message));
    EXPECT_TRUE(w.chkSms->isChecked() && w.chkEmail->isChecked() && w.chkTelegram->isChecked());
    // A tag's actions are not started by a message: the receivers stay greyed.
    EXPECT_FALSE(w.cbReceivers->isEnabled());
    EXPECT_EQ(actions()[0].AlarmGroup, 1);
}

TEST_F(ActionStackTest, TaskActionsChooseReceiversAndNeverWaitForAnEdge)
{
    SchedEventActions& taskActions = night->dataAs<TTask>()->Actions;
    stack.showActions(night, &taskActions, true);
    stack.addButton()->click();
    ASSERT_EQ(taskActions.size(), 1);
    EXPECT_FALSE(taskActions[0].UseCondition);
    EXPECT_TRUE(taskActions[0].WhatToCompare.isEmpty());
    EXPECT_FALSE(
        taskActions[0].ExtraConditionOptions.contains(TExtraConditionOption::ecoOnlyLeadingEdge));
    const ActionPanelWidgets& w = panel(0);
    EXPECT_TRUE(w.cbReceivers->isEnabled());
    EXPECT_TRUE(w.chkLeadingEdge->isHidden());
    EXPECT_FALSE(w.conditionBox->isEnabled());

    choose(w.cbReceivers, 2);
    EXPECT_EQ(taskActions[0].msgReceivers, TMessageReceivers::mrInitiatorAndAbGroup);
    // Two entries: one from adding the action, one from choosing the receivers.
    EXPECT_EQ(host.changes, (std::vector<TreeNode*>{night, night}));
}

TEST_F(ActionStackTest, ChangingTheTypeShowsItsPageSetsLeadingEdgeAndKeepsOtherFields)
{
    TSchedEventAction& a = *appendNewAction(actions(), *level);
    a.ActionType = TTaskType::tsReboot;
    a.ValueToSet = QStringLiteral("5");
    a.CommandName = QStringLiteral("[Start]");
    stack.showActions(level, &actions(), false);
    const ActionPanelWidgets& w = panel(0);
    // A reboot action has no fields of its own, so its panel shows the empty page.
    EXPECT_EQ(w.pages->currentIndex(), static_cast<int>(ActionPage::Empty));

    // Switching to set-variable clears the leading-edge option, while switching to exec-command
    // below sets it; values of other types, such as ValueToSet, stay in the record.
    choose(w.cbActionType, actionTypeItemIndex(TTaskType::tsSetVariable));
    EXPECT_EQ(a.ActionType, TTaskType::tsSetVariable);
    EXPECT_FALSE(a.ExtraConditionOptions.contains(TExtraConditionOption::ecoOnlyLeadingEdge));
    EXPECT_FALSE(w.chkLeadingEdge->isChecked());
    EXPECT_EQ(w.pages->currentIndex(), static_cast<int>(ActionPage::SetVariable));
    EXPECT_EQ(w.edtValueToSet->text(), "5");

    choose(w.cbActionType, actionTypeItemIndex(TTaskType::tsExecCommand));
    EXPECT_TRUE(w.chkLeadingEdge->isChecked());
    EXPECT_EQ(w.edtCommandName->text(), "[Start]");
    type(w.edtCommandName, QStringLiteral("[Stop]"));
    EXPECT_EQ(a.CommandName, "[Stop]");
    EXPECT_EQ(a.ValueToSet, "5");
    // Fields of other pages that show the same member follow.
    EXPECT_EQ(w.edtTaskName->text(), "[Stop]");
    EXPECT_EQ(w.edtUssdCode->text(), "[Stop]");
    // Three reports: two type choices and one typed edit; the fields that follow the edit report
    // nothing more.
    EXPECT_EQ(host.changes.size(), 3u);
}

TEST_F(ActionStackTest, EveryControlStoresItsFieldAndReportsOnce)
{
    appendNewAction(actions(), *level);
    stack.showActions(level, &actions(), false);
    const ActionPanelWidgets& w = panel(0);
    TSchedEventAction& a = actions()[0];

    // Each step pairs one user edit with a check of the stored field, so a failure names the step
    // that broke.
    struct Step {
        const char* what;
        std::function<void()> edit;
        std::function<bool()> stored;
    };
    // Order matters: the parse type is chosen before the parse options, and the condition is
    // switched off last so its earlier edits happen while its box is enabled. The parse bytes
    // trace as 0b00'0110 for before, 0b01'0010 once chosen replaces it, then 0b01'0010 | 0b10'0000
    // = 0b11'0010 when integer is ticked.
    const Step steps[] = {
        {"operator", [&] { choose(w.cbComparation, 6); }, [&] { return a.Comparation == 6; }},
        {"second operand", [&] { type(w.edtCompareWithVal2, "9"); },
         [&] { return a.CompareWithVal2 == "9"; }},
        {"second part", [&] { choose(w.cbSecondCondition, 2); },
         [&] { return a.SecondCondition == 2; }},
        {"second reference", [&] { type(w.edtWhatToCompare2, "[var.t]"); },
         [&] { return a.WhatToCompare2 == "[var.t]"; }},
        {"second operator", [&] { choose(w.cbComparation2, 7); },
         [&] { return a.Comparation2 == 7; }},
        {"fourth operand", [&] { type(w.edtCompareWithVal4, "3"); },
         [&] { return a.CompareWithVal4 == "3"; }},
        {"delay", [&] { w.seDelay->setValue(65535); }, [&] { return a.DelayCondition == 65535; }},
        {"leading edge", [&] { w.chkLeadingEdge->click(); },
         [&] { return a.ExtraConditionOptions.empty(); }},
        {"message", [&] { type(w.edtAlarmText, "Level high"); },
         [&] { return a.AlarmText == "Level high"; }},
        {"immediately", [&] { w.chkSendImmediately->click(); }, [&] { return a.SendImmediately; }},
        {"no email", [&] { w.chkEmail->click(); },
         [&] { return a.sendByOption.toByte() == 0b1111'1101; }},
        {"parse type", [&] { choose(w.cbActionType, 5); },
         [&] { return a.ActionType == TTaskType::tsParseString; }},
        {"before", [&] { w.rbBeforeSubString->click(); },
         [&] { return a.ParseStringOptions.toByte() == 0b00'0110; }},
        {"chosen", [&] { w.rbChosenSubString->click(); },
         [&] { return a.ParseStringOptions.toByte() == 0b01'0010; }},
        {"number", [&] { w.seChosenSubStringNr->setValue(4); },
         [&] { return a.ChosenSubStringNr == 4; }},
        {"integer", [&] { w.chkIsInteger->click(); },
         [&] { return a.ParseStringOptions.toByte() == 0b11'0010; }},
        {"substring", [&] { type(w.edtSubStringToSeek, "T="); },
         [&] { return a.SubStringToSeek == "T="; }},
        {"target", [&] { type(w.edtNumVariableToSet, "[var.t]"); },
         [&] { return a.NumVariableToSet == "[var.t]"; }},
        {"no condition", [&] { w.chkUseCondition->click(); }, [&] { return !a.UseCondition; }},
    };
    for (const Step& s : steps) {
        // Cleared before each step so the check sees only that step's report.
        host.changes.clear();
        s.edit();
        EXPECT_TRUE(s.stored()) << s.what;
        EXPECT_EQ(host.changes, std::vector<TreeNode*>{level}) << s.what;
    }
    EXPECT_TRUE(w.edtCompareWithVal4->isVisibleTo(stack.panel(0)));
    // Unticking use-condition greys the whole condition box.
    EXPECT_FALSE(w.conditionBox->isEnabled());
    // The condition keeps its values while it is switched off.
    EXPECT_EQ(a.Comparation, 6);

    // Choosing what is already chosen changes nothing and reports nothing.
    host.changes.clear();
    // The already-checked radio button and the already-chosen operator must not count as edits.
    w.rbBeforeSubString->click();
    choose(w.cbComparation, 6);
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(ActionStackTest, ShowingNeverStoresAndOddStoredValuesSurviveOtherEdits)
{
    TSchedEventAction odd;
    // Type 0 and the out-of-range comparison, part, receiver and option values are outside what
    // the controls offer.
    odd.ActionType = static_cast<TTaskType>(0);
    odd.Comparation = 9;
    odd.SecondCondition = 5;
    odd.ChosenSubStringNr = 200;
    odd.DelayCondition = 65535;
    odd.msgReceivers = static_cast<TMessageReceivers>(7);
    odd.ParseStringOptions = TParseStringOptions::fromByte(0xC5);
    odd.AlarmGroup = 77;
    actions().append(odd);
    TSchedEventAction zero;
    zero.ActionType = TTaskType::tsParseString;
    actions().append(zero);
    // Saving puts 0 in place of a group that does not exist; take the record after it.
    const QString before = saved();
    // Copied after the save, so it holds the group the save left behind.
    TSchedEventAction expected = actions()[0];

    stack.showActions(level, &actions(), false);
    stack.refresh();
    // Showing nothing in between tears the panels down, and showing again rebuilds them from the
    // records.
    stack.showActions(nullptr, nullptr, false);
    stack.showActions(level, &actions(), false);
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(saved(), before);
    // A stored value with no matching item leaves the combo with no current item instead of
    // snapping to one, which would overwrite the record.
    EXPECT_EQ(panel(0).cbComparation->currentIndex(), -1);
    EXPECT_EQ(panel(0).cbActionType->currentIndex(), -1);
    EXPECT_EQ(panel(0).seChosenSubStringNr->value(), 200);
    // The second record's default parse count shows as 0.
    EXPECT_EQ(panel(1).seChosenSubStringNr->value(), 0);

    type(panel(0).edtAlarmText, QStringLiteral("x"));
    expected.AlarmText = QStringLiteral("x");
    // Editing one field of the odd record stores only that field; sameActionContent checks that
    // every other odd value survived.
    EXPECT_TRUE(sameActionContent(actions()[0], expected));
    EXPECT_EQ(host.changes.size(), 1u);
}

TEST_F(ActionStackTest, NothingIsStoredWhileTheConfigurationLoads)
{
    appendNewAction(actions(), *level);
    stack.showActions(level, &actions(), false);
    // host.loading and host.groupsUpdating each block storing; an edit under either leaves both
    // the records and the change list untouched.
    host.loading = true;
    type(panel(0).edtAlarmText, QStringLiteral("x"));
    host.loading = false;
    host.groupsUpdating = true;
    panel(0).chkSendImmediately->click();
    EXPECT_TRUE(actions()[0].AlarmText.isEmpty());
    EXPECT_FALSE(actions()[0].SendImmediately);
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(ActionStackTest, DeletingTheMiddleActionKeepsTheOrderOfTheOthers)
{
    for (const char* text : {"A", "B", "C"}) appendNewAction(actions(), *level)->AlarmText = text;
    stack.showActions(level, &actions(), false);
    panel(1).btnDelete->click();
    // The deleted panel is removed only once deferred deletions run.
    flushDeletes();

    ASSERT_EQ(actions().size(), 2);
    EXPECT_EQ(actions()[0].AlarmText, "A");
    EXPECT_EQ(actions()[1].AlarmText, "C");
    ASSERT_EQ(stack.panelCount(), 2);
    EXPECT_EQ(panel(1).edtAlarmText->text(), "C");
    // The remaining record's form pointer now points at the panel that moved into index 1.
    EXPECT_EQ(actions()[1].form, stack.panel(1));
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{level});
}

TEST_F(ActionStackTest, TheActionAfterTheLastCountableOneIsRefusedWithAMessage)
{
    // Shown before filling, so the records appended directly get no panels and panelCount stays 0.
    stack.showActions(level, &actions(), false);
    while (actions().size() < kMaxActionsPerOwner) appendNewAction(actions(), *level);
    test::ModalDriver modal;
    // The refusal comes as a modal box; the driver answers it with Ok and keeps its text.
    modal.answerMessageBox(QMessageBox::Ok);
    stack.addButton()->click();

    EXPECT_EQ(modal.texts(), QStringList{"No more than 255 actions can be added."});
    EXPECT_EQ(actions().size(), kMaxActionsPerOwner);
    EXPECT_EQ(stack.panelCount(), 0);
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(ActionStackTest, PickerIsRebuiltOnOpeningAndWritesTheOwnContextShort)
{
    TSchedEventAction& a = *appendNewAction(actions(), *level);
    a.WhatToCompare = QStringLiteral("[Pump.Level]");
    stack.showActions(level, &actions(), false);
    TagPickerEdit* field = panel(0).edtWhatToCompare;

    // Opening the picker rebuilds its tree and selects the tag the field refers to.
    QTreeWidget* tree = field->openPicker();
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), "Level");
    // A double-click on a folder does nothing.
    field->pickItem(tree->currentItem()->parent());
    EXPECT_TRUE(host.changes.empty());
    field->pickItem(tree->currentItem());
    // The tag lies in the action's own device, so the picked reference is written without the
    // device part: [Pump.Level] becomes [Level].
    EXPECT_EQ(a.WhatToCompare, "[Level]");
    EXPECT_EQ(field->text(), "[Level]");
    EXPECT_EQ(host.changes.size(), 1u);
    flushDeletes();

    // A variable made after the first opening is listed on the next.
    TreeNode* t1 = mainTreeAddVariable(host.config, host.config.fVariables);
    ASSERT_NE(t1, nullptr);
    tree = field->openPicker();
    const auto found = tree->findItems(t1->caption(), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    field->pickItem(found.first());
    // A variable is referenced with the var. prefix and its caption.
    EXPECT_EQ(a.WhatToCompare, "[var." + t1->caption() + "]");
    flushDeletes();

    // From the keyboard: F4 opens the picker on the field's tag, Enter picks it.
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(field->lineEdit(), &f4);
    ASSERT_NE(field->picker(), nullptr);
    ASSERT_NE(field->picker()->currentItem(), nullptr);
    EXPECT_EQ(field->picker()->currentItem()->text(0), t1->caption());
    // Choosing Level and pressing Enter in the tree stores it just as a double-click does.
    field->picker()->setCurrentItem(
        field->picker()->findItems("Level", Qt::MatchExactly | Qt::MatchRecursive).first());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field->picker(), &enter);
    EXPECT_EQ(a.WhatToCompare, "[Level]");
    flushDeletes();
}

// The drop-down's filter narrows the tree as the person types; Enter picks the first tag
// that passed it.
TEST_F(ActionStackTest, ThePickersFilterNarrowsTheTagsAndEnterPicksTheFirst)
{
    TSchedEventAction& a = *appendNewAction(actions(), *level);
    // A second tag in the same device, so the filter has something to exclude.
    mainTreeAddValue(host.config, level->parent(), nullptr, QStringLiteral("Pressure"));
    stack.showActions(level, &actions(), false);
    // A size gives the layout real geometry for the clicks that follow.
    stack.resize(700, 500);
    TagPickerEdit* field = panel(0).edtWhatToCompare;
    test::clickInto(field->lineEdit());
    QTest::mouseClick(field->findChild<QToolButton*>(QStringLiteral("dropDown")), Qt::LeftButton);
    ASSERT_NE(field->pickerFilter(), nullptr);
    EXPECT_TRUE(field->pickerFilter()->hasFocus());
    // Typing into the filter field narrows the tree on each key.
    QTest::keyClicks(field->pickerFilter(), QStringLiteral("press"));
    QTreeWidget* tree = field->picker();
    QStringList shown;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) shown << (*it)->text(0);
    // Only the tag and the branch that leads to it.
    EXPECT_EQ(shown.filter(QStringLiteral("Level")), QStringList())
        << shown.join(u'/').toStdString();
    // The branch is listed before its tag, so the tag that passed is last.
    EXPECT_EQ(shown.last(), "Pressure") << shown.join(u'/').toStdString();
    EXPECT_TRUE(shown.contains("Pump"));
    // Enter in the filter field takes the first tag still shown.
    QTest::keyClick(field->pickerFilter(), Qt::Key_Return);
    EXPECT_EQ(a.WhatToCompare, "[Pressure]");
    EXPECT_EQ(field->text(), "[Pressure]");
    flushDeletes();
}

// The drop-down opens where it fits: below the field, above it near the bottom of the
// screen, and never beyond the screen's edges.
TEST(TagPickerPlacement, OpensWhereItFitsOnTheScreen)
{
    const QRect screen(0, 0, 1000, 700);
    const QSize size(320, 330);
    // Screen 1000×700, drop-down 320×330. Above: room below is 700 − 624 = 76, so y = 600 − 330 =
    // 270. Right: 900 + 320 passes 1000, so x = 1000 − 320 = 680. At y 380: below 700 − 404 = 296,
    // above 380, so y = 380 − 330 = 50.
    const struct {
        QRect field;
        QRect placed;
    } cases[] = {
        {{100, 100, 200, 24}, {100, 124, 320, 330}},  // room below
        {{100, 600, 200, 24}, {100, 270, 320, 330}},  // above, the bottom is near
        {{900, 100, 200, 24}, {680, 124, 320, 330}},  // pushed in from the right edge
        {{100, 330, 200, 24}, {100, 354, 320, 330}},  // exactly fits below
        {{100, 380, 200, 24}, {100, 50, 320, 330}},   // more room above
        {{-50, 100, 200, 24}, {0, 124, 320, 330}},    // pushed in from the left edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(TagPickerEdit::dropDownGeometry(c.field, size, screen), c.placed)
            << c.field.x() << "," << c.field.y();
    // Taller than the room on either side: squeezed into the larger one, still inside.
    const QRect squeezed = TagPickerEdit::dropDownGeometry({10, 200, 200, 24}, {320, 600}, screen);
    EXPECT_EQ(squeezed, QRect(10, 224, 320, 476));
    const QRect tiny(0, 0, 300, 200);
    // The screen is smaller than the drop-down's width on one side; the result must still lie
    // inside it.
    EXPECT_TRUE(tiny.contains(TagPickerEdit::dropDownGeometry({250, 150, 40, 24}, size, tiny)));
}

// A field near the screen's bottom right corner opens its drop-down on the screen.
TEST_F(ActionStackTest, ThePickerOpensInsideTheScreen)
{
    appendNewAction(actions(), *level);
    stack.showActions(level, &actions(), false);
    stack.resize(700, 500);
    stack.show();
    const QRect available = stack.screen()->availableGeometry();
    TagPickerEdit* field = panel(0).edtWhatToCompare;
    const QPoint fieldCorner = field->mapToGlobal(QPoint(field->width(), field->height()));
    // Moves the window so the field's bottom-right corner lands on the bottom-right corner of the
    // usable screen area.
    stack.move(stack.pos() + available.bottomRight() - fieldCorner);
    QCoreApplication::processEvents();  // the window system takes the move
    test::clickInto(field->lineEdit());
    QTest::keyClick(field->lineEdit(), Qt::Key_F4);
    ASSERT_NE(field->picker(), nullptr);
    QWidget* dropDown = field->picker()->window();
    EXPECT_TRUE(available.contains(dropDown->frameGeometry()))
        << dropDown->frameGeometry().x() << "," << dropDown->frameGeometry().y();
    // No room is left below, so the drop-down must end above the field's top.
    EXPECT_LT(dropDown->geometry().bottom(), field->mapToGlobal(QPoint(0, 0)).y());
    dropDown->close();
    flushDeletes();
}

}  // namespace
}  // namespace telmara

namespace telmara {
namespace {

TEST_F(ActionStackTest, GroupChoiceListsTheGroupsAndStoresTheChosenId)
{
    host.config.recipients().AppendAbonentGroup(5, QStringLiteral("Night shift"), {});
    appendNewAction(actions(), *level);
    appendNewAction(actions(), *level)->AlarmGroup = 9;  // a group that is gone
    stack.showActions(level, &actions(), false);
    RecipientGroupCombo* groups = panel(0).cbAlarmGroup;
    // One added group makes three items, with the added group at index 2.
    ASSERT_EQ(groups->count(), 3);
    EXPECT_EQ(groups->itemText(2), "Night shift");
    EXPECT_EQ(groups->currentText(), kAllSubscribersGroupName);
    // A group id with no item shows no selection while the record keeps 9.
    EXPECT_EQ(panel(1).cbAlarmGroup->currentIndex(), -1);
    EXPECT_EQ(actions()[1].AlarmGroup, 9);

    // Choosing the item stores the group's id, 5, not the index 2.
    choose(groups, 2);
    EXPECT_EQ(actions()[0].AlarmGroup, 5);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{level});

    // A renamed group is shown under its new name once the groups are redistributed.
    host.config.recipients().updateGroup(5, QStringLiteral("Day shift"), {});
    // Reloading the lists keeps the same id selected under its new name and reports nothing.
    stack.FillAbonentGroupsList();
    EXPECT_EQ(groups->currentText(), "Day shift");
    EXPECT_EQ(host.changes.size(), 1u);
}

}  // namespace
}  // namespace telmara

namespace telmara {
namespace {

TEST_F(ActionStackTest, RefreshShowsReferencesARenameRewroteWithoutStoring)
{
    TSchedEventAction& a = *appendNewAction(actions(), *level);
    a.ActionType = TTaskType::tsSetVariable;
    a.ValueToSet = QStringLiteral("[Level] * 2");
    stack.showActions(level, &actions(), false);
    // The rename rewrites references inside the records directly, without going through the stack.
    ChangeTagNameEveryWhere(host.config.root(), QStringLiteral("Level"), QStringLiteral("Height"),
                            QStringLiteral("Pump"), QStringLiteral("Pump"), nullptr);
    ASSERT_EQ(a.ValueToSet, "[Height] * 2");
    stack.refresh();
    EXPECT_EQ(panel(0).edtWhatToCompare->text(), "[Height]");
    EXPECT_EQ(panel(0).edtValueToSet->text(), "[Height] * 2");
    // The output field shows the same member as the set-variable field, so it follows too.
    EXPECT_EQ(panel(0).edtOutputValue->text(), "[Height] * 2");
    EXPECT_TRUE(host.changes.empty());
}

}  // namespace
}  // namespace telmara

namespace telmara {
namespace {

// The window may free the tree before its editors when it closes.
TEST_F(ActionStackTest, StackOutlivingItsActionsIsDestroyedSafely)
{
    appendNewAction(actions(), *level);
    auto late = std::make_unique<ActionStack>(host, nullptr);
    late->showActions(level, &actions(), false);
    // takeChild hands over the tag's node and reset frees it while the stack still shows its
    // actions; the test passes if destroying the stack then does not crash.
    level->parent()->takeChild(level->indexInParent()).reset();
    late.reset();
    flushDeletes();
    SUCCEED();
}

}  // namespace
}  // namespace telmara

namespace telmara {
namespace {

TEST_F(ActionStackTest, EditsSurviveSavingAndOpeningAgain)
{
    stack.showActions(level, &actions(), false);
    // Two added actions: the first stays a message action, the second becomes a parse action.
    stack.addButton()->click();
    stack.addButton()->click();
    const ActionPanelWidgets& msg = panel(0);
    type(msg.edtAlarmText, QStringLiteral("Level %1"));
    msg.chkTelegram->click();
    choose(msg.cbComparation, 7);
    type(msg.edtCompareWithVal2, QStringLiteral("[var.max]"));
    msg.seDelay->setValue(30);
    const ActionPanelWidgets& parse = panel(1);
    choose(parse.cbActionType, actionTypeItemIndex(TTaskType::tsParseString));
    type(parse.edtStringTagToParse, QStringLiteral("[str.reply]"));
    parse.rbLastSubString->click();
    parse.chkIsInteger->click();
    type(parse.edtSubStringToSeek, QStringLiteral("T="));
    type(parse.edtNumVariableToSet, QStringLiteral("[var.t]"));

    const QByteArray bytes = saveSettingsDocument(host.config, true, false).bytes;
    Configuration reopened;
    // Loaded into a fresh configuration, so only what the document holds can come back.
    loadSettingsDocument(reopened, bytes, true);
    // Channel, device, and two more levels down lead to the Level tag the fixture built.
    TreeNode* again =
        reopened.fCommChannels->firstChild()->firstChild()->firstChild()->firstChild();
    ASSERT_EQ(again->caption(), "Level");
    const SchedEventActions& read = again->dataAs<TValueRec>()->Actions;
    ASSERT_EQ(read.size(), 2);
    EXPECT_TRUE(sameActionContent(read[0], actions()[0]));
    // A document keeps only the fields of an action's own type.
    TSchedEventAction parsed = actions()[1];
    // Group and send options are not of the parse type, so the reloaded values are taken as
    // expected.
    parsed.AlarmGroup = read[1].AlarmGroup;
    parsed.sendByOption = read[1].sendByOption;
    EXPECT_TRUE(sameActionContent(read[1], parsed));
    EXPECT_EQ(read[0].sendByOption.toByte() & 0b111, 0b011);
    EXPECT_EQ(read[1].ParseStringOptions.toByte(), 0b10'1010);
}

}  // namespace
}  // namespace telmara
