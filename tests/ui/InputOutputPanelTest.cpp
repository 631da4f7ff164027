// The input/output editor: what each pin shows, what an edit stores (and what it leaves),
// the alias and its references, the pin's actions, and browsing that stores nothing.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "FakeEditorHost.h"
#include "ModalDriver.h"
#include "model/Configuration.h"
#include "model/GpioRecords.h"
#include "model/PinLayouts.h"
#include "model/QtPrinters.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "ui/editors/actions/ActionStack.h"
#include "ui/editors/gpio/TfrmInputOutput.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

using M = TModemModel;
using Config = TGPIOConfigType;

// Saves the document and strips every DateTime attribute, so two saves made at different moments
// compare equal.
QByteArray documentWithoutTime(Configuration& config)
{
    return QString::fromUtf8(saveSettingsDocument(config, true, false).bytes)
        .remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")))
        .toUtf8();
}

// Builds a send-to-group action whose text can hold pin references such as "[gpio.Tank]".
TSchedEventAction message(const QString& text)
{
    TSchedEventAction action;
    action.ActionType = TTaskType::tsSendMessageToGroup;
    action.AlarmText = text;
    return action;
}

// Gives `config` the pin layout of `model` with the pins at `inputs` and `outputs` in use.
void usePins(Configuration& config, M model, std::initializer_list<std::size_t> inputs,
             std::initializer_list<std::size_t> outputs)
{
    // The model's layout replaces the pins before entries are marked, and the tree nodes are
    // rebuilt last so pinNode can find the pins in use; an entry index past the layout throws from
    // at().
    config.systemSettings()->ModemModel = model;
    config.replaceGpioSettings(buildGpioSettings(model));
    for (std::size_t i : inputs)
        config.gpioSettings()->gpio.at(i).selectedConfig = Config::gpioInput;
    for (std::size_t i : outputs)
        config.gpioSettings()->gpio.at(i).selectedConfig = Config::gpioOutput;
    UpdateMainTreeGPIONodes(*config.fGPIOSettings);
}

// The pin node captioned `name` under "Inputs" or "Outputs".
TreeNode* pinNode(const Configuration& config, const QString& name)
{
    // Walks Inputs, then Outputs, socket by socket, and returns the first pin whose caption
    // matches, or null.
    for (const TreeNode* folder : {config.fGPIOInputs, config.fGPIOOutputs})
        for (const auto& socket : folder->children())
            for (const auto& pin : socket->children())
                if (pin->caption() == name) return pin.get();
    return nullptr;
}

class InputOutputPanel : public ::testing::Test {
protected:
    InputOutputPanel()
    {
        // KA50-ZEL: Input5 and Input7 (entries 1 and 3), Output4 (entry 0).
        usePins(host.config, M::TModem_KA50_ZEL, {1, 3}, {0});
        // A fixed size so that visibility checks see a laid-out panel.
        panel.resize(700, 800);
        panel.show();
    }

