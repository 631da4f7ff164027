/*
 * Runs CheckDevicePassword with a fetch callback that writes a settings document holding a chosen
 * device password. A recording host plays back the user's entries, where nullopt stands for
 * cancelling. Each case checks the outcome or the thrown LinkError, the prompts shown, the labels
 * restored and the password left in the session.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "RecordingLinkHost.h"
#include "link/DevicePasswordCheck.h"
#include "link/LinkError.h"
#include "link/testing/VirtualClock.h"
#include "model/Configuration.h"
#include "model/SettingsRecords.h"
#include "settings/SettingsDocument.h"

namespace telmara {
namespace {

const QString kLabel = QStringLiteral("Reading the modem configuration ...");
const QString kFirst = kLabel + QStringLiteral("\r\nEnter the current device password");
const QString kAgain =
    kLabel + QStringLiteral("\r\nIncorrect password. Enter the current device password");
const QString kWrongCancel =
    QStringLiteral("To read/write the configuration, you must specify the correct device password");

QByteArray settingsWithPassword(const QString& password)
{
    Configuration config;
    config.systemSettings()->DevicePwd = password;
    return saveSettingsDocument(config, false, false).bytes;
}

struct PasswordCase {
    const char* name;
    QString stored;
    QList<std::optional<QString>> answers;
    PasswordCheck result;
    QString error;  // instead of a result
    QList<QString> prompts;
};

class PasswordCases : public testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordCases, PromptsUntilTheStoredPassword)
{
    const PasswordCase& c = GetParam();
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("settings.dat"));
    VirtualClock clock;
    RecordingLinkHost host;
    host.answers = c.answers;
    ModemSession session(host, clock);
    // The fake fetch writes the document to the path it is given and reports one progress step of
    // its full size, so exactly one progress entry is expected.
    const auto fetch = [&](const QString& name, const auto& progress) {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = settingsWithPassword(c.stored);
        file.write(bytes);
        progress(bytes.size(), bytes.size());
        return true;
    };
    // A case with an error expects a LinkError with that message. If the call returns instead, a
    // non-empty expected error fails the check after it.
    try {
        EXPECT_EQ(CheckDevicePassword(session, kLabel, fileName, fetch), c.result);
        EXPECT_TRUE(c.error.isEmpty());
    } catch (const LinkError& error) {
        EXPECT_EQ(error.message(), c.error);
    }
    EXPECT_EQ(host.prompts, c.prompts);
    // The session keeps the stored password even when the user cancels.
    EXPECT_EQ(session.devicePwd, c.stored);
    EXPECT_EQ(host.progress.size(), 1);
    // Each confirmed entry puts the task's label back.
    const auto confirmed = std::count_if(c.answers.begin(), c.answers.end(),
                                         [](const auto& answer) { return answer.has_value(); });
    // Each confirmed entry restores the label once: WrongThenRight has two entries and two labels,
    // CancelAfterWrong has one.
    EXPECT_EQ(host.labels, QList<QString>(confirmed, kLabel));
}

// Cancelling at the first prompt just returns Cancelled, while cancelling after a wrong entry
// throws the correct-password error. The comparison is case-sensitive: "secret" is refused for
// "Secret".
INSTANTIATE_TEST_SUITE_P(
    Entries, PasswordCases,
    testing::Values(
        PasswordCase{"EmptyPasswordNeedsNoPrompt", "", {}, PasswordCheck::Passed, {}, {}},
        PasswordCase{"RightAtOnce",
                     "Secret",
                     {QStringLiteral("Secret")},
                     PasswordCheck::Passed,
                     {},
                     {kFirst}},
        PasswordCase{"WrongThenRight",
                     "Secret",
                     {QStringLiteral("secret"), QStringLiteral("Secret")},
                     PasswordCheck::Passed,
                     {},
                     {kFirst, kAgain}},
        PasswordCase{
            "CancelFirst", "Secret", {std::nullopt}, PasswordCheck::Cancelled, {}, {kFirst}},
        PasswordCase{"CancelAfterWrong",
                     "Secret",
                     {QStringLiteral("guess"), std::nullopt},
                     PasswordCheck::Cancelled,
                     kWrongCancel,
                     {kFirst, kAgain}}),
    [](const testing::TestParamInfo<PasswordCase>& info) { return std::string(info.param.name); });

// A fetch that returns false ends with NothingReceived before any prompt, and the nonexistent path
// raises no error.
TEST(DevicePasswordCheck, NothingReceivedEndsWithoutReading)
{
    VirtualClock clock;
    RecordingLinkHost host;
    ModemSession session(host, clock);
    const auto fetch = [](const QString&, const auto&) { return false; };
    EXPECT_EQ(
        CheckDevicePassword(session, kLabel, QStringLiteral("/nonexistent/settings.dat"), fetch),
        PasswordCheck::NothingReceived);
    EXPECT_TRUE(host.prompts.isEmpty());
}

}  // namespace
}  // namespace telmara
