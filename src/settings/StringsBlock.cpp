/*
 * Writes the modem's system and user strings as one block and reads them back into the
 * configuration's strings record. Each list is checked against kMaxStoredStrings, then written as
 * a UInt16 count followed by one Name/Value element per entry.
 */
#include "StringsBlock.h"

#include "TagItemSupport.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/ModelError.h"

namespace telmara {

namespace {

TModemStrings& stringsOf(Configuration& config)
{
    // A configuration without the strings node or its record is a model error, on save and on load
    // alike.
    auto* rec = config.fStrings ? config.fStrings->dataAs<TModemStrings>() : nullptr;
    if (!rec) throw ModelError(QStringLiteral("The configuration has no strings node"));
    return *rec;
}

void writeList(DocumentWriter& out, const TModemStringsArray& list, const QString& listName,
               std::string_view countName, std::string_view elementName)
{
    const std::size_t count =
        checkedCount(list.size(), kMaxStoredStrings, listName, QStringLiteral("strings"));
    out.writeBinaryUInt16(countName, static_cast<std::uint16_t>(count));
    for (const TModemString& entry : list) {
        out.openElement(elementName);
        out.writeText("Name", entry.Name);
        out.writeText("Value", entry.Value);
        out.closeElement();
    }
}

TModemString readEntry(DocumentReader& in)
{
    in.openElement();
    TModemString s;
    s.Name = in.readText("Name");
    s.Value = in.readText("Value");
    in.closeElement();
    return s;
}

}  // namespace

void writeStringsBlock(WriteContext& ctx)
{
    const TModemStrings& strings = stringsOf(ctx.config);
    ctx.out.openElement("Block");
    ctx.out.writeUInt8("BlockType", ord(TNodeType::ntModemStrings));
    writeList(ctx.out, strings.SystemStrings, QStringLiteral("System strings"),
              "SystemStringsNumber", "SystemString");
    writeList(ctx.out, strings.UserStrings, QStringLiteral("User strings"), "UserStringsNumber",
              "UserString");
    ctx.out.closeElement();
}

void readStringsBlock(ReadContext& ctx)
{
    TModemStrings& strings = stringsOf(ctx.config);
    DocumentReader& in = ctx.in;
    // A stored system string whose name matches no built-in one is read and then dropped. If two
    // stored entries share a name, the later value stays.
    const int systemCount = in.readCount("SystemStringsNumber", {"SystemString"});
    for (int i = 0; i < systemCount; ++i) {
        const TModemString stored = readEntry(in);
        for (TModemString& s : strings.SystemStrings)
            if (s.Name == stored.Name) s.Value = stored.Value;
    }
    const int userCount = in.readCount("UserStringsNumber", {"UserString"});
    // Cleared first, so afterwards the user strings are exactly the stored ones, in stored order.
    strings.UserStrings.clear();
    for (int i = 0; i < userCount; ++i) strings.UserStrings.push_back(readEntry(in));
}

}  // namespace telmara
