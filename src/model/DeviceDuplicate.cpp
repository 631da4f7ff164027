/*
 * Makes numbered copies of a Modbus device inside its channel. duplicateDevice checks the request,
 * takes free slave ids from freeIds and chooses every new name from baseName. It then clones the
 * device once per copy, gives each copy its id and name, and moves references from the clone's
 * name to the final one. The channel is re-sorted at the end.
 */
#include "DeviceDuplicate.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <stdexcept>

#include "Configuration.h"
#include "ModelError.h"
#include "TagNameCommit.h"
#include "TagRecords.h"
#include "TagReferences.h"
#include "TreeClone.h"
#include "TreeNode.h"
#include "TreeSort.h"

namespace telmara {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("DeviceDuplicate", text);
}

// Ids are stored in a byte; 0 is no slave id.
constexpr int kFirstModbusId = 1;
constexpr int kLastModbusId = 255;

std::vector<std::uint8_t> freeIds(const TreeNode& channel)
{
    // ModBusID is a byte, so the 256-entry table covers every stored id. Only children with a
    // device record count.
    bool used[kLastModbusId + 1] = {};
    for (const auto& c : channel.children())
        if (const auto* d = c->dataAs<TDeviceRec>()) used[d->ModBusID] = true;
    std::vector<std::uint8_t> ids;
    // Example: devices with ids 1 and 3 leave 2, 4, 5, ... 255, in ascending order.
    for (int id = kFirstModbusId; id <= kLastModbusId; ++id)
        if (!used[id]) ids.push_back(static_cast<std::uint8_t>(id));
    return ids;
}

// "Pump" and "Pump 3" both number from "Pump".
QString baseName(const QString& name)
{
    static const QRegularExpression trailingNumber(QStringLiteral(" \\d+$"));
    const QString base = QString(name).remove(trailingNumber);
    // A name that is only " 7" would leave an empty base, so the whole name is kept.
    return base.isEmpty() ? name : base;
}

}  // namespace

std::vector<TreeNode*> duplicateDevice(Configuration& config, TreeNode& device, int copies)
{
    const auto* source = device.dataAs<TDeviceRec>();
    TreeNode* channel = device.parent();
    if (!source || !device.is(TNodeType::ntDevice) || !channel)
        throw UserError(tr("Only a Modbus device can be duplicated"));
    if (copies < 1) throw UserError(tr("The number of copies must be at least 1"));
    const std::vector<std::uint8_t> ids = freeIds(*channel);
    if (static_cast<int>(ids.size()) < copies)
        throw UserError(tr("The channel has %1 free Modbus ids, not enough for %2 copies")
                            .arg(ids.size())
                            .arg(copies));

    // Every name is chosen before the first copy is made.
    QStringList names;
    const QString base = baseName(source->Name);
    // Numbers start at 1 and skip names already chosen (ignoring case) or taken in the
    // configuration. Example: with "Pump 1" taken, two copies of "Pump 1" become "Pump 2" and
    // "Pump 3".
    for (int n = 1; names.size() < copies; ++n) {
        const QString name = base + QLatin1Char(' ') + QString::number(n);
        const bool chosen = names.contains(name, Qt::CaseInsensitive);
        if (!chosen && !isDeviceNameTaken(config.root(), name, nullptr)) names << name;
    }

    std::vector<TreeNode*> made;
    for (int i = 0; i < copies; ++i) {
        TreeNode* copy = cloneNode(config, device);
        auto* rec = copy ? copy->dataAs<TDeviceRec>() : nullptr;
        if (!rec) throw std::logic_error("a Modbus device could not be cloned");
        // The copies get the free ids in ascending order.
        rec->ModBusID = ids[static_cast<std::size_t>(i)];
        // The clone named the copy uniquely and pointed its references at that name; they
        // follow the copy to its numbered name.
        const QString cloneName = rec->Name;
        rec->Name = names[i];
        copy->setCaption(names[i]);
        ChangeTagNameEveryWhere(config.root(), {}, {}, cloneName, names[i], nullptr);
        made.push_back(copy);
    }
    sortSiblings(*channel);
    return made;
}

int freeModbusIdCount(const TreeNode& channel)
{
    return static_cast<int>(freeIds(channel).size());
}

}  // namespace telmara
