// The window's modem commands against the simulated modem: the port watch and connect, the
// model question, reading and writing the configuration, time scaled down.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <QThread>
#include <algorithm>

#include "../support/SimulatedModem.h"
#include "ModalDriver.h"
#include "UnsavedChangesSupport.h"
#include "model/Configuration.h"
#include "model/GpioRecords.h"
#include "model/ModelChange.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "ui/editors/EditorPanel.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/link/TfrmConnectionProgress.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/MainToolStrips.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

QString labelStartingWith(QWidget* dialog, const QString& start)
{
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text().startsWith(start)) return label->text();
    return {};
}

// The settings document of `config` without the time it was written at.
QByteArray documentWithoutTime(Configuration& config)
{
    return QString::fromUtf8(saveSettingsDocument(config, true, false).bytes)
        .remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")))
        .toUtf8();
}

void clickButton(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisible()) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

class MainWindowModem : public testing::Test {
protected:
    MainWindowModem()
    {
        window.setModemSetup(systemModemSetup(modem.portsFile(), {}, ProgramDefaults{}),
                             SimulatedModem::timing());
        window.show();
    }
    // A test that stopped early may leave a task waiting for a password: cancel it, so the
    // window is never destroyed under a running worker.
    ~MainWindowModem() override { EXPECT_TRUE(waitIdle(cancelPrompts())); }

    // Spins the event loop until the window's modem task has ended; `whileRunning` runs on
    // each turn (to answer the progress dialog).
    bool waitIdle(const std::function<void()>& whileRunning = {})
    {
        const QDeadlineTimer deadline(60000);
        while (window.modemTaskRunning()) {
            if (deadline.hasExpired()) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (whileRunning) whileRunning();
            QThread::msleep(2);
        }
        QApplication::processEvents();
        return true;
    }

    void portCheck()
    {
        window.timerComportsChangedTimer();
        ASSERT_TRUE(waitIdle());
    }

    // A write restarts the modem, whose ports return a moment later: a read right after it
    // would race the restart. Starting the simulator afresh on the same store lets the test
    // go on only once the window has met the modem again.
    void reconnectAfterWrite()
    {
        modem.stop();
        portCheck();
        ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.23")}));
        portCheck();
        ASSERT_TRUE(window.ModemAvailable);
    }

    bool enabled(CommandId id) const { return window.strips().action(id)->isEnabled(); }

    std::function<void()> cancelPrompts()
    {
        return [this] {
            for (auto* dialog : window.findChildren<TfrmConnectionProgress*>()) {
                auto* button = dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"));
                if (button && button->isVisible() && button->isEnabled()) button->click();
            }
        };
    }

    // Types `password` into the progress dialog's prompt once it shows.
    std::function<void()> typePassword(const QString& password)
    {
        return [this, password] {
            for (auto* dialog : window.findChildren<TfrmConnectionProgress*>()) {
                auto* box = dialog->findChild<QLineEdit*>();
                if (!box || !box->isVisible()) continue;
                box->setText(password);
                clickButton(dialog, QStringLiteral("OK"));
            }
        };
    }

    SimulatedModem modem;
    TfrmMain window{ProgramDefaults{}};
    test::ModalDriver driver;
};

TEST_F(MainWindowModem, ConnectShowsTheModemAndItsLossClearsIt)
{
    ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.23"),
                             QStringLiteral("--imei"), QStringLiteral("350000000000042")}));
    portCheck();
    EXPECT_EQ(window.statusText(1),
              QStringLiteral("Connected to:KA50-ZEL, Firmware version:1.1.23, "
                             "IMEI: 350000000000042"));
    EXPECT_TRUE(window.ModemAvailable);
    EXPECT_TRUE(enabled(CommandId::ReadFromModem));
    EXPECT_TRUE(enabled(CommandId::WriteToModem));
    EXPECT_FALSE(enabled(CommandId::Info));  // no local proxy holds the web port

    // Nothing changed: no task.
    window.timerComportsChangedTimer();
    EXPECT_FALSE(window.modemTaskRunning());

    modem.stop();
    portCheck();
    EXPECT_EQ(window.statusText(1), QString());
    EXPECT_FALSE(window.ModemAvailable);
    EXPECT_FALSE(enabled(CommandId::ReadFromModem));
    EXPECT_TRUE(window.isEnabled());
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

