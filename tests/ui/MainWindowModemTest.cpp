// The window's modem commands against the simulated modem: the port watch and connect, the
// model question, reading and writing the configuration, time scaled down.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include "../support/SimulatedModem.h"
#include "ModalDriver.h"
#include "model/Configuration.h"
#include "model/SettingsRecords.h"
#include "ui/link/TfrmConnectionProgress.h"
#include "ui/main/MainToolStrips.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

QString labelStartingWith(QWidget* dialog, const QString& start)
{
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text().startsWith(start)) return label->text();
    return {};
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
    ~MainWindowModem() override { EXPECT_TRUE(waitIdle()); }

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

    bool enabled(CommandId id) const { return window.strips().action(id)->isEnabled(); }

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

TEST_F(MainWindowModem, AConfigurationForAnotherModelOffersTheConnectedOne)
{
    window.configuration().systemSettings()->ModemModel = TModemModel::TModem_PX1_ZEL;
    ASSERT_TRUE(modem.start());
    driver.answerMessageBox(QMessageBox::Yes);
    portCheck();
    ASSERT_EQ(driver.texts().size(), 1);
    EXPECT_EQ(driver.texts()[0],
              QStringLiteral("The model of the connected modem differs from the modem model "
                             "chosen in the configuration now. Change modem model in "
                             "configuration?"));
    EXPECT_EQ(window.configuration().modemModel(), TModemModel::TModem_KA50_ZEL);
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

    window.btnReadFromModemClick();
    ASSERT_TRUE(waitIdle(typePassword(QStringLiteral("pw"))));
    EXPECT_NE(&window.configuration(), before);
    EXPECT_EQ(window.configuration().systemSettings()->DevicePwd, QStringLiteral("pw"));
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

}  // namespace
}  // namespace telmara
