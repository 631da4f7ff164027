/*
 * Tests that ProgramSettings::load starts from ProgramDefaults and takes only keys present in the
 * QSettings file, writing none back; a stored value replaces its default, while an SNMP enterprise
 * number that is not a number keeps the default.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "ui/main/ProgramSettings.h"

namespace telmara {
namespace {

TEST(ProgramSettings, ShippedValuesUntilTheUserChangesOne)
{
    QTemporaryDir dir;
    // The ini file in a new temporary directory does not exist yet, so no key is set.
    QSettings settings(dir.filePath(QStringLiteral("telmara.ini")), QSettings::IniFormat);
    const ProgramDefaults shipped;
    const ProgramDefaults fresh = ProgramSettings::load(settings);
    EXPECT_EQ(fresh.containerPassword, shipped.containerPassword);
    EXPECT_EQ(fresh.devicePassword, shipped.devicePassword);
    EXPECT_EQ(fresh.ntpServer, shipped.ntpServer);
    EXPECT_EQ(fresh.webDataServerName, shipped.webDataServerName);
    EXPECT_EQ(fresh.snmpEnterpriseNumber, shipped.snmpEnterpriseNumber);
    // Reading never writes the secrets into the user's settings file.
    EXPECT_TRUE(settings.allKeys().isEmpty());

    settings.setValue(QLatin1String(ProgramSettings::kNtpServer), QStringLiteral("ntp.example"));
    EXPECT_EQ(ProgramSettings::load(settings).ntpServer, QStringLiteral("ntp.example"));
    EXPECT_EQ(ProgramSettings::load(settings).containerPassword, shipped.containerPassword);
    settings.setValue(QLatin1String(ProgramSettings::kWebDataServerName),
                      QStringLiteral("Plant Portal"));
    EXPECT_EQ(ProgramSettings::load(settings).webDataServerName, QStringLiteral("Plant Portal"));
    // Stored as the integer 4242, it is read back as the unsigned 4242u.
    settings.setValue(QLatin1String(ProgramSettings::kSnmpEnterpriseNumber), 4242);
    EXPECT_EQ(ProgramSettings::load(settings).snmpEnterpriseNumber, 4242u);
    // A value that is no number keeps the shipped one.
    settings.setValue(QLatin1String(ProgramSettings::kSnmpEnterpriseNumber), "ten");
    EXPECT_EQ(ProgramSettings::load(settings).snmpEnterpriseNumber, shipped.snmpEnterpriseNumber);
}

}  // namespace
}  // namespace telmara
