#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "model/ModelError.h"
#include "settings/encoding/BinaryDocumentReader.h"
#include "settings/encoding/BinaryDocumentWriter.h"

using namespace telmara;

namespace {

QString headerError(const QByteArray& file)
{
    try {
        BinaryDocumentReader::checkHeader(file);
    } catch (const UserError& e) {
        return e.message();
    }
    return QStringLiteral("accepted");
}

QByteArray documentOfVersion(std::uint16_t version)
{
    BinaryDocumentWriter out(false);
    out.writeHeader(version, 45000.5);
    out.openElement("Block");
    out.writeUInt8("BlockType", 13);
    out.writeText("Name", QStringLiteral("modem"));
    out.closeElement();
    return out.finish();
}

TEST(BinaryHeaderCheck, AcceptsIntactDocumentsAndReturnsTheirVersion)
{
    for (std::uint16_t version = 2; version <= 9; ++version) {
        EXPECT_EQ(BinaryDocumentReader::checkHeader(documentOfVersion(version)), version);
    }
    // The smallest file that can pass: header fields and a single checksummed byte.
    // 0x40BF is the CRC-16/MODBUS of one zero byte, stored low byte first.
    const QByteArray seven = QByteArray::fromHex("0002 0002 BF40 00");
    EXPECT_EQ(BinaryDocumentReader::checkHeader(seven), 2);
}

TEST(BinaryHeaderCheck, RefusesDamagedFiles)
{
    const QString corrupted = QStringLiteral("Corrupted settings file");
    const QByteArray good = documentOfVersion(4);

    EXPECT_EQ(headerError(QByteArray()), corrupted);
    EXPECT_EQ(headerError(good.left(6)), corrupted);
    for (qsizetype at : {qsizetype{4}, qsizetype{5}, qsizetype{6}, good.size() - 1}) {
        QByteArray damaged = good;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
        EXPECT_EQ(headerError(damaged), corrupted) << "byte " << at;
    }
    EXPECT_EQ(headerError(good.left(good.size() - 1)), corrupted);
    EXPECT_EQ(headerError(good + '\0'), corrupted);
}

TEST(BinaryHeaderCheck, VersionIsCheckedBeforeTheChecksum)
{
    const QString newer = QStringLiteral(
        "Configuration can not be opened, because it was created in a newer version of "
        "configurator");
    const std::pair<std::uint16_t, QString> cases[] = {
        {0, QStringLiteral("Invalid file format")},
        {1, QStringLiteral("Unsupported version of configuration")},
        {10, newer},
        {0x0100, newer},
    };
    for (const auto& [version, message] : cases) {
        QByteArray file = documentOfVersion(version);
        EXPECT_EQ(headerError(file), message);
        file[file.size() - 1] = static_cast<char>(file.back() ^ 0x40);
        EXPECT_EQ(headerError(file), message) << "with a wrong checksum";
    }
}

TEST(BinaryDocumentReader, ReadsTheHeaderFieldsAndBlocksAsWritten)
{
    const QByteArray file = documentOfVersion(4);
    BinaryDocumentReader in(file);
    EXPECT_FALSE(in.longForm());
    EXPECT_EQ(in.readUInt16("VersionPC"), 4);
    EXPECT_EQ(in.readUInt16("VersionModem"), 4);
    in.readUInt16("crc");
    EXPECT_EQ(in.readFloat64("DateTime"), 45000.5);
    ASSERT_TRUE(in.hasMoreBlocks());
    in.openElement();
    EXPECT_EQ(in.readUInt8("BlockType"), 13);
    EXPECT_EQ(in.readText("Name"), QStringLiteral("modem"));
    in.closeElement();
    EXPECT_FALSE(in.hasMoreBlocks());
    EXPECT_TRUE(BinaryDocumentReader(documentOfVersion(5)).longForm());
}

// The documents below have no header: the reader takes the form from the first two bytes,
// which here are not an odd version from 3 to 9, so block lengths are UInt16.
TEST(BinaryDocumentReader, SkipsFieldsALongerBlockStillHolds)
{
    BinaryDocumentReader in(QByteArray::fromHex("0006 0007 010203 04 09"));
    in.openElement();
    EXPECT_EQ(in.readUInt16("known", 1), 7);
    in.closeElement();  // 01 02 03 04 come from a newer writer
    EXPECT_EQ(in.readUInt8("next"), 9);
    EXPECT_FALSE(in.hasMoreBlocks());
}

TEST(BinaryDocumentReader, FieldsPastTheEndOfAShorterBlockAreAbsent)
{
    BinaryDocumentReader in(QByteArray::fromHex("0004 05 010203 09 0002 0001 41"));
    in.openElement();
    EXPECT_EQ(in.readUInt8("a"), 5);
    EXPECT_EQ(in.readInt32("b", -1), -1) << "3 bytes left: consumed, field absent";
    EXPECT_EQ(in.readUInt8("c", 4), 4);
    EXPECT_EQ(in.readText("d", QStringLiteral("def")), QStringLiteral("def"));
    in.closeElement();
    EXPECT_EQ(in.readUInt8("next"), 9);

    // A text whose count is there but whose bytes are cut off.
    in.openElement();
    EXPECT_EQ(in.readText("t", QStringLiteral("def")), QStringLiteral("def"));
    in.closeElement();
    EXPECT_EQ(in.readUInt8("after"), 0x41) << "the text's bytes outside the block stay";
}

TEST(BinaryDocumentReader, EmptyTextIsNotTheDefault)
{
    BinaryDocumentReader in(QByteArray::fromHex("0000"));
    const QString text = in.readText("t", QStringLiteral("def"));
    EXPECT_TRUE(text.isEmpty());
}

TEST(BinaryDocumentReader, LyingLengthsAreClampedToTheParent)
{
    // The outer block holds 4 bytes: the inner length field and 01 02. The inner block
    // claims 255 bytes but gets only the 2 its parent still has.
    BinaryDocumentReader in(QByteArray::fromHex("0004 00FF 0102 09 0A"));
    in.openElement();
    in.openElement();
    EXPECT_EQ(in.readUInt8("a"), 1);
    EXPECT_EQ(in.readUInt8("b"), 2);
    EXPECT_EQ(in.readUInt8("c", 99), 99);
    in.closeElement();
    EXPECT_EQ(in.readUInt8("d", 98), 98);
    in.closeElement();
    EXPECT_EQ(in.readUInt8("next"), 9);
    EXPECT_TRUE(in.hasMoreBlocks());

    // At the top level a length is clamped to the file.
    in.openElement();  // reads 0A and one missing byte: length absent, an empty block
    EXPECT_EQ(in.readUInt8("e", 5), 5);
    in.closeElement();
    EXPECT_FALSE(in.hasMoreBlocks());

    BinaryDocumentReader top(QByteArray::fromHex("00FF 01"));
    top.openElement();
    EXPECT_EQ(top.readUInt8("a"), 1);
    EXPECT_EQ(top.readUInt16("b", 7), 7);
    top.closeElement();
    EXPECT_FALSE(top.hasMoreBlocks());
    EXPECT_EQ(top.readInt64("past the end", -3), -3);
    EXPECT_EQ(top.readCount("n", {"x"}), 0);
}

TEST(BinaryDocumentReader, LongFormLengthsAreFourBytes)
{
    // Version 3: long form. The block claims 0xFFFFFFFF bytes; it is clamped to the file.
    BinaryDocumentReader in(QByteArray::fromHex("0003 0003 0000 FFFFFFFF 2A"));
    ASSERT_TRUE(in.longForm());
    in.readUInt16("VersionPC");
    in.readUInt16("VersionModem");
    in.readUInt16("crc");
    in.openElement();
    EXPECT_EQ(in.readUInt8("a"), 0x2A);
    EXPECT_EQ(in.readUInt8("b", 3), 3);
    in.closeElement();
    EXPECT_FALSE(in.hasMoreBlocks());
}

TEST(BinaryDocumentReader, CountsAreCappedByWhatTheBlockCanHold)
{
    // Four empty elements follow the count.
    BinaryDocumentReader four(QByteArray::fromHex("0004 0000 0000 0000 0000"));
    EXPECT_EQ(four.readCount("n", {"Item"}), 4);

    // Every counted element takes at least its length field.
    BinaryDocumentReader lying(QByteArray::fromHex("FFFF 0000 0000"));
    EXPECT_EQ(lying.readCount("n", {"Item"}), 2);
    BinaryDocumentReader oneByte(QByteArray::fromHex("FE 00 0000 0000 00"));
    EXPECT_EQ(oneByte.readCount("n", {"Action"}, true), 3);
    BinaryDocumentReader inBlock(QByteArray::fromHex("0004 0009 0000 AAAA AAAA"));
    inBlock.openElement();
    EXPECT_EQ(inBlock.readCount("n", {"Item"}), 1) << "the rest of the file is not the block's";

    // Group members are UInt16 fields.
    BinaryDocumentReader members(QByteArray::fromHex("0006 0001 0002 00"));
    EXPECT_EQ(members.readIndexedCount("n", "AbonentIx"), 2);
}

TEST(BinaryDocumentReader, AnswersXmlOnlyQueriesForTheWrittenName)
{
    BinaryDocumentReader in{QByteArray()};
    EXPECT_EQ(in.firstPresentName({"MessageSendDelay", "SMSSendDelay"}), "MessageSendDelay");
    EXPECT_FALSE(in.hasAttribute("MessageSendDelay"));
    EXPECT_TRUE(in.hasChildElements());
}

}  // namespace
