// The "Actions" element: conditional fields, self references and the defaults of absent
// fields.

#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "SettingsDump.h"
#include "SettingsFixture.h"
#include "settings/ActionsBlock.h"
#include "settings/encoding/BinaryDocumentReader.h"
#include "settings/encoding/BinaryDocumentWriter.h"
#include "settings/encoding/XmlDocumentReader.h"
#include "settings/encoding/XmlDocumentWriter.h"

using namespace telmara;
using telmara::test::ByteBuilder;

namespace {

// Holds one Configuration and one set of options shared by every write and read, so groups
// registered on config count on both sides. Writes pass the owner reference as both owner
// arguments of writeActions.
struct ActionsIo {
    Configuration config;
    SaveOptions saveOptions;
    LoadOptions loadOptions;

    QByteArray writeBinary(const SchedEventActions& actions, const QString& owner)
    {
        BinaryDocumentWriter out(false);
        WriteContext ctx{config, out, saveOptions};
        writeActions(ctx, actions, owner, owner);
        return out.finish();
    }
    QByteArray writeXml(const SchedEventActions& actions, const QString& owner)
    {
        XmlDocumentWriter out;
        out.writeHeader(2, 0);
        WriteContext ctx{config, out, saveOptions};
        writeActions(ctx, actions, owner, owner);
        return out.finish();
    }
    // Reads an "Actions" element that follows a version-2 header.
    SchedEventActions readBinary(const QByteArray& element, const QString& owner)
    {
        BinaryDocumentReader in(ByteBuilder::document(2, element));
        // Steps over the header fields that precede the element, so the reader stands at the start
        // of "Actions".
        for (int i = 0; i < 3; ++i) in.readUInt16("header");
        in.readFloat64("DateTime");
        return read(in, owner);
    }
    SchedEventActions readXml(const QByteArray& document, const QString& owner)
    {
        XmlDocumentReader in(document);
        return read(in, owner);
    }
    SchedEventActions read(DocumentReader& in, const QString& owner)
    {
        ReadContext ctx{config, in, loadOptions, 0, nullptr, nullptr, {}};
        SchedEventActions actions;
        readActions(ctx, actions, owner);
        return actions;
    }
};

TEST(ActionsBlock, ConditionFieldsFollowOperatorsAndSecondCondition)
{
    ActionsIo io;
    SchedEventActions actions;
    TSchedEventAction& a = actions.append();
    a.UseCondition = true;
    a.WhatToCompare = QStringLiteral("[Dev.A]");
    a.Comparation = 6;
    a.CompareWithVal1 = QStringLiteral("1");
    a.CompareWithVal2 = QStringLiteral("2");
    a.SecondCondition = 2;
    a.WhatToCompare2 = QStringLiteral("[B]");
    a.Comparation2 = 5;
    a.CompareWithVal3 = QStringLiteral("3");
    // No bytes for this value appear in the expected layout below: after second-condition 2 and
    // operator 5, only one comparison value is written.
    a.CompareWithVal4 = QStringLiteral("not stored");
    a.DelayCondition = 0x0102;
    a.ActionType = TTaskType::tsSendMessageToGroup;
    a.AlarmText = QStringLiteral("hi");
    a.AlarmGroup = 9;  // names no group: stored as 0, kept in the record
    a.sendByOption = TSendByOptions::fromByte(6);
    a.msgReceivers = TMessageReceivers::mrInitiatorOrAbGroup;
    TSchedEventAction& plain = actions.append();
    plain.WhatToCompare = QStringLiteral("ignored without a condition");
    plain.Comparation = 9;
    plain.ActionType = TTaskType::tsSendUSSD;
    plain.CommandName = QStringLiteral("*100#");
    plain.ValueToSet = QStringLiteral("[str.B]");

    ByteBuilder b;
    b.open().u8(2);
    // For the first action, the condition flag is followed by the reference, operator 6 with two
    // values, second condition 2, the second reference and operator 5 with one value.
    b.open().u8(1).text("[Dev.A]").u8(6).text("1").text("2").u8(2).text("[B]").u8(5).text("3");
    // The details carry group 0 for the unknown group 9, and DelayCondition follows the details as
    // a 16-bit field.
    b.u8(1).open().text("hi").u8(0).u8(0).u8(6).u8(1).close().u16(0x0102).u8(0).close();
    // The plain action has condition flag 0, so its comparison fields are skipped and its type
    // follows directly.
    b.open().u8(0).u8(7).open().text("*100#").text("[str.B]").close().close();
    b.close();
    EXPECT_EQ(io.writeBinary(actions, QStringLiteral("[Dev.X]")).toHex(' '), b.bytes().toHex(' '));
    // Writing stores 0 but leaves the record's own group number untouched.
    EXPECT_EQ(actions[0].AlarmGroup, 9);
}

TEST(ActionsBlock, SelfReferenceIsStoredEmptyAndReadAsTheOwnerReference)
{
    for (const bool human : {false, true}) {
        ActionsIo io;
        SchedEventActions actions;
        for (const char* what : {"[Pump.Level]", "[Pump.Other]", "[Level]"}) {
            TSchedEventAction& a = actions.append();
            a.UseCondition = true;
            a.WhatToCompare = QString::fromLatin1(what);
            a.ActionType = TTaskType::tsReboot;
        }
        const QString full = QStringLiteral("[Pump.Level]");
        const QString shortRef = QStringLiteral("[Level]");
        // Written with the full owner reference "[Pump.Level]" and read back with the short
        // "[Level]". Both the self reference and "[Level]" come back as the reader's owner, while
        // "[Pump.Other]" is kept as written.
        const QByteArray stored =
            human ? io.writeXml(actions, full) : io.writeBinary(actions, full);
        const SchedEventActions back =
            human ? io.readXml(stored, shortRef) : io.readBinary(stored, shortRef);
        ASSERT_EQ(back.size(), 3) << human;
        EXPECT_EQ(back[0].WhatToCompare, shortRef) << human;
        EXPECT_EQ(back[1].WhatToCompare, QStringLiteral("[Pump.Other]")) << human;
        EXPECT_EQ(back[2].WhatToCompare, shortRef) << human;
    }
}

TEST(ActionsBlock, EveryKindRoundTripsInBothEncodings)
{
    // A task has no reference of its own: its empty references stay empty.
    const SchedEventActions actions = test::everyKindOfAction({});
    for (const bool human : {false, true}) {
        ActionsIo io;
        // Groups 2 and 3 are registered on the config used for both writing and reading, so
        // actions that name these groups keep their numbers instead of being written as 0.
        io.config.recipients().AppendAbonentGroup(2, QStringLiteral("A"), {});
        io.config.recipients().AppendAbonentGroup(3, QStringLiteral("B"), {});
        const SchedEventActions back = human ? io.readXml(io.writeXml(actions, {}), {})
                                             : io.readBinary(io.writeBinary(actions, {}), {});
        const QStringList expected = test::dumpActions(actions, "t");
        // Matching dumps show that every dumped field of every action survived the round trip; the
        // encoding name is printed when one does not.
        EXPECT_EQ(test::firstDifference(test::dumpActions(back, "t"), expected), "") << human;
    }
}

TEST(ActionsBlock, XmlCarriesNoCountAndTheLeadingEdgeAsItsOwnAttribute)
{
    ActionsIo io;
    SchedEventActions actions;
    TSchedEventAction& a = actions.append();
    a.UseCondition = true;
    a.ActionType = TTaskType::tsSetVariable;
    a.ExtraConditionOptions = {TExtraConditionOption::ecoOnlyLeadingEdge};
    const QByteArray xml = io.writeXml(actions, {});
    EXPECT_TRUE(xml.contains("OnlyLeadingEdge=\"1\"")) << xml.constData();
    EXPECT_FALSE(xml.contains("ExtraConditionOptions"));
    EXPECT_FALSE(xml.contains("ActionsNumber"));
}

// An action type, and whether reading that type with no option set given should yield
// OnlyLeadingEdge.
struct LeadingEdgeCase {
    int actionType;
    bool leadingEdge;
};

// Lets gtest name a failing parameter by its action type.
void PrintTo(const LeadingEdgeCase& c, std::ostream* os)
{
    *os << "type " << c.actionType;
}

class ActionsLeadingEdgeDefault : public testing::TestWithParam<LeadingEdgeCase> {};

TEST_P(ActionsLeadingEdgeDefault, AbsentOptionFollowsTheActionType)
{
    const auto [type, expected] = GetParam();
    ActionsIo io;
    const QByteArray xml = QStringLiteral(
                               "<Settings><Actions><Action UseCondition=\"1\" ActionType=\"%1\">"
                               "<ActionDetails/></Action></Actions></Settings>")
                               .arg(type)
                               .toUtf8();
    // Binary: the action ends right after its details, before the condition's tail.
    ByteBuilder b;
    // The bytes are a list of one action with condition flag 1, an empty reference, operator 0,
    // one empty value, no second condition and then the type under test.
    b.open().u8(1).open().u8(1).text("").u8(0).text("").u8(0).u8(static_cast<unsigned>(type));
    b.open().close().close().close();
    const auto leading = TExtraConditionOption::ecoOnlyLeadingEdge;
    const SchedEventActions fromXml = io.readXml(xml, {});
    const SchedEventActions fromBinary = io.readBinary(b.bytes(), {});
    ASSERT_EQ(fromXml.size(), 1);
    ASSERT_EQ(fromBinary.size(), 1);
    EXPECT_EQ(fromXml[0].ExtraConditionOptions.contains(leading), expected);
    EXPECT_EQ(fromBinary[0].ExtraConditionOptions.contains(leading), expected);
}

// Types 2 and 5 default to no leading edge; each other type listed defaults to it.
INSTANTIATE_TEST_SUITE_P(ByType, ActionsLeadingEdgeDefault,
                         testing::Values(LeadingEdgeCase{0, true}, LeadingEdgeCase{1, true},
                                         LeadingEdgeCase{2, false}, LeadingEdgeCase{3, true},
                                         LeadingEdgeCase{4, true}, LeadingEdgeCase{5, false},
                                         LeadingEdgeCase{6, true}, LeadingEdgeCase{7, true},
                                         LeadingEdgeCase{10, true}));

TEST(ActionsBlock, AbsentFieldsGetTheirDefaults)
{
    ActionsIo io;
    const QByteArray xml =
        "<Settings><Actions>"
        "<Action UseCondition=\"0\" WhatToCompare=\"[x]\" ActionType=\"1\">"
        "<ActionDetails AlarmText=\"t\"/></Action>"
        "</Actions></Settings>";
    // UseCondition="0" discards WhatToCompare, and the absent send-by option reads as 255.
    const SchedEventActions a = io.readXml(xml, QStringLiteral("[owner]"));
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].sendByOption.toByte(), 255);
    EXPECT_TRUE(a[0].WhatToCompare.isEmpty());
    EXPECT_EQ(a[0].AlarmText, QStringLiteral("t"));

    // An owner element without child elements has no actions.
    EXPECT_EQ(io.readXml("<Settings/>", {}).size(), 0);
}

}  // namespace
