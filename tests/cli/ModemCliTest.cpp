// `telmara-cli modem` against the simulated modem. Only what runs at the program's real
// timing in well under a second is here: the read through the modem's web interface.

#include "CliFixture.h"
#include "model/Configuration.h"
#include "model/SettingsRecords.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "support/SimulatedModem.h"

using namespace telmara;

namespace {

class ModemCliTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // The modem holds a configuration with a device password of its own.
        Configuration config;
        config.systemSettings()->DevicePwd = QStringLiteral("pw");
        const QString settings = path(QStringLiteral("settings.dat"));
        SaveSettingsFile(config, settings, false, false);
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(modem.store(file.readAll()));
        // Firmware whose web interface offers the configuration pages.
        ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.28")}));
    }

    CliResult modemCli(QStringList args)
    {
        args.prepend(QStringLiteral("modem"));
        return cli(args << QStringLiteral("--ports-file") << modem.portsFile());
    }

    SimulatedModem modem;
};

TEST_F(ModemCliTest, InfoNamesTheModem)
{
    const CliResult result = modemCli({QStringLiteral("info")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("model: KA50-ZEL")));
    EXPECT_TRUE(result.out.contains(QStringLiteral("firmware: 1.1.28")));
}

TEST_F(ModemCliTest, ReadTakesTheWebInterfaceWithThePassword)
{
    const CliResult result =
        modemCli({QStringLiteral("read"), QStringLiteral("back.kcf"), QStringLiteral("--password"),
                  QStringLiteral("pw")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const auto config = openFromFile(path(QStringLiteral("back.kcf")));
    EXPECT_EQ(config->systemSettings()->DevicePwd, QStringLiteral("pw"));
}

TEST_F(ModemCliTest, ReadWithAWrongPasswordWritesNothing)
{
    const CliResult result =
        modemCli({QStringLiteral("read"), QStringLiteral("back.kcf"), QStringLiteral("--password"),
                  QStringLiteral("wrong")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(
        QStringLiteral("you must specify the correct device password")))
        << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("back.kcf"))));
}

}  // namespace
