// A vendor's module read the way the window reads it: through the reader program.

#include <gtest/gtest.h>

#include "MibTestFiles.h"
#include "model/MibImport.h"
#include "snmp/MibReaderProcess.h"

namespace telmara {
namespace {

using testing::kVendorModule;
using testing::MibFolder;
using testing::shippedMibFolder;

// Gtest builds a new fixture for every test, so each test reads the vendor module afresh and
// instance texts set in one test never reach another.
class MibVendorModuleTest : public ::testing::Test {
protected:
    MibVendorModuleTest()
    {
        file = folder.write(QStringLiteral("ACME-METER-MIB.my"), kVendorModule);
        // The shipped folder supplies the standard imports; ACME-TC and ACME-SMI exist neither
        // there nor beside the file.
        result = MibReaderProcess(QStringLiteral(TELMARA_MIB_READER))
                     .read({{shippedMibFolder()}, {file}, false});
        // Gives rows their starting instance texts, which
        // RowsStartWithIndexValuesWhereEveryIndexIsANumber expects to find as "1.1" on meterPower.
        initMibInstanceIds(result.tree);
    }

    // Throws instead of returning null, so an absent label fails the test at once. The const_cast
    // is needed because findByLabel hands out const pointers while tests set instance texts, and
    // result itself is not const.
    MibObject& object(const char* label)
    {
        const MibObject* o = result.tree.findByLabel(QString::fromLatin1(label));
        if (!o) throw std::runtime_error(std::string("no ") + label);
        return const_cast<MibObject&>(*o);
    }

