// The GSM settings, web server and incoming calls panels inside the window: the network
// search with the simulated modem, and browsing that leaves the configuration as it was.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "../support/SimulatedModem.h"
#include "ModalDriver.h"
#include "link/tasks/ModemTools.h"
#include "model/Configuration.h"
#include "model/QtPrinters.h"
#include "model/SampleConfiguration.h"
#include "model/SettingsRecords.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "ui/editors/gsm/TfrmGSMSettings.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

// Runs the whole main window with its own temporary folder and a driver that answers modal
// dialogs; every test has to leave the window's modem task finished.
class GsmSettingsInWindow : public ::testing::Test {
protected:
    // The check runs in the destructor body, before the window and the other members are
    // destroyed.
    ~GsmSettingsInWindow() override { EXPECT_TRUE(waitIdle()); }

    // Spins the event loop until the window's modem task has ended.
    bool waitIdle()
    {
        // The task gets at most 60 seconds; events are handled in short slices so its signals are
        // delivered, and a last processEvents picks up what it posted as it ended.
        const QDeadlineTimer deadline(60000);
        while (window.modemTaskRunning()) {
            if (deadline.hasExpired()) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        QApplication::processEvents();
        return true;
    }
    TGSMSettings& gsm() { return *window.configuration().fGSMSettings->dataAs<TGSMSettings>(); }
    template <typename T>
    T* inPanel(const char* name)
    {
        // Searches only the panel the dock shows at the moment, and records a failure naming the
        // widget when it is not found.
        QWidget* panel = window.dock().currentPanel();
        T* found = panel ? panel->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Every DateTime attribute is stripped, so two saves of the same configuration compare equal
    // despite their differing time stamps.
    QString document(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll())
            .remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")));
    }

    QTemporaryDir dir;
    test::ModalDriver driver;
    // Declared last, the window is destroyed before the driver and the temporary folder.
    TfrmMain window{ProgramDefaults{}};
};

// The network button stays off until a modem is found. The simulated modem wants the
// configuration's PIN and offers two networks, and the one chosen in the dialog reaches the
// record, the code field and the modified flag.
TEST_F(GsmSettingsInWindow, TheNetworkButtonAsksTheModemAndTakesTheChosenNetwork)
{
    SimulatedModem modem;
    window.setModemSetup(systemModemSetup(modem.portsFile(), {}, ProgramDefaults{}),
                         SimulatedModem::timing());
    window.show();
    gsm().pinCode = QStringLiteral("4321");
    gsm().RegisterAutomatically = false;
    gsm().ManualLAI = QStringLiteral("25001");
    window.selectNode(window.configuration().fGSMSettings);
    ASSERT_NE(qobject_cast<TfrmGSMSettings*>(window.dock().currentPanel()), nullptr);
    auto* button = inPanel<QPushButton>("btnSelectNetwork");
    EXPECT_FALSE(button->isEnabled());  // no modem yet

    // The SIM wants the configuration's PIN before it lists the networks.
    ASSERT_TRUE(
        modem.start({QStringLiteral("--pin"), QStringLiteral("4321"), QStringLiteral("--networks"),
                     QStringLiteral("Alpha=25001,Beta=25099")}));
    // The port-change timer handler is called directly, so the window looks for the modem at once
    // instead of waiting for the timer.
    window.timerComportsChangedTimer();
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(window.ModemAvailable);
    ASSERT_TRUE(button->isEnabled());

    QStringList listed;
    // The next modal dialog is the operator list: the handler records each entry, selects the one
    // ending in 25099 and presses Select.
    driver.onNextModal([&listed](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lstOperators"));
        for (int row = 0; list && row < list->count(); ++row) {
            listed << list->item(row)->text();
            if (list->item(row)->text().endsWith(QStringLiteral("25099"))) list->setCurrentRow(row);
        }
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Select")) b->click();
    });
    button->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(driver.allHandled());
    // Entries read "name = code", and only the first one carries "(Active)".
    EXPECT_EQ(listed, QStringList({"Alpha (Active) = 25001", "Beta = 25099"}));
    EXPECT_EQ(gsm().ManualLAI, "25099");
    EXPECT_EQ(inPanel<QLineEdit>("edtNetworkCode")->text(), "25099");
    EXPECT_TRUE(window.isModified());
    EXPECT_TRUE(button->isEnabled());  // the modem is free again
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

// Opening a sample configuration and selecting four panel nodes twice in turn must neither mark
// the window modified nor change the saved file, apart from its time stamps.
TEST_F(GsmSettingsInWindow, SelectingThePanelsNodesOneAfterAnotherChangesNothing)
{
    const QString path = dir.filePath(QStringLiteral("plant.xml"));
    {
        Configuration sample;
        sample.NewConfiguration();
        buildSampleConfiguration(sample, SampleSize{2, 2, 1, 2});
        // Values no control can show must survive the browsing too.
        auto& g = *sample.fGSMSettings->dataAs<TGSMSettings>();
        g.RAT = static_cast<TRAT>(7);
        g.pinCode = QStringLiteral("123456");
        g.useGPRS = false;
        saveToFile(sample, path);
    }
    // The reference text is read from the sample's own save, before the window opens the file.
    const QString before = document(path);
    window.setProgramFolder(dir.path());
    window.show();
    ASSERT_TRUE(window.OpenFromFile(path, true));
    Configuration& config = window.configuration();
    for (int round = 0; round < 2; ++round)
        for (TreeNode* node : {config.fGSMSettings, config.fRemoteComPort,
                               config.fIncomingCallsSettings, config.fCommChannels})
            window.selectNode(node);
    EXPECT_FALSE(window.isModified());
    ASSERT_TRUE(window.SaveToFile(path));
    EXPECT_EQ(document(path).toStdString(), before.toStdString());
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

}  // namespace
}  // namespace telmara
