#include "RegisterClashes.h"

#include <QHash>
#include <algorithm>
#include <tuple>

#include "Configuration.h"
#include "ModbusTagChoices.h"
#include "TagRecords.h"
#include "ValueEditRules.h"
#include "ValueTypes.h"

namespace telmara {

namespace {

struct Span {
    const TreeNode* node = nullptr;
    int order = 0;  // position in tree order, for a stable report
    int start = 0;
    int count = 1;
    std::uint8_t type = 0;
};

QString typeName(std::uint8_t code)
{
    for (const ValueTypeChoice& choice : modbusValueTypeChoices())
        if (choice.code == code) return QString::fromLatin1(choice.caption);
    return QStringLiteral("code %1").arg(code);
}

bool isModbusValueType(std::uint8_t code)
{
    const auto choices = modbusValueTypeChoices();
    return std::any_of(choices.begin(), choices.end(),
                       [code](const ValueTypeChoice& c) { return c.code == code; });
}

QString registers(const Span& s)
{
    const QString range = s.count == 1
                              ? QString::number(s.start)
                              : QStringLiteral("%1-%2").arg(s.start).arg(s.start + s.count - 1);
    return QStringLiteral("%1 (%2)").arg(range, typeName(s.type));
}

// Both values lie in one device, whose path the report already gives: the other value is
// named from the device down.
QString placeInDevice(const TreeNode& node)
{
    QStringList path = node.path();
    const TreeNode* device = nearestAncestorOfType(&node, TNodeType::ntDevice);
    if (device) path = path.mid(device->path().size());
    return path.join(QStringLiteral("->"));
}

}  // namespace

std::vector<RegisterClash> findRegisterClashes(const Configuration& config)
{
    // Each clash with the tree position of its value, for a report in tree order.
    std::vector<std::pair<int, RegisterClash>> found;
    // Values by device and read function: each function has its own address space.
    QHash<QPair<const TreeNode*, int>, std::vector<Span>> spaces;
    int order = 0;
    for (const TreeNode* n = config.root().firstChild(); n; n = n->nextInTreeOrder(), ++order) {
        const auto* value = n->dataAs<TValueRec>();
        if (!value) continue;
        if ((isBitReadFunction(value->ReadFunc) && value->ValueType != valuetype::Boolean) ||
            !isModbusValueType(value->ValueType)) {
            found.push_back({order,
                             {RegisterClash::Kind::TypeForFunction, n, nullptr,
                              QStringLiteral("type %1 cannot be read with function %2")
                                  .arg(typeName(value->ValueType))
                                  .arg(value->ReadFunc, 2, 10, QLatin1Char('0'))}});
            continue;
        }
        const TreeNode* device = nearestAncestorOfType(n, TNodeType::ntDevice);
        // A bit function reads one coil or input per value, whatever the type.
        const int count =
            isBitReadFunction(value->ReadFunc) ? 1 : modbusRegisterCount(value->ValueType);
        spaces[{device, value->ReadFunc}].push_back(
            {n, order, value->Adress, count, value->ValueType});
    }
    for (auto& spans : spaces) {
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
            return std::tie(a.start, a.count, a.type, a.order) <
                   std::tie(b.start, b.count, b.type, b.order);
        });
        // The span reaching furthest so far: any later span starting before its end overlaps.
        const Span* reach = nullptr;
        for (const Span& s : spans) {
            if (reach && s.start < reach->start + reach->count) {
                const bool repeat =
                    s.start == reach->start && s.count == reach->count && s.type == reach->type;
                if (!repeat)
                    found.push_back(
                        {s.order,
                         {RegisterClash::Kind::Overlap, s.node, reach->node,
                          QStringLiteral("registers %1 overlap registers %2 of %3")
                              .arg(registers(s), registers(*reach), placeInDevice(*reach->node))}});
            }
            if (!reach || s.start + s.count > reach->start + reach->count) reach = &s;
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RegisterClash> clashes;
    clashes.reserve(found.size());
    for (auto& entry : found) clashes.push_back(std::move(entry.second));
    return clashes;
}

}  // namespace telmara
