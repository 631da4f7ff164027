/*
 * Widget tests for the variable group panel and the variables root panel, covering store-option
 * radio buttons, the ask-group combo box and group renaming. The fixture adds the recipient group
 * "Operators" with id 2 and a group "Plant" under the variables root. It fills the root panel's
 * group list once, before any test reads the combo. Each test shows a node with UpdateDisplayData,
 * edits controls, and checks the record, host.changes, and sometimes the reopened configuration.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "ModalDriver.h"
#include "ModbusTagFixture.h"
#include "model/QtPrinters.h"
#include "ui/editors/variables/TfrmVariablesGroup.h"
#include "ui/editors/variables/TfrmVariablesMain.h"

namespace telmara {
namespace {

class VariableGroupPanels : public test::ModbusTagFixture {
protected:
    VariableGroupPanels()
    {
        // Id 2 is the value the combo must store when "Operators" is chosen.
        host.config.recipients().AppendAbonentGroup(2, QStringLiteral("Operators"), {});
        plant = mainTreeAddVarGroup(host.config, host.config.fVariables);
        group().Name = QStringLiteral("Plant");
        plant->setCaption(QStringLiteral("Plant"));
        rootPanel.FillAbonentGroupsList();
    }

    TVariableGroup& group() { return *plant->dataAs<TVariableGroup>(); }
    TVariablesCommon& common() { return *host.config.fVariables->dataAs<TVariablesCommon>(); }
    // Static and given the panel, because two panels share the fixture.
    template <typename T>
    static T* w(QWidget& panel, const char* name)
    {
        T* found = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Same commit path as a typed name: text, modified flag, then FinishEnteringName.
    void renameGroup(const QString& text)
    {
        auto* edit = w<QLineEdit>(groupPanel, "edtName");
        edit->setText(text);
        edit->setModified(true);
        groupPanel.FinishEnteringName();
    }

    TreeNode* plant;
    TfrmVariablesGroup groupPanel{host};
    TfrmVariablesMain rootPanel{host};
};

// A fresh group shows Inherit. Each option click stores that option and reports the group once;
// the last choice is what the reopened file holds.
TEST_F(VariableGroupPanels, TheGroupsOptionButtonsStoreTheirOption)
{
    groupPanel.UpdateDisplayData(plant);
    EXPECT_EQ(w<QLineEdit>(groupPanel, "edtName")->text(), "Plant");
    EXPECT_TRUE(w<QRadioButton>(groupPanel, "rbInherit")->isChecked());
    EXPECT_TRUE(host.changes.empty());

    w<QRadioButton>(groupPanel, "rbDoNotSave")->click();
    EXPECT_EQ(group().StoreOption, TStoreOption::soDoNotSave);
    w<QRadioButton>(groupPanel, "rbAfterChange")->click();
    EXPECT_EQ(group().StoreOption, TStoreOption::soChanged);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>({plant, plant}));

    const auto config = reopened();
    const TreeNode* node = test::findNode(config->root(), [](const TreeNode& n) {
        return n.is(TNodeType::ntVariablesGroup) && n.caption() == "Plant";
    });
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->dataAs<TVariableGroup>()->StoreOption, TStoreOption::soChanged);
}

// An option without a button shows none checked, and a later edit elsewhere in the panel
// cannot replace it with the previous node's choice.
TEST_F(VariableGroupPanels, AnOptionWithoutAButtonShowsNoneAndIsKept)
{
    TreeNode* odd = mainTreeAddVarGroup(host.config, host.config.fVariables);
    odd->dataAs<TVariableGroup>()->StoreOption = TStoreOption::soReserved;
    common().StoreOption = TStoreOption::soReserved;
    // Plant is shown first with a checked option, so a check left over from it would show up on
    // the odd group.
    group().StoreOption = TStoreOption::soDoNotSave;
    groupPanel.UpdateDisplayData(plant);
    groupPanel.UpdateDisplayData(odd);
    for (const char* name : {"rbInherit", "rbAfterChange", "rbDoNotSave"})
        EXPECT_FALSE(w<QRadioButton>(groupPanel, name)->isChecked()) << name;

    rootPanel.UpdateDisplayData(host.config.fVariables);
    for (const char* name : {"rbAfterChange", "rbDoNotSave"})
        EXPECT_FALSE(w<QRadioButton>(rootPanel, name)->isChecked()) << name;
    auto* groups = w<QComboBox>(rootPanel, "edtAskGroup");
    groups->setCurrentIndex(groups->findText("Operators"));
    // Changing the ask group must leave the root's soReserved option untouched.
    Q_EMIT groups->activated(groups->currentIndex());
    EXPECT_EQ(common().AskGroup, 2);
    EXPECT_EQ(common().StoreOption, TStoreOption::soReserved);
}

TEST_F(VariableGroupPanels, AGroupNameTakenByAVariableIsRefusedElsewhereItIsStored)
{
    // "Tmp" sits in the variables root, beside the group, so it blocks the name. "Spare" is in
    // Pump's values folder and does not.
    TreeNode* tmp = mainTreeAddVariable(host.config, host.config.fVariables);
    tmp->dataAs<TVariableRec>()->Name = QStringLiteral("Tmp");
    tmp->setCaption(QStringLiteral("Tmp"));
    TreeNode* pump = device(QStringLiteral("Pump"));
    TreeNode* inPump = mainTreeAddVariable(host.config, valuesFolder(pump));
    inPump->dataAs<TVariableRec>()->Name = QStringLiteral("Spare");
    inPump->setCaption(QStringLiteral("Spare"));

    test::ModalDriver modals;
    modals.answerMessageBox(QMessageBox::Ok);
    groupPanel.UpdateDisplayData(plant);
    renameGroup(QStringLiteral("Tmp"));
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts()[0].contains(QStringLiteral("Tmp")));
    EXPECT_EQ(group().Name, "Plant");
    EXPECT_EQ(w<QLineEdit>(groupPanel, "edtName")->text(), "Plant");
    EXPECT_TRUE(host.changes.empty());

    // The surrounding spaces are dropped before the name is stored.
    renameGroup(QStringLiteral(" Spare "));  // a variable of another device does not block it
    EXPECT_EQ(group().Name, "Spare");
    EXPECT_EQ(plant->caption(), "Spare");
    EXPECT_EQ(host.changes, std::vector<TreeNode*>({plant}));
}

TEST_F(VariableGroupPanels, TheRootShowsAGoneGroupAsTheEmptyOneAndStoresItsChoices)
{
    // With no such group, the combo shows its entry with data 0, and the stored 9 is left alone.
    common().AskGroup = 9;  // a group that no longer exists
    rootPanel.UpdateDisplayData(host.config.fVariables);
    auto* groups = w<QComboBox>(rootPanel, "edtAskGroup");
    EXPECT_EQ(groups->currentData().toInt(), 0);
    EXPECT_TRUE(w<QRadioButton>(rootPanel, "rbAfterChange")->isChecked());
    EXPECT_EQ(common().AskGroup, 9);  // showing is not storing
    EXPECT_TRUE(host.changes.empty());

    w<QRadioButton>(rootPanel, "rbDoNotSave")->click();
    EXPECT_EQ(common().StoreOption, TStoreOption::soDoNotSave);
    // Choosing an option also stores the shown group, so the 9 becomes 0.
    EXPECT_EQ(common().AskGroup, 0);  // the shown group is stored with it
    groups->setCurrentIndex(groups->findText("Operators"));
    Q_EMIT groups->activated(groups->currentIndex());
    EXPECT_EQ(host.changes.size(), 2u);

    const auto config = reopened();
    const auto* saved = config->fVariables->dataAs<TVariablesCommon>();
    EXPECT_EQ(saved->AskGroup, 2);
    EXPECT_EQ(saved->StoreOption, TStoreOption::soDoNotSave);
}

}  // namespace
}  // namespace telmara
