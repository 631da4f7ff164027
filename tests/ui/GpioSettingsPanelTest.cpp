/*
 * Tests the GPIO settings panel on a fake host. Choosing a pin's kind through combos, radio
 * buttons or the 1-wire spin rebuilds the pin nodes under the Inputs and Outputs folders and
 * reports one change per accepted choice. A choice is refused with a message, leaving the saved
 * bytes and the control's stored state unchanged, when a value elsewhere in the configuration
 * mentions the pin in an action. useModel must run first so the panel shows the model's page, and
 * the helpers find controls by name and act as a user would. A second block drives the main window
 * and compares saves made before and after selecting every node.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeView>

#include "ModalDriver.h"
#include "ModbusTagFixture.h"
#include "model/GpioEditRules.h"
#include "model/GpioRecords.h"
#include "model/PinLayouts.h"
#include "model/QtPrinters.h"
#include "model/SettingsRecords.h"
#include "ui/editors/gpio/TfrmGPIOSettings.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

class GpioSettingsPanel : public test::ModbusTagFixture {
protected:
    void useModel(TModemModel model)
    {
        // The settings are replaced before UpdateDisplayData so the panel builds its page from the
        // new model's pins; these direct edits go through no host call.
        host.config.systemSettings()->ModemModel = model;
        host.config.replaceGpioSettings(buildGpioSettings(model));
        panel.UpdateDisplayData(gpioNode());
    }
    TreeNode* gpioNode() { return host.config.fGPIOSettings; }
    TGPIOSettings& gpio() { return *host.config.gpioSettings(); }

    // The control named `name`; the pages share row names, so the shown page's comes first.
    template <typename T>
    T* w(const QString& name)
    {
        // Each page has its own copy of a row's controls, so all matches are gathered; with none
        // found, the expectation logs the name and value(0) returns null.
        const QList<T*> found = panel.findChildren<T*>(name);
        EXPECT_FALSE(found.isEmpty()) << name.toStdString();
        for (T* each : found)
            if (each->isVisibleTo(&panel)) return each;
        // Hidden controls are still returned, so tests can check their visibility.
        return found.value(0);
    }
    // Picks the item with `text` as the user does.
    void choose(const QString& comboName, const QString& text)
    {
        auto* box = w<QComboBox>(comboName);
        const int index = box->findText(text);
        // ASSERT returns from this helper only; the calling test carries on.
        ASSERT_GE(index, 0) << text.toStdString();
        // setCurrentIndex alone does not emit activated, which Qt sends only for user picks, so
        // the signal is emitted by hand to reach the panel's handler.
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    QString shown(const QString& comboName) { return w<QComboBox>(comboName)->currentText(); }

    // "folder/pin" for every pin node below Inputs or Outputs.
    static QStringList pinNodes(const TreeNode* folder)
    {
        // Two levels: socket folders such as "onboard", then their pins, giving names like
        // "onboard/A1".
        QStringList names;
        for (const auto& socket : folder->children())
            for (const auto& pin : socket->children())
                names << socket->caption() + QLatin1Char('/') + pin->caption();
        return names;
    }
    // A value elsewhere in the configuration whose action mentions `text`.
    void referElsewhere(const QString& text)
    {
        // The Pump device's Level value comes from the fixture; it is looked up once and reused,
        // and each call appends one more send-to-group action.
        if (!level) level = value(valuesFolder(device(QStringLiteral("Pump"))), "Level");
        TSchedEventAction a;
        a.ActionType = TTaskType::tsSendMessageToGroup;
        a.AlarmText = text;
        level->dataAs<TValueRec>()->Actions.append(a);
    }
    static void addOwnAction(TPinConfig& pin, const QString& text)
    {
        TSchedEventAction a;
        a.ActionType = TTaskType::tsSendMessageToGroup;
        a.AlarmText = text;
        pin.Actions.append(a);
    }

    TfrmGPIOSettings panel{host};
    TreeNode* level = nullptr;
};

TEST_F(GpioSettingsPanel, AnOnboardPinBecomesAnInputNodeAndIsKeptWhileReferencedElsewhere)
{
    useModel(TModemModel::TGH_R_ZEL);
    choose("cbOnboard0", "DI");
    EXPECT_EQ(pinNodes(host.config.fGPIOInputs), QStringList{"onboard/A1"});
    // The DI choice is one committed change and one structure change, both reported on the GPIO
    // settings node.
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{gpioNode()});
    EXPECT_EQ(host.structureChanges, std::vector<TreeNode*>{gpioNode()});

    // Its own action refers to itself; a value elsewhere refers to it as well.
    addOwnAction(gpio().gpio.at(0), QStringLiteral("[onboard.A1]"));
    referElsewhere(QStringLiteral("Door [onboard.A1]"));
    // Saved bytes from before the refused change, compared after it.
    const QByteArray before = savedBytes();
    test::ModalDriver modals;
    modals.answerMessageBox(QMessageBox::Ok);
    choose("cbOnboard0", "DO");
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts()[0].startsWith(
        "You can not change output configuration \"A1\", because output is already used in "
        "following nodes:\r\n"))
        << modals.texts()[0].toStdString();
    // The message names the referring value.
    EXPECT_TRUE(modals.texts()[0].contains("Level")) << modals.texts()[0].toStdString();
    // The combo returns to the stored kind.
    EXPECT_EQ(shown("cbOnboard0"), "DI");
    EXPECT_EQ(savedBytes(), before);
    EXPECT_EQ(host.changes.size(), 1u);

    // Without the outside reference the pin's own action does not block it, and stays.
    level->dataAs<TValueRec>()->Actions.removeAt(0);
    // Now only the pin's own action mentions it, so the change to DO goes through and that action
    // is kept.
    choose("cbOnboard0", "DO");
    EXPECT_EQ(shown("cbOnboard0"), "DO");
    EXPECT_EQ(pinNodes(host.config.fGPIOOutputs), QStringList{"onboard/A1"});
    EXPECT_TRUE(pinNodes(host.config.fGPIOInputs).isEmpty());
    EXPECT_EQ(gpio().gpio.at(0).Actions.size(), 1);
    EXPECT_EQ(host.changes.size(), 2u);
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
}

TEST_F(GpioSettingsPanel, Ka50RadioChangesClearActionsAndARefusalShowsTheStoredState)
{
    useModel(TModemModel::TModem_KA50_ZEL);
    EXPECT_TRUE(w<QWidget>("pageKA50")->isVisibleTo(&panel));
    // Buttons are named rb<row>_<choice>; on this page row 0 is pin 4, and choice 3 is input, 2
    // output and 1 not used.
    w<QRadioButton>("rb0_3")->click();  // pin 4 as input
    w<QRadioButton>("rb1_3")->click();  // pin 5 as input
    EXPECT_EQ(pinNodes(host.config.fGPIOInputs), (QStringList{"gpio/Input4", "gpio/Input5"}));
    EXPECT_EQ(w<QLabel>("lblPin0")->text(), "Pin4");
    EXPECT_EQ(w<QLabel>("lblName0")->text(), "Input4");

    addOwnAction(gpio().gpio.at(0), QStringLiteral("[gpio.Input4]"));
    // Moving the pin to output empties its actions, unlike the onboard combo above, which kept
    // them.
    w<QRadioButton>("rb0_2")->click();  // to output
    EXPECT_EQ(gpio().gpio.at(0).selectedConfig, TGPIOConfigType::gpioOutput);
    EXPECT_TRUE(gpio().gpio.at(0).Actions.empty());
    EXPECT_EQ(w<QLabel>("lblName0")->text(), "Output4");
    EXPECT_EQ(pinNodes(host.config.fGPIOOutputs), QStringList{"gpio/Output4"});

    referElsewhere(QStringLiteral("[gpio.Input5]"));
    const QByteArray before = savedBytes();
    const auto changes = host.changes.size();
    test::ModalDriver modals;
    modals.answerMessageBox(QMessageBox::Ok);
    // Input5 is mentioned by the Level value, so this change is refused.
    w<QRadioButton>("rb1_1")->click();  // "Do not use"
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts()[0].contains("\"Input5\""));
    // The row's button shows the stored input again.
    EXPECT_TRUE(w<QRadioButton>("rb1_3")->isChecked());
    EXPECT_EQ(savedBytes(), before);
    EXPECT_EQ(host.changes.size(), changes);
}

// A stored state the row has no button for (an input on an output-only pin) shows no button
// checked and survives a click on another row.
TEST_F(GpioSettingsPanel, Px2RowsKeepAStateTheyHaveNoButtonFor)
{
    useModel(TModemModel::TModem_PX2_ZEL);
    // Written straight into the settings, bypassing the panel, then shown again.
    gpio().gpio.at(5).selectedConfig = TGPIOConfigType::gpioInput;  // pin 6, output only
    panel.UpdateDisplayData(gpioNode());
    // Neither of the row's buttons is checked, and its name label still reads Output6.
    EXPECT_FALSE(w<QRadioButton>("rb5_1")->isChecked());
    EXPECT_FALSE(w<QRadioButton>("rb5_100")->isChecked());
    EXPECT_EQ(w<QLabel>("lblName5")->text(), "Output6");

    w<QRadioButton>("rb6_100")->click();  // pin 7 used: an output
    w<QRadioButton>("rb0_100")->click();  // pin 1 used: an input
    EXPECT_EQ(gpio().gpio.at(6).selectedConfig, TGPIOConfigType::gpioOutput);
    EXPECT_EQ(gpio().gpio.at(0).selectedConfig, TGPIOConfigType::gpioInput);
    // Clicks on other rows leave row 5's stored input as it was, and it adds no node under Inputs.
    EXPECT_EQ(gpio().gpio.at(5).selectedConfig, TGPIOConfigType::gpioInput);
    EXPECT_EQ(pinNodes(host.config.fGPIOOutputs), QStringList{"gpo/Output7"});
    EXPECT_EQ(pinNodes(host.config.fGPIOInputs), QStringList{"gpi/Input1"});
    // One change per click.
    EXPECT_EQ(host.changes.size(), 2u);
}

TEST_F(GpioSettingsPanel, OneWireSensorsFollowTheSpinAndTheSpinShowsOnlyForOneWire)
{
    useModel(TModemModel::TGH_R_ZEL);
    // The spin stays hidden while the socket holds any other kind.
    auto* sensors = w<QSpinBox>("seSensors_w1");
    EXPECT_FALSE(sensors->isVisibleTo(&panel));
    choose("cbWire_w1", "1-wire");
    EXPECT_TRUE(sensors->isVisibleTo(&panel));
    sensors->setValue(3);
    EXPECT_EQ(pinNodes(host.config.fGPIOInputs), (QStringList{"w1/Temp1", "w1/Temp2", "w1/Temp3"}));
    sensors->setValue(2);
    EXPECT_EQ(pinNodes(host.config.fGPIOInputs), (QStringList{"w1/Temp1", "w1/Temp2"}));
    // Three changes: the 1-wire choice and each spin value; going from 3 to 2 drops Temp3.
    EXPECT_EQ(host.changes.size(), 3u);

    choose("cbWire_w1", "DO");
    EXPECT_FALSE(sensors->isVisibleTo(&panel));
    EXPECT_EQ(pinNodes(host.config.fGPIOOutputs), QStringList{"w1/DO"});
}

TEST_F(GpioSettingsPanel, ControllerChoicesSurviveSavingAndReopening)
{
    // Group id 2 is added and the list refilled before the page is shown, so "Operators" is among
    // the ask-group items.
    host.config.recipients().AppendAbonentGroup(2, QStringLiteral("Operators"), {});
    panel.FillAbonentGroupsList();
    useModel(TModemModel::TGH_R_ZEL);
    choose("cbOnboard1", "AI");
    choose("cbOnboard22", "DO");
    choose("cbGps", "Use");
    choose("cbModule_ext3", "WBIO-DO-R10A-8");
    choose("cbModule_mod1", "WBE2-DI-DR-3");
    choose("edtAskGroup", "Operators");
    // The ask-group combo stores the group's id, not its text.
    EXPECT_EQ(gpio().askGroup, 2);

    // The fixture's reopened configuration must show the same choices as the one being edited.
    const auto config = reopened();
    const TGPIOSettings& saved = *config->gpioSettings();
    EXPECT_EQ(saved.askGroup, 2);
    const ControllerDisplay now = controllerDisplay(gpio());
    const ControllerDisplay back = controllerDisplay(saved);
    // Onboard pins are compared as a whole, and slots module by module.
    EXPECT_EQ(back.onboard, now.onboard);
    EXPECT_EQ(back.gps, true);
    ASSERT_EQ(back.slots.size(), now.slots.size());
    for (std::size_t i = 0; i < back.slots.size(); ++i)
        EXPECT_EQ(back.slots[i].second.moduleId, now.slots[i].second.moduleId) << i;
    EXPECT_EQ(back.slots[4].second.moduleId, 63);         // ext3
    EXPECT_EQ(pinNodes(config->fGPIOOutputs).size(), 9);  // Output5V and eight relays
}

// Showing the page for each model, with a group that is gone, stores nothing.
TEST_F(GpioSettingsPanel, ShowingThePageNeverChangesTheConfiguration)
{
    struct Case {
        TModemModel model;
        const char* page;
        bool asks;
    };
    const Case cases[] = {
        {TModemModel::TModem_KA50_ZEL, "pageKA50", true},
        {TModemModel::TModem_PX2_ZEL, "pagePX2", true},
        {TModemModel::TGH_R_ZEL, "pageController", true},
        {TModemModel::TModem_PX1_ZEL, "pageNoPins", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        useModel(c.model);
        // Group 9 does not exist; showing the page must neither store a replacement nor select it.
        gpio().askGroup = 9;
        if (c.model == TModemModel::TGH_R_ZEL) setOnboardPin(host.config, 0, GpioKind::DI);
        panel.UpdateDisplayData(gpioNode());
        panel.FillAbonentGroupsList();
        EXPECT_TRUE(w<QWidget>(c.page)->isVisibleTo(&panel));
        EXPECT_EQ(w<QWidget>("askRow")->isVisibleTo(&panel), c.asks);
        // With the stored group missing, the combo shows the item whose data is 0.
        EXPECT_EQ(w<QComboBox>("edtAskGroup")->currentData().toInt(), 0);
        EXPECT_EQ(gpio().askGroup, 9);  // the group shown is not stored

        const QByteArray before = savedBytes();
        // Showing nothing and then the node again must leave the saved bytes unchanged.
        panel.UpdateDisplayData(nullptr);
        panel.UpdateDisplayData(gpioNode());
        EXPECT_EQ(savedBytes(), before);
    }
    // No case reported a change, even though useModel replaced the settings directly.
    EXPECT_TRUE(host.changes.empty());
    EXPECT_TRUE(host.structureChanges.empty());
}

}  // namespace
}  // namespace telmara

namespace telmara {
namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    // DateTime attributes are removed before comparing, so only the rest of the file must match
    // byte for byte.
    text.remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")));
    return text.toUtf8();
}

void visitAll(TfrmMain& window, const TreeNode& node)
{
    // Depth first; events are processed after each selection so that node's editor is shown before
    // moving on.
    for (const auto& child : node.children()) {
        window.selectNode(child.get());
        QApplication::processEvents();
        visitAll(window, *child);
    }
}

// In the window: the panel's change rebuilds the tree's pin nodes while the panel shows the
// settings node, and walking over every node afterwards stores nothing.
TEST(GpioSettingsInWindow, APinChangeRebuildsTheTreeAndSelectingNodesStoresNothing)
{
    QTemporaryDir dir;
    test::ModalDriver modals;
    TfrmMain window{ProgramDefaults{}};
    window.setProgramFolder(dir.path());
    window.show();
    Configuration& config = window.configuration();
    {
        // The guard from beginStructureChange brackets the direct model edit and ends at the
        // closing brace, before the node is selected.
        auto change = window.treeModel().beginStructureChange();
        config.systemSettings()->ModemModel = TModemModel::TGH_R_ZEL;
        config.replaceGpioSettings(buildGpioSettings(TModemModel::TGH_R_ZEL));
    }
    window.selectNode(config.fGPIOSettings);
    QApplication::processEvents();
    auto* panel = window.findChild<TfrmGPIOSettings*>();
    ASSERT_NE(panel, nullptr);
    auto* a1 = panel->findChild<QComboBox*>(QStringLiteral("cbOnboard0"));
    auto* gps = panel->findChild<QComboBox*>(QStringLiteral("cbGps"));
    // The same user-pick emulation as the fixture's choose(): setCurrentIndex, then activated.
    a1->setCurrentIndex(a1->findText(QStringLiteral("DI")));
    Q_EMIT a1->activated(a1->currentIndex());
    gps->setCurrentIndex(1);
    Q_EMIT gps->activated(1);
    EXPECT_TRUE(window.isModified());
    EXPECT_EQ(window.selectedNode(), config.fGPIOSettings);
    EXPECT_EQ(a1->currentText(), QStringLiteral("DI"));
    // Two input nodes after the two choices, while the selection stayed on the settings node.
    ASSERT_EQ(config.fGPIOInputs->childCount(), 2);
    // Expanding and repainting makes the view draw the rebuilt pin nodes.
    window.treeView().expandAll();
    window.treeView().viewport()->repaint();

    const QString first = QDir(dir.path()).filePath(QStringLiteral("first.xml"));
    const QString second = QDir(dir.path()).filePath(QStringLiteral("second.xml"));
    // The first save clears the modified flag; the walk that follows must leave the content and
    // the flag as they were.
    ASSERT_TRUE(window.SaveToFile(first));
    visitAll(window, config.root());
    window.selectNode(config.fGPIOSettings);
    QApplication::processEvents();
    ASSERT_TRUE(window.SaveToFile(second));
    // Equal files mean that showing each node's editor stored nothing.
    EXPECT_EQ(fileBytes(first), fileBytes(second));
    EXPECT_FALSE(window.isModified());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
}

}  // namespace
}  // namespace telmara