    // The node is passed to UpdateDisplayData even when it was not found, after the failure is
    // recorded.
    TreeNode* show(const char* caption)
    {
        TreeNode* node = pinNode(host.config, QString::fromLatin1(caption));
        EXPECT_NE(node, nullptr) << caption;
        panel.UpdateDisplayData(node);
        return node;
    }
    template <typename T>
    T* w(const char* name)
    {
        T* found = panel.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // isVisibleTo(&panel) asks whether the widget would show whenever the panel does, so hidden
    // option rows count as not shown.
    bool shown(const char* name) { return w<QWidget>(name)->isVisibleTo(&panel); }
    // A typed number, committed as leaving the field commits it.
    static void typeInto(Int64SpinBox* spin, qint64 v)
    {
        // One step up from v − 1 lands on v, for example 249 then 250, and it is the step that
        // stores the value.
        spin->setValue(v - 1);
        spin->stepBy(1);
    }
    void typeAlias(const QString& text)
    {
        auto* edit = w<QLineEdit>("edtAlias");
        edit->setText(text);
        // The text is marked modified, as typing marks it, before FinishEnteringName commits it as
        // leaving the field would.
        edit->setModified(true);
        panel.FinishEnteringName();
    }
    // Entries under the fixture's layout: 0 is Output4, 1 is Input5, 3 is Input7.
    TPinConfig& pin(std::size_t entry) { return host.config.gpioSettings()->gpio.at(entry); }

    test::FakeEditorHost host;
    TfrmInputOutput panel{host};
};

TEST_F(InputOutputPanel, AnOutputShowsItsOptionsAndStoresEachEdit)
{
    TreeNode* node = show("Output4");
    // The socket, the pin number and the system name gpio.Output4 all come from the pin's place in
    // the layout.
    EXPECT_EQ(w<QLabel>("lblSocketName")->text(), QStringLiteral("gpio"));
    EXPECT_EQ(w<QLabel>("lblPinNumber")->text(), QStringLiteral("4"));
    EXPECT_EQ(w<QLabel>("lblNameInSystem")->text(), QStringLiteral("gpio.Output4"));
    EXPECT_EQ(w<QLabel>("lblAliasPrefix")->text(), QStringLiteral("gpio."));
    EXPECT_EQ(w<QLabel>("lblActions")->text(),
              QStringLiteral("Assigned actions when the output signal changes:"));
    EXPECT_EQ(w<QPushButton>("btnAddEvent")->text(),
              QStringLiteral("Add an action when the output signal changes"));
    // An output shows its start-state and pulse controls and hides the input-only ones.
    for (const char* name : {"cmbInitialState", "cbImpulseOutput", "edtPulseDelay"})
        EXPECT_TRUE(shown(name)) << name;
    for (const char* name : {"edtInputDelay", "cbPullUp", "edtDecimalPlaces"})
        EXPECT_FALSE(shown(name)) << name;
    EXPECT_TRUE(w<QRadioButton>("rbAfterChange")->isChecked());
    // Without pulses the pulse delay keeps its value, greyed.
    pin(0).Delay = 1500;
    panel.UpdateDisplayData(node);
    EXPECT_FALSE(w<Int64SpinBox>("edtPulseDelay")->isEnabled());
    EXPECT_EQ(w<Int64SpinBox>("edtPulseDelay")->value(), 1500);
    EXPECT_TRUE(host.changes.empty());

    auto* initial = w<QComboBox>("cmbInitialState");
    initial->setCurrentIndex(1);
    // Index 1 stores StartValue 1; together with the checkbox, the delay and the radio button that
    // makes four edits, each reported once for this node.
    Q_EMIT initial->activated(1);
    w<QCheckBox>("cbImpulseOutput")->click();
    EXPECT_TRUE(w<Int64SpinBox>("edtPulseDelay")->isEnabled());
    typeInto(w<Int64SpinBox>("edtPulseDelay"), 250);
    w<QRadioButton>("rbDoNotSave")->click();
    EXPECT_EQ(pin(0).StartValue, 1);
    EXPECT_TRUE(pin(0).ImpulseOutput);
    EXPECT_EQ(pin(0).Delay, 250);
    EXPECT_EQ(pin(0).StoreOption, TStoreOption::soDoNotSave);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>(4, node));
}

TEST_F(InputOutputPanel, AnInputsPullUpIsOfferedOnPinsThreeToSix)
{
    // Input7 shows the pull-up greyed out, while Input5 below has it enabled.
    show("Input7");
    EXPECT_EQ(w<QLabel>("lblActions")->text(),
              QStringLiteral("Assigned actions when the input signal changes:"));
    EXPECT_EQ(w<QPushButton>("btnAddEvent")->text(),
              QStringLiteral("Add action to take when input changes"));
    EXPECT_TRUE(shown("cbPullUp"));
    EXPECT_FALSE(w<QCheckBox>("cbPullUp")->isEnabled());
    EXPECT_TRUE(shown("edtInputDelay"));
    for (const char* name : {"cmbInitialState", "cbImpulseOutput", "edtDecimalPlaces"})
        EXPECT_FALSE(shown(name)) << name;

    TreeNode* node = show("Input5");
    ASSERT_TRUE(w<QCheckBox>("cbPullUp")->isEnabled());
    w<QCheckBox>("cbPullUp")->click();
    typeInto(w<Int64SpinBox>("edtInputDelay"), 40);
    // The pull-up checkbox is stored in Podtyazhka.
    EXPECT_TRUE(pin(1).Podtyazhka);
    EXPECT_EQ(pin(1).Delay, 40);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>(2, node));

    // Edited, saved and opened again, the pin is as the panel left it.
    Configuration reopened;
    // A save and load round trip checks that the edited values reach the document.
    loadSettingsDocument(reopened, saveSettingsDocument(host.config, true, false).bytes, true);
    const TPinConfig& again = reopened.gpioSettings()->gpio.at(1);
    EXPECT_TRUE(again.Podtyazhka);
    EXPECT_EQ(again.Delay, 40);
}

