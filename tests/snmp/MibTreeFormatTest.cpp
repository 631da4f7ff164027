/*
 * Checks the text form that carries a MibReadResult between processes. writeMibReadResult followed
 * by readMibReadResult must give back every field, the parent links and the order of the tree.
 * readMibReadResult must throw MibFormatError on each malformed input listed at the end instead of
 * returning a partial result.
 */
#include <gtest/gtest.h>

#include "snmp/MibTreeFormat.h"

namespace telmara {
namespace {

// Fills every field with values the format must escape or keep at their limits. These are a
// backslash and a tab in a label, a CRLF and a literal backslash-n in a description, a tab and a
// newline in a message, and the largest 32-bit sub-id. A file index of -1 stands for entries tied
// to no file.
MibReadResult sample()
{
    MibReadResult r;
    auto root = std::make_unique<MibObject>();
    root->label = QStringLiteral("iso");
    root->subid = 1;
    auto row = std::make_unique<MibObject>();
    row->label = QStringLiteral("entry\\with\ttab");
    row->subid = 4294967295u;
    row->indexes = {{QStringLiteral("a"), false}, {QStringLiteral("b"), true}};
    row->augments = QStringLiteral("other");
    row->description = QStringLiteral("line 1\r\n  line \\n 2\n");
    row->module = QStringLiteral("TEST-MIB");
    row->fixedLength = 6;
    auto leaf = std::make_unique<MibObject>();
    leaf->label = QStringLiteral("leaf");
    leaf->subid = 7;
    leaf->type = 11;
    leaf->access = 19;
    row->appendChild(std::move(leaf));
    root->appendChild(std::move(row));
    r.tree.roots.push_back(std::move(root));
    auto second = std::make_unique<MibObject>();
    second->label = QStringLiteral("joint-iso-ccitt");
    second->subid = 2;
    r.tree.roots.push_back(std::move(second));
    r.messages = {{MibMessage::Level::Error, 0, QStringLiteral("bad\tthing\nhere")},
                  {MibMessage::Level::Info, -1, QStringLiteral("note")}};
    // Kept ascending, since the filesOutOfOrder case shows the reader refuses F lines that go
    // down.
    r.failedFiles = {0, 3};
    r.missingModules = {{0, QStringLiteral("ACME-TC")}, {-1, QStringLiteral("A\tB")}};
    return r;
}

TEST(MibTreeFormat, RoundTripKeepsEveryFieldAndTheShape)
{
    const MibReadResult in = sample();
    const MibReadResult out = readMibReadResult(writeMibReadResult(in));
    EXPECT_EQ(out.messages, in.messages);
    EXPECT_EQ(out.failedFiles, in.failedFiles);
    EXPECT_EQ(out.missingModules, in.missingModules);
    ASSERT_EQ(out.tree.roots.size(), 2u);
    const MibObject& root = *out.tree.roots[0];
    ASSERT_EQ(root.children.size(), 1u);
    const MibObject& row = *root.children[0];
    const MibObject& want = *in.tree.roots[0]->children[0];
    EXPECT_EQ(row.label, want.label);
    EXPECT_EQ(row.subid, want.subid);
    EXPECT_EQ(row.indexes, want.indexes);
    EXPECT_EQ(row.augments, want.augments);
    EXPECT_EQ(row.description, want.description);
    EXPECT_EQ(row.module, want.module);
    EXPECT_EQ(row.fixedLength, 6u);
    // The parent link must point into the tree just read, at its own root, not at the sample's.
    EXPECT_EQ(row.parent, &root);
    ASSERT_EQ(row.children.size(), 1u);
    EXPECT_EQ(row.children[0]->type, 11);
    EXPECT_EQ(row.children[0]->access, 19);
    // The OID is made from the sub-ids down the parents, so seeing 4294967295 here shows the full
    // 32-bit range survives.
    EXPECT_EQ(row.children[0]->oid(), QStringLiteral("1.4294967295.7"));
    EXPECT_EQ(out.tree.roots[1]->label, QStringLiteral("joint-iso-ccitt"));
}

struct Malformed {
    const char* name;
    QByteArray bytes;
};

// Each Malformed value becomes its own test, named by its name field through the lambda that ends
// the instantiation.
class MibTreeFormatRejects : public ::testing::TestWithParam<Malformed> {};

TEST_P(MibTreeFormatRejects, WithAFormatError)
{
    EXPECT_THROW(readMibReadResult(GetParam().bytes), MibFormatError);
}

// One object line the reader accepts, for a root labelled iso with sub-id 1. Cases put it before
// or after the line under test.
const QByteArray kObject = "N\t0\t1\t0\t0\tiso\t\t\t\t0\t\n";

// Together the cases require a version 2 header and an END with nothing after it. Depth must start
// at 0, rise by at most one and never reach 129. Sub-ids are plain digits from 0 to 4294967295,
// and siblings come in ascending order. Fixed lengths stop below 65536, only known escapes are
// allowed, and F lines must ascend.
INSTANTIATE_TEST_SUITE_P(
    Cases, MibTreeFormatRejects,
    ::testing::Values(
        Malformed{"empty", ""}, Malformed{"otherHeader", "TELMARA-MIB 1\nEND\n"},
        Malformed{"noEnd", "TELMARA-MIB 2\n" + kObject},
        Malformed{"dataAfterEnd", "TELMARA-MIB 2\nEND\n" + kObject},
        Malformed{"childWithoutParent", "TELMARA-MIB 2\nN\t1\t1\t0\t0\tx\t\t\t\t0\t\nEND\n"},
        Malformed{"depthJump", "TELMARA-MIB 2\n" + kObject + "N\t2\t1\t0\t0\tx\t\t\t\t0\t\nEND\n"},
        Malformed{"subidTooLarge", "TELMARA-MIB 2\nN\t0\t4294967296\t0\t0\tx\t\t\t\t0\t\nEND\n"},
        Malformed{"negativeSubid", "TELMARA-MIB 2\nN\t0\t-1\t0\t0\tx\t\t\t\t0\t\nEND\n"},
        Malformed{"hugeNumber",
                  "TELMARA-MIB 2\nN\t0\t99999999999999999999\t0\t0\tx\t\t\t\t0\t\nEND\n"},
        Malformed{"signInNumber", "TELMARA-MIB 2\nN\t0\t+1\t0\t0\tx\t\t\t\t0\t\nEND\n"},
        Malformed{"tooDeep", "TELMARA-MIB 2\nN\t129\t1\t0\t0\tx\t\t\t\t0\t\nEND\n"},
        Malformed{"missingField", "TELMARA-MIB 2\nN\t0\t1\t0\t0\tx\t\t\t0\t\nEND\n"},
        Malformed{"unknownEscape", "TELMARA-MIB 2\nN\t0\t1\t0\t0\tx\\q\t\t\t\t0\t\nEND\n"},
        Malformed{"escapeAtEnd", "TELMARA-MIB 2\nN\t0\t1\t0\t0\tx\\\t\t\t\t0\t\nEND\n"},
        Malformed{"emptyImpliedIndex", "TELMARA-MIB 2\nN\t0\t1\t0\t0\tx\t\t\t*\t0\t\nEND\n"},
        Malformed{"badLevel", "TELMARA-MIB 2\nM\t3\t0\ttext\nEND\n"},
        Malformed{"filesOutOfOrder", "TELMARA-MIB 2\nF\t2\nF\t1\nEND\n"},
        Malformed{"unknownLine", "TELMARA-MIB 2\nX\nEND\n"},
        Malformed{"emptyLine", "TELMARA-MIB 2\n\nEND\n"},
        Malformed{"siblingsOutOfOrder",
                  "TELMARA-MIB 2\nN\t0\t2\t0\t0\tb\t\t\t\t0\t\n" + kObject + "END\n"},
        Malformed{"childrenOutOfOrder", "TELMARA-MIB 2\n" + kObject +
                                            "N\t1\t9\t0\t0\tb\t\t\t\t0\t\n"
                                            "N\t1\t3\t0\t0\tc\t\t\t\t0\t\nEND\n"},
        Malformed{"fixedLengthTooLarge", "TELMARA-MIB 2\nN\t0\t1\t2\t0\tx\t\t\t\t65536\t\nEND\n"},
        Malformed{"emptyMissingModule", "TELMARA-MIB 2\nI\t0\t\nEND\n"},
        Malformed{"missingModuleFile", "TELMARA-MIB 2\nI\tx\tA-MIB\nEND\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace telmara