    MibFolder folder;
    QString file;
    MibReadResult result;
};

TEST_F(MibVendorModuleTest, MissingImportsAreNamedAndWhatWasParsedIsRead)
{
    EXPECT_TRUE(result.failedFiles.empty());
    // Each missing import is named once, with index 0 of the only file, in the order the IMPORTS
    // clause gives them.
    EXPECT_EQ(result.missingModules,
              (std::vector<MibMissingModule>{{0, QStringLiteral("ACME-TC")},
                                             {0, QStringLiteral("ACME-SMI")}}));
    for (const MibMessage& m : result.messages)
        EXPECT_NE(m.level, MibMessage::Level::Error) << m.text.toStdString();

    // 61234 under enterprises, then 1 for meterObjects and 10 for meterSerial.
    EXPECT_EQ(object("meterSerial").oid(), QStringLiteral("1.3.6.1.4.1.61234.1.10"));
    EXPECT_EQ(object("meterPower").type, mibTypeGauge);
    // Only what hangs from the missing node is lost.
    EXPECT_EQ(result.tree.findByLabel(QStringLiteral("meterModel")), nullptr);
}

TEST_F(MibVendorModuleTest, AnObjectOfAnUnknownTypeIsShownButNotImported)
{
    const MibObject& supply = object("meterSupply");
    EXPECT_TRUE(supply.hasUnresolvedType());
    // The type comes from the missing ACME-TC, so the object stays in the tree but its row kind
    // keeps it out of an import.
    EXPECT_EQ(mibRowKind(result.tree, supply), MibRowKind::UnresolvedType);
    EXPECT_FALSE(object("meterName").hasUnresolvedType());
    EXPECT_FALSE(object("meterObjects").hasUnresolvedType());
    EXPECT_EQ(mibRowKind(result.tree, object("acmeMeter")), MibRowKind::Folder);
}

TEST_F(MibVendorModuleTest, SiblingsComeByNumericSubIdentifier)
{
    QStringList labels;
    // Defined as 10, 2, 3, 20 and on, they must come out 2, 3, 10, 20, 21, 22, 23: by number,
    // where text order would put 10 before 2.
    for (const auto& child : object("meterObjects").children) labels << child->label;
    EXPECT_EQ(labels, QStringList({"meterName", "meterSupply", "meterSerial", "meterChannelTable",
                                   "meterPortTable", "meterPeerTable", "meterNeighbourTable"}));
    // Every level, down from the roots.
    result.tree.forEach([](const MibObject& o) {
        // Starts at the second child and compares each with the one before it; equal sub-ids pass.
        for (std::size_t i = 1; i < o.children.size(); ++i)
            EXPECT_LE(o.children[i - 1]->subid, o.children[i]->subid) << o.label.toStdString();
    });
}

TEST_F(MibVendorModuleTest, TableInstancesEncodeEveryIndexByItsType)
{
    const QString base = QStringLiteral(".1.3.6.1.4.1.61234.1.");
    struct Case {
        const char* column;
        const char* text;
        std::int64_t high;
        QStringList oids;  // after base
    };
    // meterPower is column 3 of entry 20.1, and its text gives meterId then meterChannel. High 5
    // runs the last value from 3 to 5, giving three OIDs, while -1 gives one. A quoted text
    // becomes its length then its bytes, so "eth0" is 4 then 101.116.104.48.
    const Case cases[] = {
        {"meterPower", "2.3", 5, {"20.1.3.2.3", "20.1.3.2.4", "20.1.3.2.5"}},
        {"meterPower", " 7 . 1 ", -1, {"20.1.3.7.1"}},
        {"meterPortBaud", "\"eth0\"", -1, {"21.1.2.4.101.116.104.48"}},
        {"meterPortBaud", "\"a\\\"b\"", -1, {"21.1.2.3.97.34.98"}},
        // The IMPLIED string goes without its length.
        {"meterPeerState", "10.0.0.1.\"ab\"", -1, {"22.1.3.10.0.0.1.97.98"}},
        // A fixed-size string goes without its length too.
        {"meterNeighbourSeen", "\"ABCDEF\"", -1, {"23.1.2.65.66.67.68.69.70"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MibObject& column = object(c.column);
        column.instanceText = QString::fromUtf8(c.text);
        // Set in every case, because the objects keep values from the case before; -1 clears the 5
        // of the first case.
        column.highInstance = c.high;
        const MibInstanceOids made = mibInstanceOids(result.tree, column);
        EXPECT_EQ(made.error, QString());
        QStringList expected;
        for (const QString& oid : c.oids) expected << base + oid;
        EXPECT_EQ(made.oids, expected);
    }
}

TEST_F(MibVendorModuleTest, IndexValuesThatDoNotFitAreRefusedWithTheReason)
{
    struct Case {
        const char* column;
        const char* text;
        const char* reason;
    };
    // Each reason is matched by part of its text. They cover too few or too many values, a text
    // where a number goes or the reverse, 300 as a part of an IP address, and three bytes where
    // the MacAddress column needs six.
    const Case cases[] = {
        {"meterPower", "2", "the index meterChannel has no value"},
        {"meterPower", "2.3.4", "more values than indexes"},
        {"meterPower", "2.\"x\"", "meterChannel needs a number"},
        {"meterPortBaud", "eth0", "not numbers and quoted texts"},
        {"meterPortBaud", "5", "meterPortName needs a text in double quotes"},
        {"meterPeerState", "10.0.300.1.\"ab\"", "needs an address"},
        {"meterNeighbourSeen", "\"ABC\"", "needs a text of 6 bytes"},
        {"meterPower", "", "not numbers and quoted texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MibObject& column = object(c.column);
        column.instanceText = QString::fromUtf8(c.text);
        const MibInstanceOids made = mibInstanceOids(result.tree, column);
        EXPECT_TRUE(made.oids.isEmpty());
        EXPECT_TRUE(made.error.contains(QString::fromLatin1(c.reason))) << made.error.toStdString();
        // The message must also name the column the text was set on.
        EXPECT_TRUE(made.error.contains(column.label));
    }
}

TEST_F(MibVendorModuleTest, RowsStartWithIndexValuesWhereEveryIndexIsANumber)
{
    // meterChannelEntry is indexed by two integers only, so it takes index text.
    EXPECT_TRUE(mibRowTakesIndexText(result.tree, object("meterChannelEntry")));
    EXPECT_EQ(object("meterPower").instanceText, QStringLiteral("1.1"));
    // meterPortBaud sits under a string index, so its text starts empty.
    EXPECT_EQ(object("meterPortBaud").instanceText, QString());
    // Setting the text on the row changes it on its column meterPower too.
    setMibInstanceText(object("meterChannelEntry"), QStringLiteral("4.2"));
    EXPECT_EQ(object("meterPower").instanceText, QStringLiteral("4.2"));

    // A row indexed by one plain integer keeps its range of numbers.
    const MibReadResult standard =
        MibReaderProcess(QStringLiteral(TELMARA_MIB_READER)).read({{shippedMibFolder()}, {}, true});
    const MibObject* ifEntry = standard.tree.findByLabel(QStringLiteral("ifEntry"));
    ASSERT_NE(ifEntry, nullptr);
    EXPECT_FALSE(mibRowTakesIndexText(standard.tree, *ifEntry));
}

}  // namespace
}  // namespace telmara