TEST_F(InputOutputPanel, AnaloguePinsOfTheOtherModelsShowTheirOwnControls)
{
    // PX2-ZEL: pin 1 is an analogue input; the controller: an analogue and a digital output.
    usePins(host.config, M::TModem_PX2_ZEL, {0}, {});
    show("Input1");
    EXPECT_TRUE(shown("edtDecimalPlaces"));
    EXPECT_FALSE(shown("edtInputDelay"));
    EXPECT_FALSE(shown("cbPullUp"));

    host.config.systemSettings()->ModemModel = M::TGH_R_ZEL;
    host.config.replaceGpioSettings(buildGpioSettings(M::TGH_R_ZEL));
    // Two extra outputs are appended. The third tuple field goes into Podtyazhka, and the pin with
    // it set shows no pulse controls.
    for (const auto& [index, name, analogue] :
         {std::tuple{26, "OutputBuzzHz", true}, std::tuple{25, "OutputBuzzOn", false}}) {
        TPinConfig out;
        out.selectedConfig = Config::gpioOutput;
        out.canActAsInput = true;
        out.modemPinIx = static_cast<std::uint8_t>(index);
        out.NameAsOutput = QString::fromLatin1(name);
        out.Podtyazhka = analogue;
        host.config.gpioSettings()->gpio.push_back(out);
    }
    // Nodes are rebuilt so the appended pins can be found by caption.
    UpdateMainTreeGPIONodes(*host.config.fGPIOSettings);
    show("OutputBuzzHz");
    EXPECT_FALSE(shown("cbImpulseOutput"));
    EXPECT_FALSE(shown("edtPulseDelay"));
    // These pins take the "onboard." prefix.
    EXPECT_EQ(w<QLabel>("lblNameInSystem")->text(), QStringLiteral("onboard.OutputBuzzHz"));
    show("OutputBuzzOn");
    EXPECT_TRUE(shown("cbImpulseOutput"));
    EXPECT_TRUE(shown("edtPulseDelay"));
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(InputOutputPanel, StoredValuesNoControlShowsSurviveAnUnrelatedEdit)
{
    // The values are ones no control can show: StartValue 7 leaves the combo at index −1, and
    // soInherit and soReserved check neither radio button.
    pin(0).StartValue = 7;
    pin(0).Delay = 0;
    pin(0).StoreOption = TStoreOption::soInherit;
    pin(1).DecimalPlaces = 40;
    pin(1).Delay = 0;
    pin(1).StoreOption = TStoreOption::soReserved;

    show("Output4");
    EXPECT_EQ(w<QComboBox>("cmbInitialState")->currentIndex(), -1);
    EXPECT_FALSE(w<QRadioButton>("rbAfterChange")->isChecked());
    EXPECT_FALSE(w<QRadioButton>("rbDoNotSave")->isChecked());
    // An unrelated edit must leave the unshown values as they are.
    w<QCheckBox>("cbImpulseOutput")->click();
    EXPECT_EQ(pin(0).StartValue, 7);
    EXPECT_EQ(pin(0).Delay, 0);
    EXPECT_EQ(pin(0).StoreOption, TStoreOption::soInherit);

    show("Input5");
    // Only StoreOption changes, to soChanged; Delay 0 and DecimalPlaces 40 stay.
    w<QRadioButton>("rbAfterChange")->click();
    EXPECT_EQ(pin(1).StoreOption, TStoreOption::soChanged);
    EXPECT_EQ(pin(1).Delay, 0);
    EXPECT_EQ(pin(1).DecimalPlaces, 40);
}

TEST_F(InputOutputPanel, AliasRenamesReferencesOnlyBetweenTwoTexts)
{
    TreeNode* task = addTask(host.config);
    // Reads the text of the task's first action, which holds three references.
    const auto text = [task] { return task->dataAs<TTask>()->Actions[0].AlarmText; };
    task->dataAs<TTask>()->Actions.append(message(QStringLiteral("[gpio.] [gpio.Tank] [Tank]")));
    TreeNode* node = show("Input5");

    // A first alias renames nothing: "[gpio.]" names no pin.
    typeAlias(QStringLiteral("  Tank "));
    EXPECT_EQ(pin(1).Alias, QStringLiteral("Tank"));
    EXPECT_EQ(text(), QStringLiteral("[gpio.] [gpio.Tank] [Tank]"));
    EXPECT_EQ(w<QLineEdit>("edtAlias")->text(), QStringLiteral("Tank"));

    // Renaming Tank to Level rewrites only "[gpio.Tank]"; "[Tank]" has no socket prefix and stays.
    typeAlias(QStringLiteral("Level"));
    EXPECT_EQ(pin(1).Alias, QStringLiteral("Level"));
    EXPECT_EQ(text(), QStringLiteral("[gpio.] [gpio.Level] [Tank]"));

    // Cleared and left, the field shows the alias that stays.
    typeAlias(QString());
    EXPECT_EQ(pin(1).Alias, QStringLiteral("Level"));
    EXPECT_EQ(w<QLineEdit>("edtAlias")->text(), QStringLiteral("Level"));
    // Only the two accepted aliases were reported as changes.
    EXPECT_EQ(host.changes, std::vector<TreeNode*>(2, node));

    // Another pin's name is taken: refused with the name check's message.
    test::ModalDriver driver;
    // The driver answers the refusal's message box with OK.
    driver.answerMessageBox(QMessageBox::Ok);
    typeAlias(QStringLiteral("Input7"));
    EXPECT_TRUE(driver.allHandled());
    EXPECT_EQ(pin(1).Alias, QStringLiteral("Level"));
    EXPECT_EQ(w<QLineEdit>("edtAlias")->text(), QStringLiteral("Level"));
    // The refused name adds no change.
    EXPECT_EQ(host.changes.size(), 2U);
}

TEST_F(InputOutputPanel, AddsAnActionForThePin)
{
    TreeNode* node = show("Output4");
    // The button adds one action to the pin and reports one change.
    w<QPushButton>("btnAddEvent")->click();
    ASSERT_EQ(pin(0).Actions.size(), 1);
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{node});
    // Shown again, the action stack holds one panel for the new action.
    panel.UpdateDisplayData(node);
    EXPECT_EQ(w<ActionStack>("actions")->panelCount(), 1);
}

