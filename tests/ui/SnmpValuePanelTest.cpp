/*
 * Tests the SNMP value editor TfrmSnmpValue against the fixture's host. Each test drives the
 * panel's widgets by object name, the way a user would, and checks the TSNMPValue record behind
 * the tree node, the host's change and caption notices, and the document after saving and
 * reopening. The fixture builds one panel, sizes it and shows it. Its helpers find children, click
 * the value-type radio buttons, pick combo items together with the signal a user pick sends, and
 * set spin values. Every test first calls UpdateDisplayData with a node, because edits are stored
 * into the record of the node being shown.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>

#include "ModalDriver.h"
#include "SnmpPanelFixture.h"
#include "model/QtPrinters.h"
#include "model/ValueTypes.h"
#include "ui/editors/shared/ExactDoubleSpinBox.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/snmp/TfrmSnmpValue.h"

namespace telmara {
namespace {

namespace vt = valuetype;

class SnmpValuePanel : public test::SnmpPanelFixture {
protected:
    SnmpValuePanel()
    {
        // The panel must be shown: isVisible on a child stays false while its top-level widget is
        // hidden, so the visibility checks below would not mean anything.
        panel.resize(760, 900);
        panel.show();
    }
    // Dereferences the node's data without a check, so use it only on nodes that hold a
    // TSNMPValue.
    static TSNMPValue& rec(TreeNode* node) { return *node->dataAs<TSNMPValue>(); }
    template <typename T>
    T* w(const char* name)
    {
        // The failed expectation names the missing widget and lets the test go on, instead of
        // stopping it there.
        T* found = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QRadioButton* type(const char* caption)
    {
        // Radio buttons are named "type" plus their caption, so "Integer" finds "typeInteger".
        return w<QRadioButton>((std::string("type") + caption).c_str());
    }
    void choose(const char* combo, int index)
    {
        // setCurrentIndex alone does not send activated. The next line sends it because a user's
        // pick sends it, and the panel stores on that signal.
        w<QComboBox>(combo)->setCurrentIndex(index);
        Q_EMIT w<QComboBox>(combo)->activated(index);
    }
    // A user's typed number, committed as leaving the field commits it.
    void typeInto(const char* spin, qint64 v)
    {
        // Sets one below the target and steps up once, so the value arrives through a step. For v
        // = 2 the box is set to 1 and then stepped to 2.
        w<Int64SpinBox>(spin)->setValue(v - 1);
        w<Int64SpinBox>(spin)->stepBy(1);
    }
    void edit(const char* spin, double v)
    {
        // Calls setValue through the QDoubleSpinBox base, so the base class's setValue runs rather
        // than any that ExactDoubleSpinBox declares itself.
        static_cast<QDoubleSpinBox*>(w<ExactDoubleSpinBox>(spin))->setValue(v);
    }

    // Built from the fixture's host, which the base class constructs before this member.
    TfrmSnmpValue panel{host};
};

TEST_F(SnmpValuePanel, EditsAreStoredAndSurviveSaveAndReopen)
{
    panel.UpdateDisplayData(uptime);
    typeText(panel, "edtOid", QStringLiteral("1.3.6.1.2.1.1.3.0"));
    // Values sort by OID: the edit re-sorts the value's siblings.
    EXPECT_EQ(host.changedCaptions, std::vector<TreeNode*>{uptime});
    // The read-mode combo is picked first and checked again at the end, after all the other edits.
    choose("edtRead", kReadingFromTraps);
    type("Integer")->click();
    w<QCheckBox>("edtUseScale")->click();
    // Index 1 of the scale action stores toScaleMultiply, as the option set checked after
    // reopening shows.
    choose("edtScaleAct", 1);
    edit("edtScaleTo", 0.0001);
    edit("edtScaleOffset", -40.5);
    typeInto("edtDecimalPlaces", 2);
    w<QCheckBox>("edtIgnoreChanges")->click();
    edit("edtChangeToIngore", 0.25);
    choose("cmbWhen", 1);
    EXPECT_EQ(w<QComboBox>("edtRead")->currentIndex(), kReadingFromTraps) << "shown again";

    // From here on the checks read the value found again in the reopened configuration, not the
    // live record the panel edited.
    const auto config = reopened();
    const TSNMPValue& v = *test::tagNode(config->root(), "Router", TNodeType::ntValue, "Uptime")
                               ->dataAs<TSNMPValue>();
    EXPECT_EQ(v.Oid, "1.3.6.1.2.1.1.3.0");
    EXPECT_EQ(v.Reading, kReadingFromTraps);
    EXPECT_EQ(v.ValueType, vt::Integer);
    // The set must be exactly these three options, so a stray extra flag fails the test.
    EXPECT_EQ(v.Options, TTagOptions({TTagOption::toUseScaling, TTagOption::toScaleMultiply,
                                      TTagOption::toUseIgnoreInterval}));
    // Exact floating-point equality: the values must come back from the document unchanged.
    EXPECT_EQ(v.ScaleCoef, 0.0001);
    EXPECT_EQ(v.ScaleOffset, -40.5);
    EXPECT_EQ(v.DecimalPlaces, 2);
    EXPECT_EQ(v.IgnoreChange, 0.25f);
    EXPECT_TRUE(v.Options2.contains(TTagOption2::toDoActionsAlways));
}

TEST_F(SnmpValuePanel, StringHidesTheNumberControlsAndUseBitChoosesBoolean)
{
    // These are stored before the node is shown, to prove that hiding and showing the number
    // controls does not reset them.
    rec(uptime).BitNum = 12;
    rec(uptime).DecimalPlaces = 3;
    panel.UpdateDisplayData(uptime);
    const char* numberControls[] = {"edtUseBit",        "edtBitNum",        "edtUseScale",
                                    "edtScaleTo",       "edtScaleOffset",   "edtDecimalPlaces",
                                    "edtIgnoreChanges", "edtChangeToIngore"};
    type("String")->click();
    EXPECT_EQ(rec(uptime).ValueType, vt::String);
    // Choosing String hides all eight number controls.
    for (const char* name : numberControls) EXPECT_FALSE(w<QWidget>(name)->isVisible()) << name;

    type("Integer")->click();
    for (const char* name : numberControls) EXPECT_TRUE(w<QWidget>(name)->isVisible()) << name;
    // After switching back to Integer, the controls show the stored 12 and 3 again.
    EXPECT_EQ(w<Int64SpinBox>("edtBitNum")->value(), 12);
    EXPECT_EQ(w<Int64SpinBox>("edtDecimalPlaces")->value(), 3);

    type("Single")->click();
    // Ticking use-bit while Single is chosen switches the type to Boolean, but it does not lock
    // the other type buttons.
    w<QCheckBox>("edtUseBit")->click();
    EXPECT_TRUE(type("Boolean")->isChecked());
    EXPECT_EQ(rec(uptime).ValueType, vt::Boolean);
    EXPECT_TRUE(rec(uptime).Options.contains(TTagOption::toUseBit));
    EXPECT_TRUE(type("Double")->isEnabled()) << "the other types stay available";
    EXPECT_FALSE(w<QComboBox>("edtScaleAct")->isEnabled()) << "scaling is off";
}

TEST_F(SnmpValuePanel, SelectingNodesChangesNothingAndKeepsWhatTheControlsCannotShow)
{
    // Each field gets a value its control cannot show: reading 77, type code 99, bit 200, 30
    // decimals, and scale and ignore values with more digits than the spins display.
    TSNMPValue& v = rec(temp);
    v.Reading = 77;
    v.ValueType = 99;
    v.BitNum = 200;
    v.DecimalPlaces = 30;
    v.ScaleCoef = 1234567.123456789;
    v.ScaleOffset = -0.123456789;
    v.IgnoreChange = 0.123456f;
    // Kept as a copy so that, after a real edit, every field except the edited one can be checked
    // against it.
    const TSNMPValue stored = v;
    // The saved bytes taken before any panel shows the node. Switching nodes below must leave them
    // identical.
    const QByteArray before = savedBytes();

    panel.UpdateDisplayData(uptime);
    panel.UpdateDisplayData(temp);
    EXPECT_TRUE(type("Double")->isChecked()) << "a code without a button shows as Double";
    // A reading code the combo lacks shows as no selection (-1) rather than being forced onto an
    // item.
    EXPECT_EQ(w<QComboBox>("edtRead")->currentIndex(), -1);
    panel.UpdateDisplayData(uptime);
    // Refilling the group list while a node is shown must not store anything either.
    panel.FillAbonentGroupsList();
    panel.UpdateDisplayData(temp);
    panel.UpdateDisplayData(nullptr);
    // No change notices and byte-identical saved output: showing and clearing the panel is not an
    // edit.
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(savedBytes().toStdString(), before.toStdString());

    panel.UpdateDisplayData(temp);
    // One real edit reports a change for temp only. The checks after it show that the other odd
    // values were not replaced by what the controls display.
    choose("cmbWhen", 1);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{temp});
    EXPECT_TRUE(v.Options2.contains(TTagOption2::toDoActionsAlways));
    EXPECT_EQ(v.Reading, stored.Reading);
    EXPECT_EQ(v.ValueType, stored.ValueType);
    EXPECT_EQ(v.BitNum, stored.BitNum);
    EXPECT_EQ(v.DecimalPlaces, stored.DecimalPlaces);
    EXPECT_EQ(v.ScaleCoef, stored.ScaleCoef);
    EXPECT_EQ(v.ScaleOffset, stored.ScaleOffset);
    EXPECT_EQ(v.IgnoreChange, stored.IgnoreChange);
}

TEST_F(SnmpValuePanel, RenameRewritesReferencesButNeverFromOrToEmptyText)
{
    // Only the full "[Router.Uptime]" reference should change. "[Router.]" and "[]" are kept as
    // they are.
    QString& text = referenceText(QStringLiteral("[Router.Uptime] [Router.] []"));
    TSchedEventAction own;
    own.ActionType = TTaskType::tsSendMessageToGroup;
    // Inside the value's own action, the bare "[Uptime]" form is rewritten too, as the check after
    // the rename shows.
    own.AlarmText = QStringLiteral("[Uptime] [Router.Uptime]");
    rec(uptime).Actions.append(own);

    panel.UpdateDisplayData(uptime);
    typeName(panel, "edtName", QStringLiteral("Up"));
    EXPECT_EQ(rec(uptime).Name, "Up");
    EXPECT_EQ(uptime->caption(), "Up");
    EXPECT_EQ(text, "[Router.Up] [Router.] []");
    EXPECT_EQ(rec(uptime).Actions[0].AlarmText, "[Up] [Router.Up]");

    // An alias given for the first time and cleared again rewrites nothing.
    typeName(panel, "edtAlias", QStringLiteral("u"));
    EXPECT_EQ(rec(uptime).Alias, "u");
    typeName(panel, "edtAlias", QString());
    EXPECT_EQ(rec(uptime).Alias, "");
    EXPECT_EQ(text, "[Router.Up] [Router.] []");

    // An empty name brings up exactly one message box. The driver answers Ok, and both the name
    // and the references stay as they were.
    test::ModalDriver driver;
    driver.answerMessageBox(QMessageBox::Ok);
    typeName(panel, "edtName", QString());
    EXPECT_EQ(driver.texts().size(), 1);
    EXPECT_EQ(rec(uptime).Name, "Up");
    EXPECT_EQ(text, "[Router.Up] [Router.] []");
}

TEST_F(SnmpValuePanel, ActionsAreAddedToTheValueAndTheDoNotSaveBoxFollowsItsGroup)
{
    panel.UpdateDisplayData(uptime);
    // Uptime's parent group does not save values, so the do-not-save box has nothing to override
    // and is disabled.
    EXPECT_FALSE(w<QCheckBox>("edtDoNotSaveValue")->isEnabled()) << "the folder saves nothing";
    w<QPushButton>("btnAddEvent")->click();
    ASSERT_EQ(rec(uptime).Actions.size(), 1);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{uptime});

    // A new group set to save changed values enables the box for a value placed inside it.
    TreeNode* saving = mainTreeAddValGroup(host.config, valuesFolder(router), nullptr, "Saving");
    saving->dataAs<TValuesGroupRec>()->StoreOption = TStoreOption::soChanged;
    TreeNode* inSaving = mainTreeAddValue(host.config, saving, nullptr, QStringLiteral("Fan"));
    panel.UpdateDisplayData(inSaving);
    EXPECT_TRUE(w<QCheckBox>("edtDoNotSaveValue")->isEnabled());
    w<QCheckBox>("edtDoNotSaveValue")->click();
    EXPECT_TRUE(rec(inSaving).Options.contains(TTagOption::toDoNotSaveToDB));
}

}  // namespace
}  // namespace telmara
