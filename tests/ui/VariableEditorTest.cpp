/*
 * Widget tests that drive the variable editor panel through its named child controls and check
 * what each click or keystroke writes into the variable's record, and which nodes land in
 * host.changes. The VariableEditor fixture builds variables and groups in its own configuration
 * and keeps one TfrmVariable shown at a fixed size. Each test first calls UpdateDisplayData on a
 * node, then touches controls, so every edit goes to the node shown last. The
 * VariableEditorInWindow fixture instead saves a configuration to a temporary file and opens it in
 * the full main window. Its tests select nodes, save, and read the file back.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstring>
#include <limits>

#include "ModalDriver.h"
#include "ModbusTagFixture.h"
#include "PersonTyping.h"
#include "model/ActionRules.h"
#include "model/QtPrinters.h"
#include "model/SampleConfiguration.h"
#include "model/ValueTypes.h"
#include "ui/editors/actions/ActionStack.h"
#include "ui/editors/actions/TagPickerEdit.h"
#include "ui/editors/actions/TfrmSchedEventAction.h"
#include "ui/editors/shared/ExactDoubleSpinBox.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/variables/TfrmVariable.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

namespace vt = valuetype;

// memcpy copies the double's eight bytes unchanged, so the result is its raw bit pattern and not a
// converted number. Tests compare it with StartValue, which holds a real start value in this form;
// bitsOf(4.0) is not 4.
std::int64_t bitsOf(double d)
{
    std::int64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// Every test starts with the variable "Level" in the variables root and the panel already shown.
class VariableEditor : public test::ModbusTagFixture {
protected:
    // The panel is shown here because isVisible() is true only for widgets whose window is shown,
    // and the tests use it to tell which start-value spin box is active.
    VariableEditor()
    {
        level = variable(host.config.fVariables, QStringLiteral("Level"));
        panel.resize(700, 900);
        panel.show();
    }

    // Name and caption are kept apart, so both are set. Otherwise the tree and the record would
    // disagree about the variable's name.
    TreeNode* variable(const TreeNode* at, const QString& name)
    {
        TreeNode* node = mainTreeAddVariable(host.config, at);
        node->dataAs<TVariableRec>()->Name = name;
        node->setCaption(name);
        return node;
    }
    // Same as variable(), but for a group, with the store option its variables may inherit.
    TreeNode* varGroup(const TreeNode* at, const QString& name, TStoreOption option)
    {
        TreeNode* node = mainTreeAddVarGroup(host.config, at);
        node->dataAs<TVariableGroup>()->Name = name;
        node->dataAs<TVariableGroup>()->StoreOption = option;
        node->setCaption(name);
        return node;
    }
    TVariableRec& rec(TreeNode* node) { return *node->dataAs<TVariableRec>(); }
    // Uses EXPECT rather than ASSERT, so a missing control records a failure with its object name
    // and returns nullptr.
    template <typename T>
    T* w(const char* name)
    {
        T* found = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Type radio buttons are named "type" plus their caption; for example, type("Word") finds
    // "typeWord".
    QRadioButton* type(const char* caption)
    {
        return w<QRadioButton>((std::string("type") + caption).c_str());
    }
    Int64SpinBox* intSpin() { return w<Int64SpinBox>("edtStartValueInt"); }
    ExactDoubleSpinBox* realSpin() { return w<ExactDoubleSpinBox>("edtStartValueReal"); }
    // A user's typed number, committed as leaving the field commits it.
    static void typeInto(Int64SpinBox* spin, qint64 v)
    {
        // The value is set one below the target and then stepped up. The final change then arrives
        // as a step, like a user's edit, and not as a programmatic set. Example: 70000 is set as
        // 69999, then stepped to 70000.
        spin->setValue(v - 1);
        spin->stepBy(1);
    }
    static void typeInto(ExactDoubleSpinBox* spin, double v)
    {
        // The cast calls QDoubleSpinBox's own setValue rather than any setValue that
        // ExactDoubleSpinBox declares.
        static_cast<QDoubleSpinBox*>(spin)->setValue(v);
    }
    // Sets the text and the modified flag as typing would, then commits with FinishEnteringName.
    void rename(const char* field, const QString& text)
    {
        auto* edit = w<QLineEdit>(field);
        edit->setText(text);
        edit->setModified(true);
        panel.FinishEnteringName();
    }

    // Created in the constructor body; the panel below is built earlier, from its member
    // initializer.
    TreeNode* level;
    TfrmVariable panel{host};
};

// A fresh variable shows as Double with four decimals, and its start value stays disabled until
// the initial-value box is checked. Showing reports no change; the click reports only Level.
TEST_F(VariableEditor, ANewVariableShowsADisabledRealDoubleStartValue)
{
    panel.UpdateDisplayData(level);
    EXPECT_TRUE(type("Double")->isChecked());
    EXPECT_TRUE(realSpin()->isVisible());
    EXPECT_FALSE(intSpin()->isVisible());
    EXPECT_EQ(realSpin()->text(), "0.0000");
    EXPECT_FALSE(realSpin()->isEnabled());
    EXPECT_EQ(w<Int64SpinBox>("edtDecimalPlaces")->value(), 4);
    EXPECT_TRUE(host.changes.empty());

    w<QCheckBox>("cbInitialValue")->click();
    EXPECT_TRUE(realSpin()->isEnabled());
    EXPECT_TRUE(rec(level).UseInitialValue);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>({level}));
}

// Typed start values wrap into the checked type; a type click converts the shown value and
// gives the spin the new type's form.
TEST_F(VariableEditor, StartValuesFollowTheType)
{
    panel.UpdateDisplayData(level);
    w<QCheckBox>("cbInitialValue")->click();
    // Each typed number wraps into the type's range. Byte: 300 − 256 = 44. SmallInt: 40000 − 65536
    // = −25536. DWord: −1 + 2^32 = 4294967295.
    const struct {
        const char* type;
        qint64 typed;
        std::int64_t stored;
    } cases[] = {{"Byte", 300, 44}, {"SmallInt", 40000, -25536}, {"DWord", -1, 4294967295}};
    for (const auto& c : cases) {
        type(c.type)->click();
        ASSERT_TRUE(intSpin()->isVisible()) << c.type;
        typeInto(intSpin(), c.typed);
        EXPECT_EQ(rec(level).StartValue, c.stored) << c.type;
        EXPECT_EQ(intSpin()->value(), c.stored) << c.type;
    }

    // 3.7 is stored as the bit pattern of the double.
    type("Double")->click();
    typeInto(realSpin(), 3.7);
    EXPECT_EQ(rec(level).StartValue, bitsOf(3.7));
    // Switching to Integer converts the shown 3.7 to 4, so it rounds rather than truncates, and
    // the spin shows 4.
    type("Integer")->click();
    EXPECT_EQ(rec(level).varType, vt::Integer);
    EXPECT_EQ(rec(level).StartValue, 4);
    EXPECT_TRUE(intSpin()->isVisible());
    EXPECT_EQ(intSpin()->value(), 4);
    // Going back to Double turns the integer 4 into the bits of 4.0, and the spin shows it with
    // four decimals.
    type("Double")->click();
    EXPECT_TRUE(realSpin()->isVisible());
    EXPECT_EQ(realSpin()->text(), "4.0000");
    EXPECT_EQ(rec(level).StartValue, bitsOf(4.0));
}

// Real numbers typed key by key: the number stored at each key is not written back under the
// cursor, which would turn "3" into "3.0000" and eat the decimal point typed next.
TEST_F(VariableEditor, RealNumbersTypedKeyByKeyKeepTheirDecimals)
{
    // A second node is needed so that selecting it commits the typed text, as clicking another
    // node in the tree would.
    TreeNode* other = variable(host.config.fVariables, QStringLiteral("Other"));
    panel.UpdateDisplayData(level);
    w<QCheckBox>("cbInitialValue")->click();
    w<QCheckBox>("edtIgnoreChanges")->click();
    const struct {
        const char* type;
        double stored;
    } cases[] = {{"Double", 3.7}, {"Single", static_cast<double>(3.7F)}};
    for (const auto& c : cases) {
        type(c.type)->click();
        test::clickAndType(realSpin(), QStringLiteral("3.7"));
        EXPECT_EQ(realSpin()->text(), "3.7") << c.type;
        test::clickAndType(w<ExactDoubleSpinBox>("edtChangeToIngore"), QStringLiteral("0.25"));
        panel.UpdateDisplayData(other);  // the person clicks another node
        EXPECT_EQ(rec(level).StartValue, bitsOf(c.stored)) << c.type;
        // IgnoreChange is a float; 0.25 is exact in float, so plain equality holds.
        EXPECT_EQ(rec(level).IgnoreChange, 0.25F) << c.type;
        panel.UpdateDisplayData(level);
        // Once the node is shown again, the stored value is formatted with four decimals.
        EXPECT_EQ(realSpin()->text(), "3.7000") << c.type;
    }
}

// The dead band is only edited while its check box is on.
TEST_F(VariableEditor, TheDeadBandFollowsItsCheckBox)
{
    // The option is set before the panel is first shown, so the band's enabled state must come
    // from the record. "Other" lacks the option, so the band starts disabled for it.
    rec(level).Options.insert(TTagOption::toUseIgnoreInterval);
    TreeNode* other = variable(host.config.fVariables, QStringLiteral("Other"));
    auto* band = w<ExactDoubleSpinBox>("edtChangeToIngore");
    panel.UpdateDisplayData(other);
    EXPECT_FALSE(band->isEnabled());
    panel.UpdateDisplayData(level);
    EXPECT_TRUE(band->isEnabled());
    test::clickInto(w<QCheckBox>("edtIgnoreChanges"));
    EXPECT_FALSE(band->isEnabled());
    EXPECT_FALSE(rec(level).Options.contains(TTagOption::toUseIgnoreInterval));
}

// The formula offers the tag picker; a pick goes in at the cursor, short in the variable's
// own context.
TEST_F(VariableEditor, TheFormulaPicksTagsAtTheCursor)
{
    // "Quux" exists so that the filter "quu" has a variable to match, and Pump's value "Flow"
    // matches "flo".
    TreeNode* total = variable(host.config.fVariables, QStringLiteral("Total"));
    variable(host.config.fVariables, QStringLiteral("Quux"));
    TreeNode* pump = device(QStringLiteral("Pump"));
    value(valuesFolder(pump), QStringLiteral("Flow"));
    panel.UpdateDisplayData(total);
    auto* formula = w<TagPickerEdit>("edtFormula");
    test::clickAndType(formula->lineEdit(), QStringLiteral("2 * "));
    // The first pick opens the picker from the drop-down button; the second, below, opens it with
    // F4.
    QTest::mouseClick(formula->findChild<QToolButton*>(QStringLiteral("dropDown")), Qt::LeftButton);
    ASSERT_NE(formula->pickerFilter(), nullptr);
    QTest::keyClicks(formula->pickerFilter(), QStringLiteral("flo"));
    QTest::keyClick(formula->pickerFilter(), Qt::Key_Return);
    test::clickInto(formula->lineEdit());
    QTest::keyClick(formula->lineEdit(), Qt::Key_End);
    QTest::keyClicks(formula->lineEdit(), QStringLiteral(" + "));
    QTest::keyClick(formula->lineEdit(), Qt::Key_F4);
    ASSERT_NE(formula->pickerFilter(), nullptr);
    QTest::keyClicks(formula->pickerFilter(), QStringLiteral("quu"));
    QTest::keyClick(formula->pickerFilter(), Qt::Key_Return);
    // A value from a device gets the device prefix, while a variable in Total's own context is
    // written without one.
    EXPECT_EQ(rec(total).Formula, "2 * [Pump.Flow] + [Quux]");
    EXPECT_EQ(host.changes.back(), total);
}

// Showing nodes must not alter them, even values no control can represent. A later unrelated edit
// must not overwrite those values with what the controls happen to show.
TEST_F(VariableEditor, ShowingStoresNothingAndAnUnrelatedEditKeepsWhatTheControlsCannotShow)
{
    TreeNode* odd = variable(host.config.fVariables, QStringLiteral("Odd"));
    TVariableRec& v = rec(odd);
    // These values are out of the controls' reach: type 99 has no button, the start value has more
    // digits than four decimals show, and 30 decimal places is far beyond the default of four.
    v.varType = 99;  // no button: shown as Double, kept until a type is clicked
    v.StartValue = bitsOf(1234567.123456789);
    v.DecimalPlaces = 30;
    v.IgnoreChange = 0.123456f;
    v.Options = {TTagOption::toUseBit, TTagOption::toUseIgnoreInterval};
    TreeNode* wide = variable(host.config.fVariables, QStringLiteral("Wide"));
    rec(wide).varType = vt::Int64;
    rec(wide).StartValue = std::numeric_limits<std::int64_t>::min();
    const QByteArray before = savedBytes();

    // Nodes are shown in a mixed order and repeated, so a value left in a control by one node
    // could leak into another.
    for (TreeNode* n : {level, odd, wide, odd, level, wide}) panel.UpdateDisplayData(n);
    // The Int64 spin holds the type's minimum exactly.
    EXPECT_EQ(intSpin()->value(), std::numeric_limits<qint64>::min());
    EXPECT_TRUE(host.changes.empty());
    // The saved bytes are compared with those from before any showing, so nothing was written
    // back.
    EXPECT_EQ(savedBytes().toStdString(), before.toStdString());

    panel.UpdateDisplayData(odd);
    EXPECT_TRUE(type("Double")->isChecked());
    // The flash check box is unrelated to the values above; it must change VariableOptions only.
    w<QCheckBox>("cbSaveToFlashLoadAfterRestart")->click();
    EXPECT_EQ(host.changes.size(), 1u);
    EXPECT_TRUE(v.VariableOptions.contains(TVariableOption::voSaveToFlash));
    EXPECT_EQ(v.varType, 99);
    EXPECT_EQ(v.StartValue, bitsOf(1234567.123456789));
    EXPECT_EQ(v.DecimalPlaces, 30);
    EXPECT_EQ(v.IgnoreChange, 0.123456f);
    EXPECT_TRUE(v.Options.contains(TTagOption::toUseBit));
}

// The do-not-save box is disabled only when the nearest group that decides (not soInherit) is
// soDoNotSave. Inheriting groups pass the decision up to the variables root.
TEST_F(VariableEditor, DoNotSaveBoxFollowsTheNearestDecidingGroup)
{
    TreeNode* notSaving = varGroup(host.config.fVariables, "Quiet", TStoreOption::soDoNotSave);
    TreeNode* inNotSaving = variable(notSaving, QStringLiteral("A"));
    TreeNode* inheriting = varGroup(host.config.fVariables, "Inh", TStoreOption::soInherit);
    TreeNode* inInheriting = variable(inheriting, QStringLiteral("B"));
    rec(inNotSaving).Options.insert(TTagOption::toDoNotSaveToDB);
    TreeNode* pump = device(QStringLiteral("Pump"));
    valuesFolder(pump)->dataAs<TValuesGroupRec>()->StoreOption = TStoreOption::soChanged;
    TreeNode* inPump = variable(valuesFolder(pump), QStringLiteral("C"));
    auto* box = w<QCheckBox>("edtDoNotSaveValue");

    const struct {
        TreeNode* node;
        bool enabled;
    } cases[] = {{level, true}, {inNotSaving, false}, {inInheriting, true}, {inPump, true}};
    for (const auto& c : cases) {
        panel.UpdateDisplayData(c.node);
        EXPECT_EQ(box->isEnabled(), c.enabled) << c.node->caption().toStdString();
    }
    panel.UpdateDisplayData(inNotSaving);
    EXPECT_TRUE(box->isChecked());  // shown even when it cannot be changed

    // Once the root itself says soDoNotSave, B's inheriting group passes that on and the box is
    // disabled.
    host.config.fVariables->dataAs<TVariablesCommon>()->StoreOption = TStoreOption::soDoNotSave;
    panel.UpdateDisplayData(inInheriting);
    EXPECT_FALSE(box->isEnabled());
}

// Every control is edited, then the configuration is saved and reopened, so each edit must reach
// the record and survive the file.
TEST_F(VariableEditor, EditedControlsSurviveSavingAndReopening)
{
    panel.UpdateDisplayData(level);
    rename("edtAlias", QStringLiteral("lvl"));
    QLineEdit* formula = w<TagPickerEdit>("edtFormula")->lineEdit();
    formula->setText(QStringLiteral(" [Pump.A] * 2 "));
    // setText does not emit textEdited, so it is emitted by hand, as typing would emit it.
    Q_EMIT formula->textEdited(formula->text());
    type("Word")->click();
    w<QCheckBox>("cbInitialValue")->click();
    // Word wraps 70000 to 70000 − 65536 = 4464.
    typeInto(intSpin(), 70000);
    w<QCheckBox>("cbSaveToFlashLoadAfterRestart")->click();
    w<QCheckBox>("cbWritableExternally")->click();
    typeInto(w<Int64SpinBox>("edtDecimalPlaces"), 2);
    w<QCheckBox>("edtDoNotSaveValue")->click();
    w<QCheckBox>("edtIgnoreChanges")->click();
    typeInto(w<ExactDoubleSpinBox>("edtChangeToIngore"), 0.5);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted explicitly. Index 1 is what the saved voDoActionsAlways option checks.
    w<QComboBox>("cmbWhen")->setCurrentIndex(1);
    Q_EMIT w<QComboBox>("cmbWhen")->activated(1);
    for (TreeNode* changed : host.changes) EXPECT_EQ(changed, level);

    const auto config = reopened();
    const TreeNode* node = test::findNode(config->root(), [](const TreeNode& n) {
        return n.is(TNodeType::ntVariable) && n.caption() == "Level";
    });
    ASSERT_NE(node, nullptr);
    const TVariableRec& v = *node->dataAs<TVariableRec>();
    EXPECT_EQ(v.Alias, "lvl");
    EXPECT_EQ(v.Formula, " [Pump.A] * 2 ");
    EXPECT_EQ(v.varType, vt::Word);
    EXPECT_TRUE(v.UseInitialValue);
    EXPECT_EQ(v.StartValue, 70000 - 65536);
    EXPECT_EQ(v.VariableOptions, TVariableOptions({TVariableOption::voSaveToFlash,
                                                   TVariableOption::voWritableExternally,
                                                   TVariableOption::voDoActionsAlways}));
    EXPECT_EQ(v.DecimalPlaces, 2);
    // toUseIgnoreInterval is present because the fresh variable had the option off and the click
    // turned it on.
    EXPECT_EQ(v.Options,
              TTagOptions({TTagOption::toDoNotSaveToDB, TTagOption::toUseIgnoreInterval}));
    EXPECT_EQ(v.IgnoreChange, 0.5f);
}

// References are resolved from where each action lives. A bare [Level] in Level's own actions
// means the root variable, but inside Pump's values it means Pump's variable.
TEST_F(VariableEditor, RenamingRewritesReferencesFromTheVariablesOwnPlace)
{
    TreeNode* pump = device(QStringLiteral("Pump"));
    TreeNode* inPump = variable(valuesFolder(pump), QStringLiteral("Level"));
    TreeNode* volume = value(valuesFolder(pump), QStringLiteral("Volume"));
    TSchedEventAction a;
    a.ActionType = TTaskType::tsSendMessageToGroup;
    a.AlarmText = QStringLiteral("[var.Level] [Pump.Level] [Level]");
    rec(level).Actions.append(a);
    volume->dataAs<TValueRec>()->Actions.append(a);

    panel.UpdateDisplayData(level);
    // Renaming the root Level rewrites [var.Level] everywhere and the bare [Level] only in its own
    // actions.
    rename("edtName", QStringLiteral("Height"));
    EXPECT_EQ(rec(level).Name, "Height");
    EXPECT_EQ(level->caption(), "Height");
    EXPECT_EQ(rec(level).Actions[0].AlarmText, "[var.Height] [Pump.Level] [Height]");
    EXPECT_EQ(volume->dataAs<TValueRec>()->Actions[0].AlarmText,
              "[var.Height] [Pump.Level] [Level]");

    panel.UpdateDisplayData(inPump);
    // Renaming Pump's Level rewrites [Pump.Level] everywhere and the bare [Level] only in Pump's
    // value actions.
    rename("edtName", QStringLiteral("Depth"));
    EXPECT_EQ(volume->dataAs<TValueRec>()->Actions[0].AlarmText,
              "[var.Height] [Pump.Depth] [Depth]");
    EXPECT_EQ(rec(level).Actions[0].AlarmText, "[var.Height] [Pump.Depth] [Height]");
    EXPECT_FALSE(host.changes.empty());
}

// A duplicate name brings up one message box that names the clash. The record keeps its name, the
// field shows it again, and no change is reported.
TEST_F(VariableEditor, ATakenNameIsRefusedAndTheFieldGetsTheStoredName)
{
    variable(host.config.fVariables, QStringLiteral("Flow"));
    test::ModalDriver modals;
    modals.answerMessageBox(QMessageBox::Ok);
    panel.UpdateDisplayData(level);
    rename("edtName", QStringLiteral("Flow"));
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts()[0].contains(QStringLiteral("Flow")));
    EXPECT_EQ(rec(level).Name, "Level");
    EXPECT_EQ(w<QLineEdit>("edtName")->text(), "Level");
    EXPECT_TRUE(host.changes.empty());
}

// Deleting the middle panel leaves the other actions in order. A new action is appended with a
// comparison against the variable itself.
TEST_F(VariableEditor, ActionsAreAddedFromTheBottomButtonAndDeletedInOrder)
{
    for (const char* text : {"one", "two", "three"}) {
        TSchedEventAction a;
        a.ActionType = TTaskType::tsSendMessageToGroup;
        a.AlarmText = QString::fromLatin1(text);
        rec(level).Actions.append(a);
    }
    panel.UpdateDisplayData(level);
    auto* stack = w<ActionStack>("actions");
    ASSERT_EQ(stack->panelCount(), 3);

    stack->panel(1)->widgets().btnDelete->click();
    ASSERT_EQ(rec(level).Actions.size(), 2);
    EXPECT_EQ(rec(level).Actions[0].AlarmText, "one");
    EXPECT_EQ(rec(level).Actions[1].AlarmText, "three");

    auto* add = w<QPushButton>("btnAddEvent");
    EXPECT_EQ(add->text(), "Add action on value change");
    add->click();
    ASSERT_EQ(rec(level).Actions.size(), 3);
    EXPECT_EQ(rec(level).Actions[2].WhatToCompare, "[Level]");
    EXPECT_EQ(stack->panelCount(), 3);
    for (TreeNode* changed : host.changes) EXPECT_EQ(changed, level);
}

// On a stack longer than the panel, "Add action" scrolls the new action into view.
TEST_F(VariableEditor, AnAddedActionIsScrolledIntoView)
{
    // Eight actions in a 600-pixel-high panel make the stack taller than the visible area.
    for (int i = 0; i < 8; ++i) appendNewAction(rec(level).Actions, *level);
    panel.resize(700, 600);
    panel.UpdateDisplayData(level);
    // The window is activated so that the real mouse click below reaches the button.
    test::activate(&panel);
    QTest::mouseClick(w<QPushButton>("btnAddEvent"), Qt::LeftButton);
    auto* stack = w<ActionStack>("actions");
    ASSERT_EQ(stack->panelCount(), 9);
    auto* area = panel.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QWidget* added = stack->panel(8);
    // The new panel's rectangle, mapped into the viewport's coordinates.
    const QRect inView(added->mapTo(area->viewport(), QPoint(0, 0)), added->size());
    EXPECT_TRUE(area->viewport()->rect().intersects(inView))
        << inView.y() << " in " << area->viewport()->height();
    EXPECT_GE(inView.top(), 0);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
}

// The main window opens a real file from a temporary folder. dir is declared before path because
// path is built from dir's folder.
class VariableEditorInWindow : public ::testing::Test {
protected:
    // DateTime attributes are stripped because they can differ between saves; what is left can be
    // compared byte for byte.
    QString document()
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll())
            .remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")));
    }
    // The program folder is set to the temporary folder before anything is opened. ASSERT works
    // here because the function returns void.
    void open()
    {
        window.setProgramFolder(dir.path());
        window.show();
        ASSERT_TRUE(window.OpenFromFile(path, true));
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("plant.xml"));
    test::ModalDriver modals;
    TfrmMain window{ProgramDefaults{}};
};

// The name typed into a device's variable is committed when the selection moves on to a
// task: references keep the device's prefix, not the one of the new selection.
TEST_F(VariableEditorInWindow, ARenameCommittedByMovingToATaskKeepsTheDevicesPrefix)
{
    {
        // The block ends, and the source configuration is destroyed, before the window opens the
        // file.
        test::FakeEditorHost source;
        Configuration& config = source.config;
        TreeNode* pump = addDevice(config, config.fCommChannels->firstChild());
        pump->dataAs<TBasicDevice>()->Name = QStringLiteral("Pump");
        pump->setCaption(QStringLiteral("Pump"));
        TreeNode* level = mainTreeAddVariable(config, pump->firstChild());
        level->dataAs<TVariableRec>()->Name = QStringLiteral("Level");
        level->setCaption(QStringLiteral("Level"));
        TreeNode* other = mainTreeAddVariable(config, config.fVariables);
        TSchedEventAction a;
        a.ActionType = TTaskType::tsSendMessageToGroup;
        a.AlarmText = QStringLiteral("[Pump.Level] [var.Level]");
        other->dataAs<TVariableRec>()->Actions.append(a);
        // The task gives the selection somewhere to move to.
        addTask(config);
        saveToFile(config, path);
    }
    open();
    const TreeNode& root = window.configuration().root();
    TreeNode* level = test::tagNode(root, "Pump", TNodeType::ntVariable, "Level");
    TreeNode* task =
        test::findNode(root, [](const TreeNode& n) { return n.is(TNodeType::ntTask); });
    ASSERT_NE(level, nullptr);
    ASSERT_NE(task, nullptr);
    window.selectNode(level);
    auto* panel = qobject_cast<TfrmVariable*>(window.dock().currentPanel());
    ASSERT_NE(panel, nullptr);
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("edtName"));
    // Only typed, not committed. Moving the selection to the task must commit it.
    name->setText(QStringLiteral("Height"));
    name->setModified(true);
    window.selectNode(task);
    ASSERT_TRUE(window.SaveToFile(path));
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();

    const auto reopened = openFromFile(path);
    EXPECT_NE(test::tagNode(reopened->root(), "Pump", TNodeType::ntVariable, "Height"), nullptr);
    const TreeNode* other = test::findNode(reopened->root(), [](const TreeNode& n) {
        return n.is(TNodeType::ntVariable) && !n.dataAs<TVariableRec>()->Actions.empty();
    });
    ASSERT_NE(other, nullptr);
    // [Pump.Level] follows the rename, while [var.Level] names a different variable and stays.
    EXPECT_EQ(other->dataAs<TVariableRec>()->Actions[0].AlarmText, "[Pump.Height] [var.Level]");
}

// Walking through the variables root, its groups and variables changes nothing.
TEST_F(VariableEditorInWindow, SelectingVariablesOneAfterAnotherChangesNothing)
{
    {
        Configuration sample;
        sample.NewConfiguration();
        // Saved without opening, so the document text is as written by saveToFile.
        buildSampleConfiguration(sample, SampleSize{1, 2, 1, 8});
        saveToFile(sample, path);
    }
    const QString before = document();
    open();
    int shown = 0;
    // Walks every node in tree order and selects only the variables root, groups and variables. A
    // node counts as shown when the current panel displays it.
    for (TreeNode* n = window.configuration().root().firstChild(); n; n = n->nextInTreeOrder()) {
        if (!n->is(TNodeType::ntVariables) && !n->is(TNodeType::ntVariablesGroup) &&
            !n->is(TNodeType::ntVariable))
            continue;
        window.selectNode(n);
        if (window.dock().currentPanel() && window.dock().currentPanel()->shownNode() == n) ++shown;
    }
    // One variables root, one group and eight variables are expected for this sample.
    EXPECT_EQ(shown, 1 + 1 + 8);
    ASSERT_TRUE(window.SaveToFile(path));
    // After the walk and a save, the file must match the one from before, apart from DateTime.
    EXPECT_EQ(document().toStdString(), before.toStdString());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
}

}  // namespace
}  // namespace telmara