// In the window: every pin node gets this panel, and walking through them stores nothing.
TEST(InputOutputPanelInWindow, SelectingPinsOneAfterAnotherChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pins.xml"));
    {
        Configuration config;
        // Three inputs and two outputs make five pin nodes, the count checked below.
        usePins(config, M::TModem_PX2_ZEL, {0, 1, 2}, {5, 6});
        // Odd values and a reference in an action make sure browsing past them does not rewrite
        // them.
        config.gpioSettings()->gpio[0].DecimalPlaces = 40;
        config.gpioSettings()->gpio[5].StartValue = 9;
        config.gpioSettings()->gpio[5].Actions.append(message(QStringLiteral("[Output6]")));
        saveToFile(config, path);
    }
    test::ModalDriver modals;
    TfrmMain window{ProgramDefaults{}};
    window.show();
    ASSERT_TRUE(window.OpenFromFile(path, true));
    const QByteArray before = documentWithoutTime(window.configuration());
    int shown = 0;
    // Walks every node in tree order and counts only the pins whose panel is the I/O panel showing
    // that node.
    for (TreeNode* n = window.configuration().root().firstChild(); n; n = n->nextInTreeOrder()) {
        if (!n->is(TNodeType::ntInput) && !n->is(TNodeType::ntOutput)) continue;
        window.selectNode(n);
        auto* panel = qobject_cast<TfrmInputOutput*>(window.dock().currentPanel());
        if (panel && panel->shownNode() == n) ++shown;
    }
    EXPECT_EQ(shown, 5);
    // Selecting another node moves off the last pin, so anything it would commit on leaving is
    // included in the comparison.
    window.selectNode(window.configuration().fSystemSettings);
    EXPECT_EQ(documentWithoutTime(window.configuration()), before);
    EXPECT_FALSE(window.isModified());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
}

}  // namespace
}  // namespace telmara
