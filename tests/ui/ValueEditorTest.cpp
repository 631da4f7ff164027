/*
 * Exercises the value editor panel on a device's value, both standing alone over a fake editor
 * host and inside the main window. Clicking function codes, types and check boxes must write
 * straight into the value's record, report a change to the host, and enable or range the dependent
 * controls. Merely showing a node must write nothing, even for numbers the controls cannot
 * display. Renames must rewrite bracketed references in actions, and the window-level tests check
 * that edits survive a save and a reopen.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <limits>

#include "ModalDriver.h"
#include "ModbusTagFixture.h"
#include "PersonTyping.h"
#include "SampleWalk.h"
#include "model/QtPrinters.h"
#include "model/SampleConfiguration.h"
#include "model/ValueTypes.h"
#include "ui/editors/actions/ActionStack.h"
#include "ui/editors/actions/TfrmSchedEventAction.h"
#include "ui/editors/shared/ExactDoubleSpinBox.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/values/CodeRadioGroup.h"
#include "ui/editors/values/TfrmValue.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

namespace vt = valuetype;

// Builds on the Modbus tag fixture's host: device Pump with the value Level, which the panel is
// built over.
class ValueEditor : public test::ModbusTagFixture {
protected:
    ValueEditor()
    {
        pump = device(QStringLiteral("Pump"));
        level = value(valuesFolder(pump), QStringLiteral("Level"));
        // The panel is shown because isVisible() is only true for widgets inside a shown window;
        // the label and check box visibility checks depend on it.
        panel.resize(700, 900);
        panel.show();
    }

    TValueRec& rec(TreeNode* node) { return *node->dataAs<TValueRec>(); }
    template <typename T>
    T* w(const char* name)
    {
        T* found = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Returns the button for a Modbus function code from the function radio group.
    QRadioButton* func(int number)
    {
        return w<CodeRadioGroup>("edtFunc")->button(static_cast<std::uint8_t>(number));
    }
    QRadioButton* type(const char* caption)
    {
        // Type buttons are named "type" plus the caption, e.g. type("Word") finds "typeWord".
        return w<QRadioButton>((std::string("type") + caption).c_str());
    }
    QStringList enabledTypes()
    {
        QStringList names;
        // Texts of the enabled type buttons, in the order findChildren returns them.
        for (QRadioButton* b : w<CodeRadioGroup>("edtType")->findChildren<QRadioButton*>())
            if (b->isEnabled()) names << b->text();
        return names;
    }
    // A user's typed number, committed as leaving the field commits it.
    static void typeInto(Int64SpinBox* spin, qint64 v)
    {
        // Ends with a step, e.g. typeInto(spin, 60) sets 59 then steps to 60, so the last change
        // reaches v through stepBy as well as setValue.
        spin->setValue(v - 1);
        spin->stepBy(1);
    }

    TreeNode* pump;
    TreeNode* level;
    // Built over the fixture's host, so edits reach host.changes and the fixture's configuration.
    TfrmValue panel{host};
};

TEST_F(ValueEditor, BitFunctionsAndUseBitForceBoolean)
{
    // Level starts on function 4 with type Word.
    panel.UpdateDisplayData(level);
    ASSERT_TRUE(func(4)->isChecked());
    EXPECT_TRUE(type("Word")->isChecked());

    // Function 2 allows only Boolean, selects it, hides the register count and disables the
    // use-bit box. These edits count as one reported change.
    func(2)->click();
    EXPECT_EQ(enabledTypes(), QStringList({"Boolean"}));
    EXPECT_TRUE(type("Boolean")->isChecked());
    EXPECT_FALSE(w<QLabel>("lblTypeRegCount")->isVisible());
    EXPECT_FALSE(w<QCheckBox>("edtUseBit")->isEnabled());
    EXPECT_EQ(rec(level).ReadFunc, 2);
    EXPECT_EQ(rec(level).ValueType, vt::Boolean);
    EXPECT_EQ(host.changes.size(), 1u);

    // Function 3 enables ten types again. Checking use-bit then forces Boolean over the chosen
    // Double and enables the bit number.
    func(3)->click();
    EXPECT_EQ(enabledTypes().size(), 10);
    EXPECT_TRUE(w<QLabel>("lblTypeRegCount")->isVisible());
    type("Double")->click();
    w<QCheckBox>("edtUseBit")->click();
    EXPECT_EQ(enabledTypes(), QStringList({"Boolean"}));
    EXPECT_EQ(rec(level).ValueType, vt::Boolean);
    EXPECT_TRUE(rec(level).Options.contains(TTagOption::toUseBit));
    EXPECT_TRUE(w<Int64SpinBox>("edtBitNum")->isEnabled());

    // Unchecking use-bit restores all ten types and disables the bit number again.
    w<QCheckBox>("edtUseBit")->click();
    EXPECT_EQ(enabledTypes().size(), 10);
    EXPECT_FALSE(w<Int64SpinBox>("edtBitNum")->isEnabled());
}

TEST_F(ValueEditor, TheTypeSetsRegistersSwapWordsAndBitRange)
{
    panel.UpdateDisplayData(level);
    // Double uses four registers, shows the word-swap box and allows bits 0 to 63.
    type("Double")->click();
    EXPECT_EQ(w<QLabel>("lblTypeRegCount")->text(), "Read registers: 4");
    EXPECT_TRUE(w<QCheckBox>("edtReverseWords")->isVisible());
    EXPECT_EQ(w<Int64SpinBox>("edtBitNum")->maximum(), 63);

    typeInto(w<Int64SpinBox>("edtBitNum"), 60);
    EXPECT_EQ(rec(level).BitNum, 60);
    // Switching to Word, one register, lowers the limit to 15, and the stored 60 is cut to 15.
    type("Word")->click();
    EXPECT_EQ(w<QLabel>("lblTypeRegCount")->text(), "Read registers: 1");
    EXPECT_FALSE(w<QCheckBox>("edtReverseWords")->isVisible());
    EXPECT_EQ(w<Int64SpinBox>("edtBitNum")->maximum(), 15);
    EXPECT_EQ(rec(level).BitNum, 15);  // the user's type change cuts the bit number
    EXPECT_EQ(rec(level).ValueType, vt::Word);
}

TEST_F(ValueEditor, ShowingValuesStoresNothingAndKeepsNumbersBeyondTheControls)
{
    // A value holding numbers the controls cannot show as they are: bit 40 needs Double's range,
    // and reading mode 77 has no entry in the list. The other fields carry the extremes that must
    // survive.
    TreeNode* wide = value(valuesFolder(pump), QStringLiteral("Wide"));
    TValueRec& v = rec(wide);
    v.ReadFunc = 3;
    v.ValueType = vt::Double;
    v.BitNum = 40;  // needs the Double's range, not the previous node's
    v.DecimalPlaces = 30;
    v.Reading = static_cast<TValueReadingType>(77);
    v.NullValue = std::numeric_limits<std::int64_t>::min();
    v.ScaleCoef = 1234567.123456789;
    v.ScaleOffset = -0.123456789;
    v.IgnoreChange = 0.123456f;
    v.Options = {TTagOption::toUseScaling, TTagOption::toUseNullValue,
                 TTagOption::toUseIgnoreInterval};
    const QByteArray before = savedBytes();

    // Showing Level first leaves the bit limit at 15. Wide must still show 40, so its range has to
    // be set before its value.
    panel.UpdateDisplayData(level);  // Word: bit numbers up to 15
    panel.UpdateDisplayData(wide);
    EXPECT_EQ(w<Int64SpinBox>("edtBitNum")->value(), 40);
    // Reading 77 matches no item, so the combo shows no selection.
    EXPECT_EQ(w<QComboBox>("edtRead")->currentIndex(), -1);
    panel.UpdateDisplayData(level);
    panel.UpdateDisplayData(wide);
    // Switching back and forth twice reports no change and leaves the saved document byte for byte
    // as before.
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(savedBytes().toStdString(), before.toStdString());

    // An unrelated edit writes the controls but keeps what they could not show.
    w<QCheckBox>("edtReverseBytes")->click();
    EXPECT_EQ(host.changes.size(), 1u);
    EXPECT_TRUE(v.Options.contains(TTagOption::toReverseBytes));
    EXPECT_EQ(v.BitNum, 40);
    EXPECT_EQ(v.DecimalPlaces, 30);
    EXPECT_EQ(ord(v.Reading), 77);
    EXPECT_EQ(v.NullValue, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(v.ScaleCoef, 1234567.123456789);
    EXPECT_EQ(v.ScaleOffset, -0.123456789);
    EXPECT_EQ(v.IgnoreChange, 0.123456f);
}

TEST_F(ValueEditor, DoNotSaveBoxFollowsTheNearestDecidingGroup)
{
    // Saving sets its own store option, soChanged; Inh leaves its option as created.
    TreeNode* saving = mainTreeAddValGroup(host.config, valuesFolder(pump), nullptr, "Saving");
    saving->dataAs<TValuesGroupRec>()->StoreOption = TStoreOption::soChanged;
    TreeNode* inSaving = value(saving, QStringLiteral("A"));
    TreeNode* inheriting = mainTreeAddValGroup(host.config, valuesFolder(pump), nullptr, "Inh");
    TreeNode* inInheriting = value(inheriting, QStringLiteral("B"));
    rec(inInheriting).Options.insert(TTagOption::toDoNotSaveToDB);

    panel.UpdateDisplayData(inSaving);
    // Inside a group with its own store option, the value's do-not-save box can be edited.
    EXPECT_TRUE(w<QCheckBox>("edtDoNotSaveValue")->isEnabled());
    // Inside a group without its own setting, the box is disabled and shows the inherited "do not
    // save".
    panel.UpdateDisplayData(inInheriting);  // inherits the folder's "do not save"
    EXPECT_FALSE(w<QCheckBox>("edtDoNotSaveValue")->isEnabled());
    EXPECT_TRUE(w<QCheckBox>("edtDoNotSaveValue")->isChecked());
}

TEST_F(ValueEditor, EditedControlsSurviveSavingAndReopening)
{
    panel.UpdateDisplayData(level);
    func(3)->click();
    type("Int64")->click();
    w<QComboBox>("edtRead")->setCurrentIndex(8);
    // setCurrentIndex does not emit activated(), which Qt sends only for user choices, so the
    // signal is emitted by hand.
    Q_EMIT w<QComboBox>("edtRead")->activated(8);
    typeInto(w<Int64SpinBox>("edtAdress"), 40001);
    // Values are ordered by address: the new address re-sorts the value's siblings.
    EXPECT_EQ(host.changedCaptions, std::vector<TreeNode*>({level}));
    w<QCheckBox>("edtReverseWords")->click();
    w<QCheckBox>("cbUnknownValue")->click();
    typeInto(w<Int64SpinBox>("edtUnknownValue"), -32768);
    w<QCheckBox>("edtUseScale")->click();
    w<QComboBox>("edtScaleAct")->setCurrentIndex(1);
    Q_EMIT w<QComboBox>("edtScaleAct")->activated(1);
    // Calls QDoubleSpinBox's setValue through the base type rather than any setValue that
    // ExactDoubleSpinBox itself declares.
    static_cast<QDoubleSpinBox*>(w<ExactDoubleSpinBox>("edtScaleTo"))->setValue(0.25);
    static_cast<QDoubleSpinBox*>(w<ExactDoubleSpinBox>("edtScaleOffset"))->setValue(-40.5);
    w<QCheckBox>("edtIgnoreChanges")->click();
    static_cast<QDoubleSpinBox*>(w<ExactDoubleSpinBox>("edtChangeToIngore"))->setValue(0.5);
    typeInto(w<Int64SpinBox>("edtDecimalPlaces"), 2);
    w<QComboBox>("cmbWhen")->setCurrentIndex(1);
    Q_EMIT w<QComboBox>("cmbWhen")->activated(1);

    // Saves and reopens, so every check below reads the value back from the file.
    const auto config = reopened();
    const TValueRec& v =
        *test::tagNode(config->root(), "Pump", TNodeType::ntValue, "Level")->dataAs<TValueRec>();
    EXPECT_EQ(v.ReadFunc, 3);
    EXPECT_EQ(v.ValueType, vt::Int64);
    // Read-mode index 8 is stored as vrt5m.
    EXPECT_EQ(v.Reading, TValueReadingType::vrt5m);
    EXPECT_EQ(v.Adress, 40001);
    // The exact option set: scale action index 1 adds toScaleMultiply, and the unknown-value box
    // adds toUseNullValue.
    EXPECT_EQ(v.Options, TTagOptions({TTagOption::toReverseWords, TTagOption::toUseNullValue,
                                      TTagOption::toUseScaling, TTagOption::toScaleMultiply,
                                      TTagOption::toUseIgnoreInterval}));
    EXPECT_EQ(v.NullValue, -32768);
    EXPECT_EQ(v.ScaleCoef, 0.25);
    EXPECT_EQ(v.ScaleOffset, -40.5);
    EXPECT_EQ(v.IgnoreChange, 0.5f);
    EXPECT_EQ(v.DecimalPlaces, 2);
    EXPECT_TRUE(v.Options2.contains(TTagOption2::toDoActionsAlways));
}

// Real numbers typed key by key into every real field keep their decimals and are stored
// when the person moves on to another node.
TEST_F(ValueEditor, RealNumbersTypedKeyByKeyAreStoredAsTyped)
{
    TreeNode* other = value(valuesFolder(pump), QStringLiteral("Other"));
    panel.UpdateDisplayData(level);
    // Turning on scaling and the dead band enables the three real-number fields typed below.
    test::clickInto(w<QCheckBox>("edtUseScale"));
    w<QCheckBox>("edtIgnoreChanges")->click();
    const struct {
        const char* spin;
        const char* typed;
    } cases[] = {
        {"edtScaleTo", "0.125"}, {"edtScaleOffset", "-40.5"}, {"edtChangeToIngore", "2.75"}};
    for (const auto& c : cases) {
        test::clickAndType(w<ExactDoubleSpinBox>(c.spin), QString::fromLatin1(c.typed));
        // The field shows exactly the keys typed, e.g. "0.125".
        EXPECT_EQ(w<ExactDoubleSpinBox>(c.spin)->text(), c.typed) << c.spin;
    }
    // Moving to another node stores what was typed. The values compare exactly because each is
    // exact in binary.
    panel.UpdateDisplayData(other);
    EXPECT_EQ(rec(level).ScaleCoef, 0.125);
    EXPECT_EQ(rec(level).ScaleOffset, -40.5);
    EXPECT_EQ(rec(level).IgnoreChange, 2.75F);
}

// A number whose check box is off cannot be edited: the bit number and the dead band.
TEST_F(ValueEditor, SpinsFollowTheirCheckBoxes)
{
    // Level uses the dead band; Other has neither the dead band nor use-bit.
    rec(level).Options.insert(TTagOption::toUseIgnoreInterval);
    TreeNode* other = value(valuesFolder(pump), QStringLiteral("Other"));
    auto* bit = w<Int64SpinBox>("edtBitNum");
    auto* band = w<ExactDoubleSpinBox>("edtChangeToIngore");
    panel.UpdateDisplayData(other);
    // Showing Other disables both spins, because their boxes are off.
    EXPECT_FALSE(bit->isEnabled());
    EXPECT_FALSE(band->isEnabled());
    panel.UpdateDisplayData(level);
    EXPECT_TRUE(band->isEnabled());
    // Checking use-bit enables the bit number; unchecking the dead band disables its field. Both
    // changes reach the record's options.
    w<QCheckBox>("edtUseBit")->click();
    EXPECT_TRUE(bit->isEnabled());
    w<QCheckBox>("edtIgnoreChanges")->click();
    EXPECT_FALSE(band->isEnabled());
    EXPECT_TRUE(rec(level).Options.contains(TTagOption::toUseBit));
    EXPECT_FALSE(rec(level).Options.contains(TTagOption::toUseIgnoreInterval));
}

TEST_F(ValueEditor, RenamingRewritesReferencesAndAnAliasFromNothingRewritesNone)
{
    TreeNode* tank = device(QStringLiteral("Tank"));
    TreeNode* other = value(valuesFolder(tank), QStringLiteral("Volume"));
    TSchedEventAction a;
    a.ActionType = TTaskType::tsSendMessageToGroup;
    // A reference with the device name matches whatever its case, so [pump.LEVEL] is rewritten
    // too. [Level] without a device is left alone in another device's action, and the empty [] is
    // never touched.
    a.AlarmText = QStringLiteral("[Pump.Level] [pump.LEVEL] [Level] []");
    rec(other).Actions.append(a);
    a.AlarmText = QStringLiteral("[Level] [Pump.Level] []");
    // In Level's own actions the bare [Level] refers to itself and is rewritten along with the
    // full form.
    rec(level).Actions.append(a);

    panel.UpdateDisplayData(level);
    w<QLineEdit>("edtName")->setText(QStringLiteral("Height"));
    // QLineEdit::setText clears the modified flag, so it is set again; the commit is expected to
    // act on a modified field.
    w<QLineEdit>("edtName")->setModified(true);
    panel.FinishEnteringName();
    EXPECT_EQ(rec(level).Name, "Height");
    EXPECT_EQ(level->caption(), "Height");
    EXPECT_EQ(rec(other).Actions[0].AlarmText, "[Pump.Height] [Pump.Height] [Level] []");
    EXPECT_EQ(rec(level).Actions[0].AlarmText, "[Height] [Pump.Height] []");
    EXPECT_FALSE(host.changes.empty());

    // Setting an alias where there was none rewrites no reference: both action texts stay as they
    // were after the rename.
    w<QLineEdit>("edtAlias")->setText(QStringLiteral("lvl"));
    w<QLineEdit>("edtAlias")->setModified(true);
    panel.FinishEnteringName();
    EXPECT_EQ(rec(level).Alias, "lvl");
    EXPECT_EQ(rec(other).Actions[0].AlarmText, "[Pump.Height] [Pump.Height] [Level] []");
    EXPECT_EQ(rec(level).Actions[0].AlarmText, "[Height] [Pump.Height] []");
}

TEST_F(ValueEditor, ATakenNameIsRefusedWithItsMessageAndTheFieldGetsTheStoredName)
{
    value(valuesFolder(pump), QStringLiteral("Flow"));
    // Declared before the refused name so the "already exists" message gets the queued Ok.
    test::ModalDriver modals;
    modals.answerMessageBox(QMessageBox::Ok);
    panel.UpdateDisplayData(level);
    w<QLineEdit>("edtName")->setText(QStringLiteral("Flow"));
    w<QLineEdit>("edtName")->setModified(true);
    panel.FinishEnteringName();
    // The refusal shows one message. The record keeps "Level", the field returns to the stored
    // name, and the host hears of no change.
    EXPECT_EQ(modals.texts(), QStringList({"Already exists value with name \"Flow\"."}));
    EXPECT_EQ(rec(level).Name, "Level");
    EXPECT_EQ(w<QLineEdit>("edtName")->text(), "Level");
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(ValueEditor, TheValuesActionsAreShownAddedAndDeletedInOrder)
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

    // Deleting the middle action's panel leaves "one" and "three" in order.
    stack->panel(1)->widgets().btnDelete->click();
    ASSERT_EQ(rec(level).Actions.size(), 2);
    EXPECT_EQ(rec(level).Actions[0].AlarmText, "one");
    EXPECT_EQ(rec(level).Actions[1].AlarmText, "three");

    // Add appends an action comparing the value's own reference, "[Level]", and adds a panel for
    // it. Every change reported here is Level.
    stack->addButton()->click();
    ASSERT_EQ(rec(level).Actions.size(), 3);
    EXPECT_EQ(rec(level).Actions[2].WhatToCompare, "[Level]");
    EXPECT_EQ(stack->panelCount(), 3);
    for (TreeNode* changed : host.changes) EXPECT_EQ(changed, level);
}

// The whole way through the window: open a file, rename a value that another device's
// action refers to, save; the file then holds the new name in both places.
TEST(ValueEditorInWindow, ARenameReachesTheSavedFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.kcf"));
    {
        // The source configuration is built over its own host, written to the file, and dropped at
        // the end of this block before the window opens it.
        test::FakeEditorHost source;
        Configuration& config = source.config;
        auto named = [&](TreeNode* node, const QString& name) {
            node->dataAs<TBasicDevice>()->Name = name;
            node->setCaption(name);
            return node;
        };
        TreeNode* channel = config.fCommChannels->firstChild();
        TreeNode* pump = named(addDevice(config, channel), QStringLiteral("Pump"));
        TreeNode* tank = named(addDevice(config, channel), QStringLiteral("Tank"));
        mainTreeAddValue(config, pump->firstChild(), nullptr, QStringLiteral("Level"));
        TreeNode* volume =
            mainTreeAddValue(config, tank->firstChild(), nullptr, QStringLiteral("Volume"));
        TSchedEventAction a;
        a.ActionType = TTaskType::tsSendMessageToGroup;
        a.AlarmText = QStringLiteral("Pump level [Pump.Level]");
        volume->dataAs<TValueRec>()->Actions.append(a);
        saveToFile(config, path);
    }

    // Created before the window so any dialog it opens is caught and listed in unexpected().
    test::ModalDriver modals;
    TfrmMain window{ProgramDefaults{}};
    window.setProgramFolder(dir.path());
    window.show();
    ASSERT_TRUE(window.OpenFromFile(path, true));
    TreeNode* level =
        test::tagNode(window.configuration().root(), "Pump", TNodeType::ntValue, "Level");
    ASSERT_NE(level, nullptr);
    window.selectNode(level);
    auto* panel = qobject_cast<TfrmValue*>(window.dock().currentPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->shownNode(), level);
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("edtName"));
    name->setText(QStringLiteral("Height"));
    name->setModified(true);
    // Emitting editingFinished stands in for leaving the field, the path by which the panel
    // commits the rename.
    Q_EMIT name->editingFinished();  // the user leaves the field
    ASSERT_TRUE(window.SaveToFile(path));
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();

    const auto reopened = openFromFile(path);
    // The renamed value is found by its new name, and Tank's action text now refers to
    // [Pump.Height].
    EXPECT_NE(test::tagNode(reopened->root(), "Pump", TNodeType::ntValue, "Height"), nullptr);
    const TreeNode* volume = test::tagNode(reopened->root(), "Tank", TNodeType::ntValue, "Volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->dataAs<TValueRec>()->Actions[0].AlarmText, "Pump level [Pump.Height]");
}

// Walking through values and commands in the window, each shown by its editor, changes
// nothing: the saved document stays the same.
TEST(ValueEditorInWindow, SelectingTagsOneAfterAnotherChangesNothing)
{
    // Both the values to show and the nodes counted as tags are values and commands.
    const auto isTag = [](const TreeNode& n) {
        return n.is(TNodeType::ntValue) || n.is(TNodeType::ntCommand);
    };
    const test::SampleWalk walk = test::walkSampleInWindow(SampleSize{3, 12, 3, 2}, isTag, isTag);
    ASSERT_TRUE(walk.opened);
    // Every value and command of the sample was shown by its editor, the window saved, and the
    // saved document is unchanged. The walk opened no dialog without a queued answer.
    EXPECT_EQ(walk.shown, 3 * (12 + 3));
    ASSERT_TRUE(walk.saved);
    EXPECT_EQ(walk.after, walk.before);
    EXPECT_TRUE(walk.unexpectedModals.isEmpty()) << walk.unexpectedModals.join('\n').toStdString();
}

}  // namespace
}  // namespace telmara
