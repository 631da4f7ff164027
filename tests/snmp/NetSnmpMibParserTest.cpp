/*
 * Runs parseMibModules inside the test process against the shipped modules and small modules
 * written per test. Standard and test objects must come out with their OIDs, types, access,
 * module, indexes and augments. Imports resolve only through the listed folders, the earlier
 * folder winning a name clash. Objects under unknown parents are left out while their file still
 * counts as read, each unreadable file is reported by its place in the list, and nothing from one
 * call remains in the next.
 */
#include <gtest/gtest.h>

#include "MibTestFiles.h"
#include "model/MibImport.h"
#include "snmp/NetSnmpMibParser.h"

namespace telmara {
namespace {

using testing::kTestModule;
using testing::MibFolder;
using testing::shippedMibFolder;

// Collects the texts of every message whose level is not Info, so comparing with an empty list
// prints the offending texts when a test fails.
QStringList problems(const MibReadResult& r)
{
    QStringList texts;
    for (const MibMessage& m : r.messages)
        if (m.level != MibMessage::Level::Info) texts << m.text;
    return texts;
}

TEST(NetSnmpMibParser, ShippedModulesLoadCleanlyWithTheStandardObjects)
{
    // No files are given, but with the last member set every module in the shipped folder is
    // loaded.
    const MibReadResult r = parseMibModules({{shippedMibFolder()}, {}, true});
    EXPECT_EQ(problems(r), QStringList());
    EXPECT_TRUE(r.failedFiles.empty());

    const MibObject* sysDescr = r.tree.findByLabel(QStringLiteral("sysDescr"));
    ASSERT_NE(sysDescr, nullptr);
    // sysDescr is 1 under system, which is 1.3.6.1.2.1.1.
    EXPECT_EQ(sysDescr->oid(), QStringLiteral("1.3.6.1.2.1.1.1"));
    EXPECT_EQ(sysDescr->type, mibTypeOctetString);
    EXPECT_EQ(sysDescr->access, mibAccessReadOnly);
    EXPECT_EQ(sysDescr->module, QStringLiteral("SNMPv2-MIB"));
    EXPECT_FALSE(sysDescr->description.isEmpty());

    const MibObject* hcIn = r.tree.findByLabel(QStringLiteral("ifHCInOctets"));
    ASSERT_NE(hcIn, nullptr);
    EXPECT_EQ(hcIn->oid(), QStringLiteral("1.3.6.1.2.1.31.1.1.1.6"));
    EXPECT_EQ(hcIn->type, mibTypeCounter64);

    const MibObject* ifXEntry = r.tree.findByLabel(QStringLiteral("ifXEntry"));
    ASSERT_NE(ifXEntry, nullptr);
    EXPECT_EQ(ifXEntry->augments, QStringLiteral("ifEntry"));
    // ifXEntry has no INDEX of its own. mibRowIndexes follows its AUGMENTS to ifEntry and returns
    // ifIndex.
    EXPECT_EQ(mibRowIndexes(r.tree, *ifXEntry),
              (std::vector<MibIndex>{{QStringLiteral("ifIndex"), false}}));
    const MibObject* rcv = r.tree.findByLabel(QStringLiteral("ifRcvAddressEntry"));
    ASSERT_NE(rcv, nullptr);
    // A row with its own INDEX keeps both parts in their order, neither of them IMPLIED.
    EXPECT_EQ(rcv->indexes,
              (std::vector<MibIndex>{{QStringLiteral("ifIndex"), false},
                                     {QStringLiteral("ifRcvAddressAddress"), false}}));
}

TEST(NetSnmpMibParser, CopiesTablesIndexesAugmentsAndDescriptions)
{
    MibFolder folder;
    const QString file = folder.write(QStringLiteral("test.mib"), kTestModule);
    const MibReadResult r = parseMibModules({{shippedMibFolder()}, {file}, false});
    EXPECT_EQ(problems(r), QStringList());
    EXPECT_TRUE(r.failedFiles.empty());

    const MibObject* entry = r.tree.findByLabel(QStringLiteral("testEntry"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->oid(), QStringLiteral("1.3.6.1.4.1.99999.1.2.1"));
    EXPECT_EQ(entry->indexes, (std::vector<MibIndex>{{QStringLiteral("testIndex"), false},
                                                     {QStringLiteral("testKey"), true}}));
    // testIndex, testKey and testCount, sorted by their sub-ids 1, 2 and 3.
    ASSERT_EQ(entry->children.size(), 3u);
    EXPECT_EQ(entry->children[0]->label, QStringLiteral("testIndex"));  // ascending sub-ids
    EXPECT_EQ(entry->children[2]->label, QStringLiteral("testCount"));

    const MibObject* ext = r.tree.findByLabel(QStringLiteral("testExtEntry"));
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->augments, QStringLiteral("testEntry"));
    // A row declared with AUGMENTS stores no indexes of its own.
    EXPECT_TRUE(ext->indexes.empty());

    const MibObject* name = r.tree.findByLabel(QStringLiteral("testName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->access, mibAccessReadWrite);
    EXPECT_EQ(name->module, QStringLiteral("TEST-MIB"));
    EXPECT_TRUE(name->description.contains(QStringLiteral("Second line.")));
    const MibObject* limit = r.tree.findByLabel(QStringLiteral("testLimit"));
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->access, mibAccessReadCreate);
}

TEST(NetSnmpMibParser, ImportsResolveThroughTheGivenFoldersOnly)
{
    MibFolder folder;
    // BASE-MIB sits in a sub-folder that is searched only when it is listed among the folders.
    folder.write(QStringLiteral("base/BASE-MIB.txt"), R"(BASE-MIB DEFINITIONS ::= BEGIN
IMPORTS enterprises FROM SNMPv2-SMI;
baseRoot OBJECT IDENTIFIER ::= { enterprises 4242 }
END
)");
    const QString user = folder.write(QStringLiteral("user/USER-MIB.txt"),
                                      R"(USER-MIB DEFINITIONS ::= BEGIN
IMPORTS OBJECT-TYPE, Integer32 FROM SNMPv2-SMI
        baseRoot FROM BASE-MIB;
userValue OBJECT-TYPE
    SYNTAX Integer32
    MAX-ACCESS read-only
    STATUS current
    DESCRIPTION "A value."
    ::= { baseRoot 1 }
END
)");
    const QString base = folder.path() + QStringLiteral("/base");

    // Listing the base folder lets the import resolve: enterprises, then 4242 for baseRoot and 1
    // for userValue.
    const MibReadResult found = parseMibModules({{shippedMibFolder(), base}, {user}, false});
    EXPECT_TRUE(found.failedFiles.empty());
    const MibObject* value = found.tree.findByLabel(QStringLiteral("userValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->oid(), QStringLiteral("1.3.6.1.4.1.4242.1"));

    // Without the folder the file is still read; the module is named, and only what hangs
    // from it is missing.
    const MibReadResult missing = parseMibModules({{shippedMibFolder()}, {user}, false});
    EXPECT_TRUE(missing.failedFiles.empty());
    // The unresolved module is named with index 0 of the only file, and the parser's complaints
    // show above Info level.
    EXPECT_EQ(missing.missingModules,
              (std::vector<MibMissingModule>{{0, QStringLiteral("BASE-MIB")}}));
    EXPECT_FALSE(problems(missing).isEmpty());
    EXPECT_EQ(missing.tree.findByLabel(QStringLiteral("userValue")), nullptr);
}

TEST(NetSnmpMibParser, AModuleInAnEarlierFolderWinsOverOneOfTheSameName)
{
    MibFolder folder;
    // Builds the same module name with a different sub-id, so the OID of userNode shows which copy
    // was read.
    const auto module = [](const char* subid) {
        return QByteArray(
                   "TWIN-MIB DEFINITIONS ::= BEGIN\nIMPORTS enterprises FROM SNMPv2-SMI;\n"
                   "twinRoot OBJECT IDENTIFIER ::= { enterprises ") +
               subid + " }\nEND\n";
    };
    folder.write(QStringLiteral("first/TWIN-MIB.txt"), module("1111"));
    folder.write(QStringLiteral("second/TWIN-MIB.txt"), module("2222"));
    const QString first = folder.path() + QStringLiteral("/first");
    const QString second = folder.path() + QStringLiteral("/second");
    const QString user = folder.write(QStringLiteral("USER-MIB.txt"),
                                      "USER-MIB DEFINITIONS ::= BEGIN\n"
                                      "IMPORTS twinRoot FROM TWIN-MIB;\n"
                                      "userNode OBJECT IDENTIFIER ::= { twinRoot 1 }\nEND\n");
    // Both orders are tried, so the copy that wins can only be the one in the folder listed first.
    for (const auto& [folders, oid] :
         {std::pair{QStringList{first, second, shippedMibFolder()}, "1.3.6.1.4.1.1111.1"},
          std::pair{QStringList{second, first, shippedMibFolder()}, "1.3.6.1.4.1.2222.1"}}) {
        const MibReadResult r = parseMibModules({folders, {user}, false});
        const MibObject* node = r.tree.findByLabel(QStringLiteral("userNode"));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->oid(), QString::fromLatin1(oid));
    }
}

TEST(NetSnmpMibParser, UnresolvedParentsLeaveTheirObjectsOut)
{
    MibFolder folder;
    // lostValue hangs from a name that is neither defined nor imported.
    const QString file = folder.write(QStringLiteral("ORPHAN-MIB.txt"),
                                      R"(ORPHAN-MIB DEFINITIONS ::= BEGIN
IMPORTS OBJECT-TYPE, Integer32, enterprises FROM SNMPv2-SMI;
homeRoot OBJECT IDENTIFIER ::= { enterprises 777 }
homeValue OBJECT-TYPE
    SYNTAX Integer32
    MAX-ACCESS read-only
    STATUS current
    DESCRIPTION "Placed."
    ::= { homeRoot 1 }
lostValue OBJECT-TYPE
    SYNTAX Integer32
    MAX-ACCESS read-only
    STATUS current
    DESCRIPTION "Its parent is nowhere."
    ::= { nowhere 1 }
END
)");
    const MibReadResult r = parseMibModules({{shippedMibFolder()}, {file}, false});
    EXPECT_NE(r.tree.findByLabel(QStringLiteral("homeValue")), nullptr);
    // Only the object with the unknown parent is dropped; the rest of the file is kept.
    EXPECT_EQ(r.tree.findByLabel(QStringLiteral("lostValue")), nullptr);
}

TEST(NetSnmpMibParser, UnreadableFilesAreReportedAndTheOthersRead)
{
    MibFolder folder;
    const QString good = folder.write(QStringLiteral("test.mib"), kTestModule);
    // The explicit length keeps the bytes after the leading NUL, which the const char* constructor
    // would stop at.
    const QString garbage =
        folder.write(QStringLiteral("garbage.mib"), QByteArray("\x00\xff{{{ ::= ::= }", 16));
    const QString broken = folder.write(QStringLiteral("BROKEN-MIB.txt"),
                                        "BROKEN-MIB DEFINITIONS ::= BEGIN\n"
                                        "IMPORTS OBJECT-TYPE FROM SNMPv2-SMI;\n"
                                        "x OBJECT-TYPE SYNTAX ::= { y\n");
    const QString absent = folder.path() + QStringLiteral("/absent.mib");
    // A file that does not exist and a directory are passed among the files, so both must be
    // reported rather than skipped.
    const MibReadResult r = parseMibModules(
        {{shippedMibFolder()}, {garbage, good, broken, absent, folder.path()}, false});
    // These are positions in the file list: garbage 0, broken 2, absent 3 and the folder itself 4.
    // good at 1 reads, and its testCount is found.
    EXPECT_EQ(r.failedFiles, (std::vector<int>{0, 2, 3, 4}));
    EXPECT_NE(r.tree.findByLabel(QStringLiteral("testCount")), nullptr);
}

TEST(NetSnmpMibParser, EachReadingStartsFromAnEmptyParser)
{
    MibFolder folder;
    const QString file = folder.write(QStringLiteral("test.mib"), kTestModule);
    const MibReadResult first = parseMibModules({{shippedMibFolder()}, {file}, false});
    ASSERT_NE(first.tree.findByLabel(QStringLiteral("testCount")), nullptr);
    // With no files and the flag clear, neither the test module from the first call nor the
    // standard objects remain, so each call starts with an empty parser.
    const MibReadResult second = parseMibModules({{shippedMibFolder()}, {}, false});
    EXPECT_EQ(second.tree.findByLabel(QStringLiteral("testCount")), nullptr);
    EXPECT_EQ(second.tree.findByLabel(QStringLiteral("sysDescr")), nullptr);
}

}  // namespace
}  // namespace telmara
