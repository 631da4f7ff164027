/*
 * Tests duplicateDevice, which copies a Modbus device under its channel a given number of times.
 * Copies take the lowest Modbus ids not yet used on the channel and the lowest free numbered names
 * from the base name. They keep the device settings and get new value unique ids. References to
 * the old device name in value texts switch to the new name, while unqualified references stay as
 * written. A refused request throws UserError with a fixed message and leaves the channel
 * unchanged.
 */
#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "model/DeviceDuplicate.h"
#include "model/ModelError.h"

using namespace telmara;
using telmara::testing::TreeTest;

namespace {

// Pump (Modbus id 1) with a value whose action refers to itself; Tank (id 2); a device
// named "Pump 2" already (id 4).
class DeviceDuplicate : public TreeTest {
protected:
    // Ids 1, 2 and 4 are taken, so copies get 3, 5 and 6. Pump 2 is taken, so the names are Pump
    // 1, Pump 3 and Pump 4.
    DeviceDuplicate()
    {
        pump = device(firstChannel(), "Pump");
        pump->dataAs<TDeviceRec>()->ModBusID = 1;
        pump->dataAs<TDeviceRec>()->TimeOut = 777;
        message(value(pump, "Level"), "[Pump.Level] [Level]");
        device(firstChannel(), "Tank")->dataAs<TDeviceRec>()->ModBusID = 2;
        device(firstChannel(), "Pump 2")->dataAs<TDeviceRec>()->ModBusID = 4;
    }

    TreeNode* pump;
};

TEST_F(DeviceDuplicate, CopiesTakeTheNextFreeIdsAndNumberedNames)
{
    const std::vector<TreeNode*> copies = duplicateDevice(config, *pump, 3);
    ASSERT_EQ(copies.size(), 3u);
    const QStringList names = {"Pump 1", "Pump 3", "Pump 4"};
    const std::uint8_t ids[] = {3, 5, 6};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto* rec = copies[i]->dataAs<TDeviceRec>();
        EXPECT_EQ(rec->Name, names[i]);
        EXPECT_EQ(copies[i]->caption(), names[i]);
        EXPECT_EQ(rec->ModBusID, ids[i]);
        EXPECT_EQ(rec->TimeOut, 777);
        const TreeNode* level = valuesOf(copies[i])->firstChild();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(firstText(level), "[" + names[i] + ".Level] [Level]");
        EXPECT_NE(level->dataAs<TValueRec>()->UniqueId,
                  valuesOf(pump)->firstChild()->dataAs<TValueRec>()->UniqueId);
    }
    EXPECT_EQ(firstText(valuesOf(pump)->firstChild()), "[Pump.Level] [Level]");
    // Caption order rather than insertion order: Tank was added before Pump 2 yet comes last.
    EXPECT_EQ(captionsOf(firstChannel()),
              QStringList({"Pump", "Pump 1", "Pump 2", "Pump 3", "Pump 4", "Tank"}));

    // A numbered device numbers from the same name.
    EXPECT_EQ(duplicateDevice(config, *copies[0], 1)[0]->caption(), "Pump 5");
}

TEST_F(DeviceDuplicate, RefusalsChangeNothing)
{
    const QStringList before = captionsOf(firstChannel());
    struct Case {
        TreeNode* node;
        int copies;
        const char* message;
    };
    // With ids 1, 2 and 4 taken out of 1 to 255, 252 remain, so 253 copies is one too many.
    const Case cases[] = {
        {pump, 253, "The channel has 252 free Modbus ids, not enough for 253 copies"},
        {pump, 0, "The number of copies must be at least 1"},
        {valuesOf(pump), 1, "Only a Modbus device can be duplicated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            duplicateDevice(config, *c.node, c.copies);
            ADD_FAILURE() << "not refused";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // Each refusal must happen before anything is added to the channel.
        EXPECT_EQ(captionsOf(firstChannel()), before);
    }
    // Exactly as many copies as free ids fit.
    EXPECT_EQ(duplicateDevice(config, *pump, 252).back()->dataAs<TDeviceRec>()->ModBusID, 255);
}

}  // namespace
