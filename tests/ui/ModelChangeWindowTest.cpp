// The window's model change: the question, the refusal that leaves the configuration as it
// was, and the change that survives saving and opening again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ModalDriver.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/GpioRecords.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

using M = TModemModel;

// Serialises the configuration and strips every DateTime attribute, so two snapshots taken at
// different moments are equal exactly when the saved content is.
QByteArray documentWithoutTime(Configuration& config)
{
    return QString::fromUtf8(saveSettingsDocument(config, true, false).bytes)
        .remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")))
        .toUtf8();
}

// Showing the window lets message boxes it opens with exec() become the active modal that the
// driver answers. The destructor checks that every queued answer was used and that no unplanned
// modal appeared.
class ModelChangeWindow : public ::testing::Test {
protected:
    ModelChangeWindow() { window.show(); }
    ~ModelChangeWindow() override
    {
        EXPECT_TRUE(driver.allHandled());
        EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
    }

    Configuration& config() { return window.configuration(); }

    // A KA50-ZEL configuration whose pin 4 is the input "Tank", shown in the tree and
    // selected, and a task whose action names `reference`.
    TreeNode* ka50WithInput(const QString& reference)
    {
        {
            // Edits are made while the guard returned by beginStructureChange lives. The braces
            // end it before the node is selected.
            auto change = window.treeModel().beginStructureChange();
            config().systemSettings()->ModemModel = M::TModem_KA50_ZEL;
            config().replaceGpioSettings(buildGpioSettings(M::TModem_KA50_ZEL));
            TPinConfig& tank = config().gpioSettings()->gpio.front();
            tank.selectedConfig = TGPIOConfigType::gpioInput;
            tank.NameAsInput = QStringLiteral("Tank");
            // Rebuilds the GPIO tree nodes from the pin settings so the input "Tank" gets a node
            // under fGPIOInputs.
            UpdateMainTreeGPIONodes(*config().fGPIOSettings);
            TSchedEventAction action;
            action.ActionType = TTaskType::tsSendMessageToGroup;
            action.AlarmText = reference;
            addTask(config())->dataAs<TTask>()->Actions.append(action);
        }
        TreeNode* tank = config().fGPIOInputs->firstChild()->firstChild();
        window.selectNode(tank);
        // Lets pending events from the selection run before the test triggers the model change.
        QApplication::processEvents();
        return tank;
    }

    // Saves through the window itself, so the file reflects what the window holds, then opens it
    // as a fresh configuration.
    std::unique_ptr<Configuration> savedAndOpened()
    {
        const QString file = dir.filePath(QStringLiteral("changed.kcf"));
        EXPECT_TRUE(window.SaveToFile(file));
        return openFromFile(file);
    }

    QTemporaryDir dir;
    TfrmMain window{ProgramDefaults{}};
    test::ModalDriver driver;
};

TEST_F(ModelChangeWindow, AReferencedInputRefusesTheChangeAndNothingMoves)
{
    TreeNode* tank = ka50WithInput(QStringLiteral("Level is [gpio.Tank]"));
    const QByteArray before = documentWithoutTime(config());
    // Answers queued in order: Yes to the reset question, Ok to the refusal that names "Tank", Ok
    // to "The model is not changed".
    driver.answerMessageBox(QMessageBox::Yes);
    driver.answerMessageBox(QMessageBox::Ok);
    driver.answerMessageBox(QMessageBox::Ok);

    EXPECT_FALSE(window.changeModemModel(M::TGH_R_ZEL));
    ASSERT_EQ(driver.texts().size(), 3);
    EXPECT_EQ(driver.texts()[0], QStringLiteral("The current configuration will be partially "
                                                "reset (inputs /outputs (GPIO)). Continue?"));
    EXPECT_TRUE(driver.texts()[1].startsWith(
        QStringLiteral("You can not change output configuration \"Tank\"")))
        << driver.texts()[1].toStdString();
    EXPECT_EQ(driver.texts()[2], QStringLiteral("The model is not changed"));
    // A refusal leaves the saved bytes, the modified flag and the selected node as they were.
    EXPECT_EQ(documentWithoutTime(config()), before);
    EXPECT_FALSE(window.isModified());
    EXPECT_EQ(window.selectedNode(), tank);

    const auto reopened = savedAndOpened();
    EXPECT_EQ(reopened->modemModel(), M::TModem_KA50_ZEL);
    EXPECT_EQ(reopened->gpioSettings()->gpio.front().NameAsInput, QStringLiteral("Tank"));
    EXPECT_EQ(reopened->gpioSettings()->gpio.front().selectedConfig, TGPIOConfigType::gpioInput);
}

