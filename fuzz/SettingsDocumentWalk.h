#pragma once
// A bounded walk over a settings document reader for the fuzz targets: the walk's steps
// come from the input too, so the fuzzer explores opens, closes and reads of every type in
// any order, not only the sequence the block readers happen to use today.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "settings/DocumentReader.h"

namespace telmara::fuzz {

struct SplitInput {
    QByteArray document;
    std::span<const std::uint8_t> program;
};

// The last byte gives the length of the walk program stored just before it; the rest, from
// the start, is the document, so real documents make useful seeds as they are.
inline SplitInput splitInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return {};
    const std::size_t programSize = std::min<std::size_t>(data[size - 1], size - 1);
    const std::size_t documentSize = size - 1 - programSize;
    return {QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(documentSize)),
            {data + documentSize, programSize}};
}

inline void check(bool condition)
{
    if (!condition) __builtin_trap();
}

inline void walkDocument(DocumentReader& in, std::span<const std::uint8_t> program,
                         qsizetype documentSize)
{
    static constexpr std::string_view kNames[] = {
        "VersionPC", "BlockType", "Name",  "Abonent",    "AbonentIx", "AbonentIx0",
        "Value",     "Action",    "Block", "crc",        "",          "SMSSendDelay",
        "Device",    "gpio",      "Task",  "AbonentIx1",
    };
    static constexpr std::size_t kMaxSteps = 4096;
    static constexpr int kMaxDepth = 64;

    int depth = 0;
    const std::size_t steps = program.empty() ? 0 : kMaxSteps;
    for (std::size_t i = 0; i < steps; ++i) {
        const std::uint8_t op = program[i % program.size()];
        const std::string_view name = kNames[op >> 4];
        switch (op & 0x0F) {
            case 0:
                if (depth < kMaxDepth) {
                    in.openElement();
                    ++depth;
                }
                break;
            case 1:
                if (depth > 0) {
                    in.closeElement();
                    --depth;
                }
                break;
            case 2:
                in.readUInt8(name, op);
                break;
            case 3:
                in.readUInt16(name, op);
                break;
            case 4:
                in.readInt32(name, -op);
                break;
            case 5:
                in.readInt64(name, op);
                break;
            case 6:
                in.readFloat32(name, op);
                break;
            case 7:
                in.readFloat64(name, op);
                break;
            case 8: {
                const QString text = in.readText(name, QStringLiteral("default"));
                check(text.size() <= documentSize || text == QStringLiteral("default"));
                break;
            }
            case 9: {
                const int count =
                    in.readCount(name, {"Abonent", "Value", "Variable", "Block"}, (op & 0x10) != 0);
                check(count >= 0 && count <= 0xFFFF + documentSize);
                break;
            }
            case 10:
                check(in.readIndexedCount(name, "AbonentIx") >= 0);
                break;
            case 11: {
                const std::string_view found = in.firstPresentName({name, "Name", "BlockType"});
                check(in.human() ? found.empty() || in.hasAttribute(found) : found == name);
                break;
            }
            case 12:
                in.hasChildElements();
                break;
            case 13:
                in.hasMoreBlocks();
                break;
            default:
                // The loader's own loop: whole blocks by type.
                if (in.hasMoreBlocks() && depth == 0) {
                    in.openElement();
                    in.readUInt8("BlockType");
                    in.readText("Name");
                    in.closeElement();
                }
                break;
        }
    }
    while (depth-- > 0) in.closeElement();
}

}  // namespace telmara::fuzz
