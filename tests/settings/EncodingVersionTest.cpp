/*
 * Checks the range of settings versions and the binary form each selects: 0 and 1 get their own
 * errors, 2 to 9 are readable with the odd ones in the long form, and 10 and above are refused as
 * newer.
 */
#include <gtest/gtest.h>

#include "model/ModelError.h"
#include "settings/encoding/SettingsVersion.h"

using namespace telmara;

namespace {

struct VersionCase {
    std::uint16_t version;
    const char* message;  // nullptr: readable
    bool longForm;
};

const char kNewer[] =
    "Configuration can not be opened, because it was created in a newer version of "
    "configurator";

const VersionCase kVersionCases[] = {
    {0, "Invalid file format", false},
    {1, "Unsupported version of configuration", false},
    {2, nullptr, false},
    {3, nullptr, true},
    {4, nullptr, false},
    {5, nullptr, true},
    {6, nullptr, false},
    {7, nullptr, true},
    {8, nullptr, false},
    {9, nullptr, true},
    {10, kNewer, false},
    {11, kNewer, false},
    {65535, kNewer, false},
};

TEST(SettingsVersion, AcceptsTwoToNineAndNamesEveryOtherProblem)
{
    for (const VersionCase& c : kVersionCases) {
        SCOPED_TRACE(c.version);
        // Checked for refused versions too: 11 and 65535 are odd but report false.
        EXPECT_EQ(isLongFormVersion(c.version), c.longForm);
        if (c.message == nullptr) {
            EXPECT_NO_THROW(checkSettingsVersion(c.version));
            continue;
        }
        try {
            checkSettingsVersion(c.version);
            ADD_FAILURE() << "accepted";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

}  // namespace