TEST_F(ModelChangeWindow, AFreeInputGoesWithTheOldModel)
{
    // The task names "Pump", not "Tank", so nothing refers to the input and the change goes ahead
    // after the single question.
    ka50WithInput(QStringLiteral("[gpio.Pump]"));
    driver.answerMessageBox(QMessageBox::Yes);

    EXPECT_TRUE(window.changeModemModel(M::TGH_R_ZEL));
    EXPECT_EQ(driver.texts().size(), 1);
    EXPECT_TRUE(window.isModified());
    // The pin node in view is gone; the node that holds the model is shown.
    EXPECT_EQ(window.selectedNode(), config().fSystemSettings);
    EXPECT_EQ(config().fGPIOInputs->childCount(), 0);

    const auto reopened = savedAndOpened();
    EXPECT_EQ(reopened->modemModel(), M::TGH_R_ZEL);
    EXPECT_TRUE(reopened->gpioSettings()->gpio.empty());
    // The new model has no pins but 18 sockets, and the task text is kept verbatim.
    EXPECT_EQ(reopened->gpioSettings()->ModemSockets.size(), 18);
    EXPECT_EQ(reopened->fGPIOInputs->childCount(), 0);
    EXPECT_EQ(reopened->fScheduler->firstChild()->dataAs<TTask>()->Actions[0].AlarmText,
              QStringLiteral("[gpio.Pump]"));
}

TEST_F(ModelChangeWindow, PinsTheOldLayoutKeepsAreNamedBeforeTheRefusal)
{
    {
        auto change = window.treeModel().beginStructureChange();
        config().systemSettings()->ModemModel = M::TModem_PX2_ZEL;
        config().replaceGpioSettings(buildGpioSettings(M::TModem_PX2_ZEL));
        // The first PX2 pin becomes an unnamed input. The refusal lists it as "gpi.Input1" after a
        // CRLF.
        config().gpioSettings()->gpio.front().selectedConfig = TGPIOConfigType::gpioInput;
        UpdateMainTreeGPIONodes(*config().fGPIOSettings);
    }
    const QByteArray before = documentWithoutTime(config());
    driver.answerMessageBox(QMessageBox::Yes);
    driver.answerMessageBox(QMessageBox::Ok);
    driver.answerMessageBox(QMessageBox::Ok);

    EXPECT_FALSE(window.changeModemModel(M::TModem_KA50_ZEL));
    EXPECT_EQ(driver.texts(),
              QStringList({"The current configuration will be partially reset (inputs /outputs "
                           "(GPIO)). Continue?",
                           "The inputs/outputs of PX2-ZEL are not released by a model change. Set "
                           "them to \"Do not use\" first:\r\ngpi.Input1",
                           "The model is not changed"}));
    EXPECT_EQ(documentWithoutTime(config()), before);
    EXPECT_FALSE(window.isModified());
}

TEST_F(ModelChangeWindow, ALostPortIsNamedInTheQuestionAndTheOtherPortsMove)
{
    {
        auto change = window.treeModel().beginStructureChange();
        config().systemSettings()->ModemModel = M::TModem_KA50_ZEL;
        config().fCommChannels->firstChild()->dataAs<TCommChannelRec>()->PortId =
            ord(TPortId::piRS485);
        config().appendChannel()->dataAs<TCommChannelRec>()->PortId = ord(TPortId::piRS232);
    }
    // The same model again is no change at all.
    const QByteArray before = documentWithoutTime(config());
    // Asking for the current model returns true without a question and changes nothing.
    EXPECT_TRUE(window.changeModemModel(M::TModem_KA50_ZEL));
    EXPECT_EQ(documentWithoutTime(config()), before);
    EXPECT_FALSE(window.isModified());

    // Declined, nothing moves.
    driver.answerMessageBox(QMessageBox::Cancel);
    driver.answerMessageBox(QMessageBox::Ok);
    EXPECT_FALSE(window.changeModemModel(M::TGH_R_ZEL));
    EXPECT_EQ(documentWithoutTime(config()), before);

    driver.answerMessageBox(QMessageBox::Yes);
    EXPECT_TRUE(window.changeModemModel(M::TGH_R_ZEL));
    const QString question = QStringLiteral(
        "The current configuration will be partially reset "
        "(the port of \"Communication channel RS232\"). "
        "Continue?");
    // The question names only the RS232 channel, whose port the new model lacks. It appears twice
    // because it was asked once per attempt.
    EXPECT_EQ(driver.texts(), QStringList({question, "The model is not changed", question}));
    EXPECT_TRUE(window.isModified());
    const TreeNode* channels = config().fCommChannels;
    ASSERT_EQ(channels->childCount(), 2);
    EXPECT_EQ(channels->child(0)->caption(), QStringLiteral("Communication channel RS485-1"));
    EXPECT_EQ(channels->child(1)->caption(), QStringLiteral("Communication channel ?"));
    // The RS485 channel is renamed with a suffix, and the RS232 channel keeps its place but has no
    // port.
    EXPECT_EQ(channels->child(1)->dataAs<TCommChannelRec>()->PortId, kNoPortId);
}

}  // namespace
}  // namespace telmara