TEST_F(MainWindowModem, YesToTheModelQuestionChangesTheModelAsTheModelChangeDoes)
{
    // A KA50-ZEL configuration with a named input, opened from a file so that a twin of it
    // can take the same change directly.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ka50.kcf"));
    {
        Configuration ka50;
        ka50.systemSettings()->ModemModel = TModemModel::TModem_KA50_ZEL;
        ka50.replaceGpioSettings(buildGpioSettings(TModemModel::TModem_KA50_ZEL));
        TPinConfig& input = ka50.gpioSettings()->gpio.front();
        input.selectedConfig = TGPIOConfigType::gpioInput;
        input.NameAsInput = QStringLiteral("Tank");
        UpdateMainTreeGPIONodes(*ka50.fGPIOSettings);
        saveToFile(ka50, file);
    }
    ASSERT_TRUE(window.OpenFromFile(file, true));
    const auto twin = openFromFile(file);
    ASSERT_TRUE(applyModelChange(*twin, TModemModel::TModem_PX1_ZEL));

    ASSERT_TRUE(modem.start({QStringLiteral("--model"), QStringLiteral("PX1-ZEL")}));
    driver.answerMessageBox(QMessageBox::Yes);
    driver.answerMessageBox(QMessageBox::Yes);
    portCheck();
    EXPECT_EQ(driver.texts(),
              (QStringList{QStringLiteral("The model of the connected modem differs from the "
                                          "modem model chosen in the configuration now. Change "
                                          "modem model in configuration?"),
                           QStringLiteral("The current configuration will be partially reset "
                                          "(inputs /outputs (GPIO)). Continue?")}));
    EXPECT_EQ(window.configuration().modemModel(), TModemModel::TModem_PX1_ZEL);
    EXPECT_TRUE(window.isModified());
    EXPECT_EQ(window.selectedNode(), window.configuration().fSystemSettings);
    EXPECT_EQ(documentWithoutTime(window.configuration()), documentWithoutTime(*twin));

    // Saved and opened again, the model has no pins and the input is gone.
    const QString changed = dir.filePath(QStringLiteral("px1.kcf"));
    ASSERT_TRUE(window.SaveToFile(changed));
    const auto reread = openFromFile(changed);
    EXPECT_EQ(reread->modemModel(), TModemModel::TModem_PX1_ZEL);
    EXPECT_TRUE(reread->gpioSettings()->gpio.empty());
    EXPECT_EQ(reread->fGPIOInputs->childCount(), 0);
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

TEST_F(MainWindowModem, CancellingTheResetKeepsTheConfiguration)
{
    auto& config = window.configuration();
    {
        auto change = window.treeModel().beginStructureChange();
        config.systemSettings()->ModemModel = TModemModel::TModem_PX2_ZEL;
        config.replaceGpioSettings(buildGpioSettings(TModemModel::TModem_PX2_ZEL));
        config.gpioSettings()->gpio.front().selectedConfig = TGPIOConfigType::gpioInput;
        UpdateMainTreeGPIONodes(*config.fGPIOSettings);
    }
    const QByteArray before = documentWithoutTime(config);
    ASSERT_TRUE(modem.start({QStringLiteral("--model"), QStringLiteral("KA50-ZEL")}));
    driver.answerMessageBox(QMessageBox::Yes);
    driver.answerMessageBox(QMessageBox::Cancel);
    driver.answerMessageBox(QMessageBox::Ok);
    portCheck();
    ASSERT_EQ(driver.texts().size(), 3);
    EXPECT_EQ(driver.texts()[2], QStringLiteral("The model is not changed"));
    EXPECT_EQ(documentWithoutTime(config), before);
    EXPECT_FALSE(window.isModified());
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

TEST_F(MainWindowModem, NoSecondTaskStartsWhileTheFirstIsEnding)
{
    // The model question comes while the connect task is ending: its progress dialog is gone
    // and the window takes clicks again, but the task still holds the modem.
    window.configuration().systemSettings()->ModemModel = TModemModel::TModem_PX1_ZEL;
    ASSERT_TRUE(modem.start());
    bool offered = true;
    qsizetype progressDialogs = -1;
    driver.onNextModal([&](QWidget* w) {
        offered = enabled(CommandId::ReadFromModem) || enabled(CommandId::WriteToModem) ||
                  window.strips().menuItem(CommandId::UpdateFw)->isEnabled();
        for (const CommandId id :
             {CommandId::ReadFromModem, CommandId::WriteToModem, CommandId::UpdateFw})
            window.runCommand(id);
        progressDialogs = window.findChildren<TfrmConnectionProgress*>().size();
        qobject_cast<QDialog*>(w)->reject();
    });
    portCheck();
    EXPECT_TRUE(driver.allHandled());
    EXPECT_FALSE(offered);
    EXPECT_EQ(progressDialogs, 0);
    // No firmware dialog either: it would have been an unexpected modal.
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
    EXPECT_EQ(window.configuration().modemModel(), TModemModel::TModem_PX1_ZEL);

    // Once the task has ended the modem commands are offered again.
    EXPECT_TRUE(window.ModemAvailable);
    EXPECT_TRUE(enabled(CommandId::ReadFromModem));
    EXPECT_TRUE(enabled(CommandId::WriteToModem));
    EXPECT_TRUE(window.strips().menuItem(CommandId::UpdateFw)->isEnabled());
}

TEST_F(MainWindowModem, TheModemMenuOpensTheFirmwareUpdate)
{
    ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.23")}));
    QAction* item = window.strips().menuItem(CommandId::UpdateFw);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());  // no modem yet
    EXPECT_EQ(item->text(), QStringLiteral("Update modem firmware"));
    // The strip's button stays hidden; the window's Modem menu offers the command.
    EXPECT_FALSE(window.strips().action(CommandId::UpdateFw)->isVisible());
    const auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuModem"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().contains(item));
    EXPECT_TRUE(window.menuBar()->actions().contains(menu->menuAction()));
    portCheck();
    ASSERT_TRUE(item->isEnabled());

    QString title;
    QString current;
    driver.onNextModal([&](QWidget* w) {
        title = w->windowTitle();
        current = labelStartingWith(w, QStringLiteral("Current version:"));
        qobject_cast<QDialog*>(w)->reject();
    });
    item->trigger();
    EXPECT_TRUE(driver.allHandled());
    EXPECT_EQ(title, QStringLiteral("Modem FW update"));
    EXPECT_EQ(current, QStringLiteral("Current version:1.1.23"));
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

TEST_F(MainWindowModem, AFailedReadKeepsTheConfigurationAndAWriteReadsBack)
{
    ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.23")}));
    portCheck();
    ASSERT_TRUE(window.ModemAvailable);

    // The modem holds no settings yet: the error stays in front until "Close".
    Configuration* before = &window.configuration();
    QString shownError;
    driver.onNextModal([&shownError](QWidget* dialog) {
        shownError = labelStartingWith(dialog, QStringLiteral("Error:"));
        clickButton(dialog, QStringLiteral("Close"));
    });
    window.btnReadFromModemClick();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(shownError, QStringLiteral("Error:The modem does not have the current settings. "
                                         "(Or a read error)"));
    EXPECT_EQ(&window.configuration(), before);
    EXPECT_TRUE(window.isEnabled());

    window.configuration().systemSettings()->DevicePwd = QStringLiteral("pw");
    window.btnWriteToModemClick();
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(modem.storedSettings().isEmpty());
    reconnectAfterWrite();

    window.btnReadFromModemClick();
    ASSERT_TRUE(waitIdle(typePassword(QStringLiteral("pw"))));
    EXPECT_NE(&window.configuration(), before);
    EXPECT_EQ(window.configuration().systemSettings()->DevicePwd, QStringLiteral("pw"));
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

TEST_F(MainWindowModem, ReadOffersToSaveChangesAndWriteTakesAPendingName)
{
    ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.23")}));
    portCheck();
    ASSERT_TRUE(window.ModemAvailable);
    test::PendingNamePanel* panel = nullptr;
    window.setPanelFactory([&](PanelKind kind, QWidget* parent) -> EditorPanel* {
        if (kind != PanelKind::Device) return nullptr;
        panel = new test::PendingNamePanel(window, parent);
        return panel;
    });
    const auto addDevice = [this] {
        window.selectNode(window.configuration().fCommChannels->firstChild());
        window.runCommand(CommandId::DevAdd);
        QApplication::processEvents();
        return window.selectedNode();
    };
    const auto devices = [this] {
        return window.configuration().fCommChannels->firstChild()->childCount();
    };
    TreeNode* device = addDevice();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->shownNode(), device);

    window.configuration().systemSettings()->DevicePwd = QStringLiteral("pw");
    // The name typed last goes to the modem, though its field was never left.
    panel->nameEdit->setText(QStringLiteral("Pump"));
    window.btnWriteToModemClick();
    EXPECT_EQ(device->caption(), QStringLiteral("Pump"));
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(window.isModified());  // the modem has it, no file does
    reconnectAfterWrite();

    // Cancel: no read starts and the configuration stays with its changes.
    Configuration* before = &window.configuration();
    driver.answerMessageBox(QMessageBox::Cancel);
    window.btnReadFromModemClick();
    EXPECT_FALSE(window.modemTaskRunning());
    EXPECT_EQ(&window.configuration(), before);
    EXPECT_TRUE(window.isModified());

    // Save: the configuration goes to the chosen file, then the modem's replaces it.
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.kcf"));
    driver.answerMessageBox(QMessageBox::Save);
    driver.onNextModal(test::chooseFile(saved));
    window.btnReadFromModemClick();
    ASSERT_TRUE(waitIdle(typePassword(QStringLiteral("pw"))));
    EXPECT_EQ(openFromFile(saved)->fCommChannels->firstChild()->firstChild()->caption(),
              QStringLiteral("Pump"));
    EXPECT_NE(&window.configuration(), before);
    ASSERT_EQ(devices(), 1);
    EXPECT_EQ(window.configuration().fCommChannels->firstChild()->firstChild()->caption(),
              QStringLiteral("Pump"));
    EXPECT_FALSE(window.isModified());

    // Discard: the added device gives way to what the modem holds.
    addDevice();
    ASSERT_TRUE(window.isModified());
    driver.answerMessageBox(QMessageBox::Discard);
    window.btnReadFromModemClick();
    ASSERT_TRUE(waitIdle(typePassword(QStringLiteral("pw"))));
    EXPECT_EQ(devices(), 1);
    EXPECT_FALSE(window.isModified());
    // What the modem holds starts a history of its own: the discarded device cannot come back.
    EXPECT_FALSE(window.history().canUndo());
    EXPECT_FALSE(window.undoAction()->isEnabled());

    EXPECT_EQ(driver.texts(), QStringList(3, QStringLiteral("The configuration has been "
                                                            "modified.\nDo you want to save "
                                                            "your changes?")));
    EXPECT_TRUE(driver.allHandled());
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

TEST_F(MainWindowModem, WriteSendsANumberTypedAndNotConfirmedAndReadAsksToSaveIt)
{
    ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.23")}));
    portCheck();
    ASSERT_TRUE(window.ModemAvailable);
    const auto typeStartAddress = [this](const QString& typed) {
        auto* address =
            window.dock().currentPanel()->findChild<Int64SpinBox*>(QStringLiteral("edtAdress"));
        ASSERT_NE(address, nullptr);
        QTest::mouseClick(address, Qt::LeftButton, {}, QPoint(8, address->height() / 2));
        address->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(address, typed);
    };
    const auto firstValue = [this]() -> TreeNode* {
        TreeNode* channel = window.configuration().fCommChannels->firstChild();
        for (TreeNode* n = channel->firstChild(); n; n = n->nextWithin(channel))
            if (n->is(TNodeType::ntValue)) return n;
        return nullptr;
    };
    const auto startAddress = [&] {
        TreeNode* value = firstValue();
        return value ? int(value->dataAs<TValueRec>()->Adress) : -1;
    };
    // The number goes to the modem though its field was never left.
    window.selectNode(window.configuration().fCommChannels->firstChild());
    window.runCommand(CommandId::DevAdd);
    window.runCommand(CommandId::ValAdd);
    typeStartAddress(QStringLiteral("4321"));
    window.strips().action(CommandId::WriteToModem)->trigger();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(startAddress(), 4321);
    reconnectAfterWrite();

    // Reading asks to save a number typed since: it is a change like any other.
    QTemporaryDir dir;
    ASSERT_TRUE(window.SaveToFile(dir.filePath(QStringLiteral("written.xml"))));
    ASSERT_FALSE(window.isModified());
    window.selectNode(firstValue());
    typeStartAddress(QStringLiteral("1234"));
    const QString password = window.configuration().systemSettings()->DevicePwd;
    driver.answerMessageBox(QMessageBox::Discard);
    window.strips().action(CommandId::ReadFromModem)->trigger();
    ASSERT_TRUE(waitIdle(typePassword(password)));
    EXPECT_EQ(startAddress(), 4321);
    EXPECT_TRUE(driver.allHandled());
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

}  // namespace
}  // namespace telmara
