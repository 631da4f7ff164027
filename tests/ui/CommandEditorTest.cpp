/*
 * Drives the command editor panel (TfrmCommand) through its child widgets, which are found by
 * object name, over a fixture tree with a device "Pump" and its command "Start". The tests check
 * what each edit stores in the command record and what the host logs as changed, and some reopen
 * the saved configuration to see what survives. Each test shows a command with UpdateDisplayData
 * before touching widgets, and the later edits land on that command's record. Merely showing a
 * command is expected to store nothing, while any real edit writes the form's state, including
 * unrelated fields.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include "ModalDriver.h"
#include "ModbusTagFixture.h"
#include "PersonTyping.h"
#include "model/QtPrinters.h"
#include "model/ValueTypes.h"
#include "ui/editors/actions/TagPickerEdit.h"
#include "ui/editors/commands/TfrmCommand.h"
#include "ui/editors/shared/ExactDoubleSpinBox.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/values/CodeRadioGroup.h"

namespace telmara {
namespace {

namespace vt = valuetype;

class CommandEditor : public test::ModbusTagFixture {
protected:
    // Order matters here: recipient group 2 must exist before FillAbonentGroupsList so the group
    // combo lists it. The panel is shown last because Qt reports every child of a hidden widget as
    // not visible, and the visibility checks below depend on that.
    CommandEditor()
    {
        pump = device(QStringLiteral("Pump"));
        start = command(pump, QStringLiteral("Start"));
        host.config.recipients().AppendAbonentGroup(2, QStringLiteral("Operators"), {});
        panel.FillAbonentGroupsList();
        panel.resize(700, 900);
        panel.show();
    }

    // Dereferences without a null check, so it is only meant for command nodes.
    TCommandRec& rec(TreeNode* node) { return *node->dataAs<TCommandRec>(); }
    // Looks up a panel child by object name; a missing widget records a failure naming it and then
    // returns null.
    template <typename T>
    T* w(const char* name)
    {
        T* found = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Returns the radio button for a Modbus function number in the edtFunc group; the number is
    // narrowed to one byte first.
    QRadioButton* func(int number)
    {
        return w<CodeRadioGroup>("edtFunc")->button(static_cast<std::uint8_t>(number));
    }
    // Type buttons are named "type" plus the caption, e.g. "Double" looks up "typeDouble".
    QRadioButton* type(const char* caption)
    {
        return w<QRadioButton>((std::string("type") + caption).c_str());
    }
    // Reads the text of every row in one grid column; each row must have an item in that column.
    QStringList column(int col)
    {
        auto* grid = w<QTableWidget>("ValsGrid");
        QStringList cells;
        for (int r = 0; r < grid->rowCount(); ++r) cells << grid->item(r, col)->text();
        return cells;
    }
    // Lands on v through one step up, as an arrow press would, e.g. v = 4 sets 3 and then steps to
    // 4.
    static void typeInto(Int64SpinBox* spin, qint64 v)
    {
        spin->setValue(v - 1);
        spin->stepBy(1);
    }
    // Gives count integer values 0, 1, ..., count - 1.
    static std::vector<CommandValue> words(int count)
    {
        std::vector<CommandValue> values;
        for (int i = 0; i < count; ++i) values.emplace_back(std::int64_t{i});
        return values;
    }

    TreeNode* pump;
    TreeNode* start;
    // Built after the fixture base, so the host it is given already exists.
    TfrmCommand panel{host};
};

// The address column starts at Adress and steps by the registers each value takes: Word takes one
// (100, 101, 102) and Double four (100, 104, 108). Function 15, Modbus's coil write, forces
// Boolean and disables Word; function 16 enables Double again, and under Double the count is
// capped at 31.
TEST_F(CommandEditor, ABitFunctionForcesBooleanAndTheGridStepsByRegisters)
{
    TCommandRec& c = rec(start);
    c.Adress = 100;
    c.Values = words(3);
    c.ValsCount = 3;
    panel.UpdateDisplayData(start);
    EXPECT_EQ(column(TfrmCommand::colAddress), QStringList({"100", "101", "102"}));

    func(15)->click();
    EXPECT_TRUE(type("Boolean")->isChecked());
    EXPECT_FALSE(type("Word")->isEnabled());
    EXPECT_EQ(c.WriteFunc, 15);
    EXPECT_EQ(c.ValueType, vt::Boolean);

    func(16)->click();
    EXPECT_TRUE(type("Double")->isEnabled());
    type("Double")->click();
    EXPECT_EQ(w<Int64SpinBox>("edtValues")->maximum(), 31);
    EXPECT_EQ(column(TfrmCommand::colAddress), QStringList({"100", "104", "108"}));
    EXPECT_EQ(c.ValueType, vt::Double);
    EXPECT_FALSE(w<QCheckBox>("edtReverseBytes")->isVisible());
    EXPECT_FALSE(w<QCheckBox>("edtReverseWords")->isVisible());
}

// Raising the count from 2 to 4 keeps both existing entries and pads with zeros, logging one
// change. A count of 40 then meets Double's cap of 31, which cuts the list but keeps the early
// entries such as the tag reference at index 1.
TEST_F(CommandEditor, TheCountResizesTheListAndATypeWithFewerRegistersCutsIt)
{
    TCommandRec& c = rec(start);
    c.Values = {CommandValue{std::int64_t{5}}, CommandValue{QStringLiteral("[Level]")}};
    c.ValsCount = 2;
    panel.UpdateDisplayData(start);
    typeInto(w<Int64SpinBox>("edtValues"), 4);
    EXPECT_EQ(c.ValsCount, 4);
    EXPECT_EQ(column(TfrmCommand::colValue), QStringList({"5", "[Level]", "0", "0"}));
    EXPECT_EQ(host.changes.size(), 1u);

    typeInto(w<Int64SpinBox>("edtValues"), 40);
    func(16)->click();
    type("Double")->click();
    EXPECT_EQ(c.ValsCount, 31);
    EXPECT_EQ(c.Values.size(), 31u);
    EXPECT_EQ(std::get<QString>(c.Values[1]), "[Level]");
}

// Showing Start and then a Double command holding 40 values must neither log a change nor alter
// the saved bytes. The count box shows the capped 31 while the grid still lists all 40 rows.
TEST_F(CommandEditor, ShowingCommandsStoresNothingAndKeepsAListLongerThanTheTypeAllows)
{
    TreeNode* stop = command(pump, QStringLiteral("Stop"));
    TCommandRec& c = rec(stop);
    c.WriteFunc = 16;
    c.ValueType = vt::Double;
    c.Values = words(40);
    c.ValsCount = 40;
    c.AcceptGroup = 2;
    c.ScaleCoef = 0.123456789;
    c.UseScaling = true;
    const QByteArray before = savedBytes();

    panel.UpdateDisplayData(start);
    panel.UpdateDisplayData(stop);
    EXPECT_EQ(w<Int64SpinBox>("edtValues")->value(), 31);
    EXPECT_EQ(w<QTableWidget>("ValsGrid")->rowCount(), 40);
    panel.UpdateDisplayData(start);
    panel.UpdateDisplayData(stop);
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(savedBytes().toStdString(), before.toStdString());

    // Unrelated edits keep the list and the exact factor; a type that allows more keeps all.
    w<QCheckBox>("edtUseScale")->click();
    w<QCheckBox>("edtUseScale")->click();
    EXPECT_EQ(c.ValsCount, 40);
    EXPECT_EQ(c.ScaleCoef, 0.123456789);
    // Word allows more than 40 values, so switching to it cuts nothing.
    type("Word")->click();
    EXPECT_EQ(c.ValsCount, 40);
    EXPECT_EQ(c.Values.size(), 40u);
}

// Setting a cell's text stores it as a QString in the record, logs one change, and the same text
// comes back after reopening.
TEST_F(CommandEditor, ACellIsStoredAsTypedText)
{
    panel.UpdateDisplayData(start);
    w<QTableWidget>("ValsGrid")->item(0, TfrmCommand::colValue)->setText(QStringLiteral("[Level]"));
    EXPECT_EQ(std::get<QString>(rec(start).Values[0]), "[Level]");
    EXPECT_EQ(host.changes.size(), 1u);

    const auto config = reopened();
    const TreeNode* node = test::tagNode(config->root(), "Pump", TNodeType::ntCommand, "Start");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(commandValueCellText(node->dataAs<TCommandRec>()->Values.at(0)), "[Level]");
}

// A Single is held as the double of its float: the cell shows "0.1", not every digit of the
// double; a Double command shows the same number in full.
TEST_F(CommandEditor, SingleValuesShowTheirShortestText)
{
    TreeNode* wide = command(pump, QStringLiteral("Wide"));
    // Both commands get the same values, so only the value type differs between the two displays.
    for (TreeNode* node : {start, wide}) {
        rec(node).Values = {CommandValue{static_cast<double>(0.1F)},
                            CommandValue{static_cast<double>(-2.5F)}};
        rec(node).ValsCount = 2;
    }
    rec(start).ValueType = vt::Single;
    rec(wide).ValueType = vt::Double;
    panel.UpdateDisplayData(start);
    EXPECT_EQ(column(TfrmCommand::colValue), QStringList({"0.1", "-2.5"}));
    panel.UpdateDisplayData(wide);
    EXPECT_EQ(column(TfrmCommand::colValue), QStringList({"0.10000000149011612", "-2.5"}));
    // Neither display writes to the record.
    EXPECT_TRUE(host.changes.empty());
}

// A value cell offers the tag picker: the picked tag is stored at once, short in the
// command's own device.
TEST_F(CommandEditor, AValueCellPicksATag)
{
    // The tag "Flow" sits in the same device's values folder, which is why the picked reference is
    // short.
    value(valuesFolder(pump), QStringLiteral("Flow"));
    panel.UpdateDisplayData(start);
    auto* grid = w<QTableWidget>("ValsGrid");
    const QRect cell = grid->visualItemRect(grid->item(0, TfrmCommand::colValue));
    // The click makes the cell current and F2 then opens its editor, the "cellTagPicker".
    test::clickInto(grid->viewport(), cell.center());
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = grid->findChild<TagPickerEdit*>(QStringLiteral("cellTagPicker"));
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->findChild<QToolButton*>(QStringLiteral("dropDown")), Qt::LeftButton);
    ASSERT_NE(editor->pickerFilter(), nullptr);
    // Typing "flo" filters the picker list down to "Flow" and Return picks it.
    QTest::keyClicks(editor->pickerFilter(), QStringLiteral("flo"));
    QTest::keyClick(editor->pickerFilter(), Qt::Key_Return);
    ASSERT_TRUE(std::holds_alternative<QString>(rec(start).Values.at(0)));
    EXPECT_EQ(std::get<QString>(rec(start).Values.at(0)), "[Flow]");
    EXPECT_EQ(grid->item(0, TfrmCommand::colValue)->text(), "[Flow]");
    // Only Start is logged, and only once.
    EXPECT_EQ(host.changes, std::vector<TreeNode*>({start}));
}

// The scale factor typed key by key keeps its decimals.
TEST_F(CommandEditor, AScaleTypedKeyByKeyIsStoredAsTyped)
{
    TreeNode* other = command(pump, QStringLiteral("Other"));
    panel.UpdateDisplayData(start);
    // The user path is used: a real click on the checkbox, then typing digit by digit.
    test::clickInto(w<QCheckBox>("edtUseScale"));
    test::clickAndType(w<ExactDoubleSpinBox>("edtScaleTo"), QStringLiteral("0.125"));
    EXPECT_EQ(w<ExactDoubleSpinBox>("edtScaleTo")->text(), "0.125");
    // The value is read after another command is shown, so it checks that the typed factor reached
    // Start's record.
    panel.UpdateDisplayData(other);
    EXPECT_EQ(rec(start).ScaleCoef, 0.125);
}

// Group 7 is not among the configured recipient groups; the combo reports group 0 for it.
TEST_F(CommandEditor, ARemovedGroupShowsAndStoresGroupZeroAndNoGroupStoresMinusOne)
{
    rec(start).AcceptGroup = 7;
    panel.UpdateDisplayData(start);
    auto* groups = w<RecipientGroupCombo>("edtAlarmGroup");
    EXPECT_EQ(groups->groupId(-1), 0);
    EXPECT_EQ(rec(start).AcceptGroup, 7);  // a display stores nothing
    // An unrelated edit writes the whole form, so the shown group 0 replaces the stored 7.
    w<QCheckBox>("edtUseScale")->click();
    EXPECT_EQ(rec(start).AcceptGroup, 0);

    // With no combo entry selected, the stored value becomes -1.
    groups->setCurrentIndex(-1);
    w<QCheckBox>("edtUseScale")->click();
    EXPECT_EQ(rec(start).AcceptGroup, -1);

    groups->setCurrentIndex(groups->findData(2));
    // Qt emits activated only on user interaction and not on setCurrentIndex, so the signal is
    // sent by hand.
    Q_EMIT groups->activated(groups->currentIndex());
    EXPECT_EQ(rec(start).AcceptGroup, 2);
}

TEST_F(CommandEditor, NamesWithAHyphenOrEmptyAreRefusedAndTheStoredNameComesBack)
{
    // A value action that calls the command by its full name lets the test see that renaming
    // updates references too.
    TSchedEventAction a;
    a.ActionType = TTaskType::tsExecCommand;
    a.CommandName = QStringLiteral("[Pump.Start]");
    TreeNode* level = value(valuesFolder(pump), QStringLiteral("Level"));
    level->dataAs<TValueRec>()->Actions.append(a);

    // Both refusals show a message box, so two Ok answers are queued before they appear.
    test::ModalDriver modals;
    modals.answerMessageBox(QMessageBox::Ok);
    modals.answerMessageBox(QMessageBox::Ok);
    panel.UpdateDisplayData(start);
    auto* name = w<QLineEdit>("edtName");
    name->setText(QStringLiteral("Pump-1"));
    // QLineEdit::setText clears the modified flag, so it is set again as typing would set it.
    name->setModified(true);
    panel.FinishEnteringName();
    // The bad name is refused and both the record and the line edit go back to "Start".
    EXPECT_EQ(rec(start).Name, "Start");
    EXPECT_EQ(name->text(), "Start");
    name->setText(QStringLiteral("  "));
    name->setModified(true);
    panel.FinishEnteringName();
    EXPECT_EQ(rec(start).Name, "Start");
    EXPECT_EQ(name->text(), "Start");
    ASSERT_EQ(modals.texts().size(), 2);
    EXPECT_EQ(modals.texts()[0],
              "Invalid identifier \"Pump-1\". Only letters, \"space\", underscore and numbers "
              "can be used in the identifier.");
    EXPECT_EQ(level->dataAs<TValueRec>()->Actions[0].CommandName, "[Pump.Start]");
    // The refused names leave the reference untouched and log no change.
    EXPECT_TRUE(host.changes.empty());

    name->setText(QStringLiteral("Run"));
    name->setModified(true);
    panel.FinishEnteringName();
    EXPECT_EQ(start->caption(), "Run");
    EXPECT_EQ(level->dataAs<TValueRec>()->Actions[0].CommandName, "[Pump.Run]");
}

// Each control is set through its own widget, then the saved and reopened configuration must hold
// every value.
TEST_F(CommandEditor, EditedControlsSurviveSavingAndReopening)
{
    panel.UpdateDisplayData(start);
    func(16)->click();
    type("Single")->click();
    typeInto(w<Int64SpinBox>("edtAdress"), 300);
    // Commands are ordered by address: the new address re-sorts the command's siblings.
    EXPECT_EQ(host.changedCaptions, std::vector<TreeNode*>({start}));
    typeInto(w<Int64SpinBox>("edtValues"), 2);
    w<QTableWidget>("ValsGrid")->item(1, TfrmCommand::colValue)->setText(QStringLiteral("2.5"));
    w<QCheckBox>("edtUseScale")->click();
    // Scale action index 1 is expected to come back as ScaleMultiply, and result index 3 as
    // rsrSendInAnyCase.
    w<QComboBox>("edtScaleAct")->setCurrentIndex(1);
    Q_EMIT w<QComboBox>("edtScaleAct")->activated(1);
    // Calls the QDoubleSpinBox setValue through the base class.
    static_cast<QDoubleSpinBox*>(w<ExactDoubleSpinBox>("edtScaleTo"))->setValue(10);
    w<QComboBox>("edtCommandResult")->setCurrentIndex(3);
    Q_EMIT w<QComboBox>("edtCommandResult")->activated(3);

    const auto config = reopened();
    const TreeNode* node = test::tagNode(config->root(), "Pump", TNodeType::ntCommand, "Start");
    ASSERT_NE(node, nullptr);
    const TCommandRec& c = *node->dataAs<TCommandRec>();
    EXPECT_EQ(c.WriteFunc, 16);
    EXPECT_EQ(c.ValueType, vt::Single);
    EXPECT_EQ(c.Adress, 300);
    EXPECT_EQ(c.ValsCount, 2);
    EXPECT_EQ(commandValueCellText(c.Values.at(1)), "2.5");
    EXPECT_TRUE(c.UseScaling);
    EXPECT_TRUE(c.ScaleMultiply);
    EXPECT_EQ(c.ScaleCoef, 10.0);
    EXPECT_EQ(c.CommandSendReaction, TResultSendReaction::rsrSendInAnyCase);
}

// Under SmallInt, 1000 fits but "40000" does not and is marked with a tooltip and a background
// brush; the tag reference "[Level]" is no number and is never marked.
TEST_F(CommandEditor, NumbersOutsideTheTypeAreMarkedAndSavedWhole)
{
    TCommandRec& c = rec(start);
    c.Values = {CommandValue{std::int64_t{1000}}, CommandValue{QStringLiteral("40000")},
                CommandValue{QStringLiteral("[Level]")}};
    c.ValsCount = 3;
    panel.UpdateDisplayData(start);
    func(16)->click();
    type("SmallInt")->click();
    auto* grid = w<QTableWidget>("ValsGrid");
    const auto marked = [&](int row) {
        return !grid->item(row, TfrmCommand::colValue)->toolTip().isEmpty() &&
               grid->item(row, TfrmCommand::colValue)->background().style() != Qt::NoBrush;
    };

    EXPECT_EQ(column(TfrmCommand::colValue), QStringList({"1000", "40000", "[Level]"}));
    EXPECT_FALSE(marked(0));  // fits the type, though not one byte
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(grid->item(1, TfrmCommand::colValue)->toolTip(),
              QStringLiteral("SmallInt holds -32768..32767: this number does not fit"));
    EXPECT_FALSE(marked(2));

    // The mark follows the type.
    type("Word")->click();
    EXPECT_FALSE(marked(0));
    EXPECT_FALSE(marked(1));
    type("ShortInt")->click();
    EXPECT_TRUE(marked(0) && marked(1));
    type("SmallInt")->click();

    // Out-of-range numbers are saved as entered and not clipped to the type.
    const auto config = reopened();
    const TreeNode* node = test::tagNode(config->root(), "Pump", TNodeType::ntCommand, "Start");
    ASSERT_NE(node, nullptr);
    const TCommandRec& back = *node->dataAs<TCommandRec>();
    ASSERT_EQ(back.Values.size(), 3u);
    EXPECT_EQ(commandValueCellText(back.Values[0]), "1000");
    EXPECT_EQ(commandValueCellText(back.Values[1]), "40000");
    EXPECT_EQ(commandValueCellText(back.Values[2]), "[Level]");
}

}  // namespace
}  // namespace telmara
