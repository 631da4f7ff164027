/*
 * Keeps a Modbus id unique among the devices of one channel. One lookup finds the sibling holding
 * an id, and both storing a new id and stepping to a free one go through that lookup. The
 * loss-reaction helpers convert between the stored value, where 0 means immediate, and the
 * editor's two-part choice.
 */
#include "ModbusDeviceRules.h"

#include <cstdlib>

#include <QCoreApplication>

#include "Configuration.h"
#include "TagRecords.h"
#include "TreeNode.h"

namespace telmara {

const TreeNode* deviceUsingModbusId(const TreeNode& device, int id)
{
    const TreeNode* channel = DevicesNode(&device);
    // When DevicesNode yields nothing or the device itself, there are no siblings to compare
    // against.
    if (!channel || channel == &device) return nullptr;
    for (const auto& other : channel->children()) {
        if (other.get() == &device || !other->is(TNodeType::ntDevice)) continue;
        const auto* rec = other->dataAs<TDeviceRec>();
        if (rec && rec->ModBusID == id) return other.get();
    }
    return nullptr;
}

ModbusIdChange changeModbusId(TreeNode& device, int id)
{
    ModbusIdChange change;
    auto* rec = device.dataAs<TDeviceRec>();
    const IntRange range = devicerange::modbusId;
    // Out-of-range or unchanged ids give stored false with no message, so the caller can tell them
    // from a refusal.
    if (!rec || id < range.minimum || id > range.maximum || rec->ModBusID == id) return change;
    if (const TreeNode* holder = deviceUsingModbusId(device, id)) {
        change.message = QCoreApplication::translate("TfrmDevice",
                                                     "ModBus ID %1 is occupied by the device "
                                                     "\"%2\"")
                             .arg(id)
                             .arg(holder->dataAs<TDeviceRec>()->Name);
        return change;
    }
    rec->ModBusID = static_cast<std::uint8_t>(id);
    change.stored = true;
    return change;
}

std::optional<int> steppedModbusId(const TreeNode& device, int from, int steps)
{
    const IntRange range = devicerange::modbusId;
    const int direction = steps > 0 ? 1 : -1;
    std::optional<int> reached;
    // Example: from 5, steps 2, with 6 held: 6 is skipped, 7 and 8 are counted, and the result is
    // 8. With steps 0 the loop never runs and nothing is returned.
    for (int id = from + direction, left = std::abs(steps);
         left > 0 && id >= range.minimum && id <= range.maximum; id += direction) {
        if (deviceUsingModbusId(device, id)) continue;
        reached = id;
        --left;
    }
    return reached;
}

LostReactionChoice lostReactionChoice(std::int32_t LostReaction)
{
    if (LostReaction == 0) return {};
    return {true, LostReaction};
}

std::int32_t lostReactionValue(bool after, int afterMs)
{
    return after ? afterMs : 0;
}

}  // namespace telmara
