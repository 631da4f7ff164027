// Reading tag blocks: built-in tags updated by id, older XML forms, damaged input, and the
// report of items the writer cannot store.

#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "TagBlocksSupport.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"

using namespace telmara;
using test::ByteBuilder;
using test::DocForm;

namespace {

// Wraps the given block markup in a Settings root element with version attributes and a zero
// DateTime, and returns the UTF-8 bytes that the reader takes as an XML document.
QByteArray xmlDocument(const QString& blocks)
{
    return (QStringLiteral("<Settings VersionPC=\"2\" VersionModem=\"2\" DateTime=\"0\">") +
            blocks + QStringLiteral("</Settings>"))
        .toUtf8();
}

// Walks the system-tag subtree in preorder, bounded by fSystemTags through nextWithin, and
// compares ids only on nodes of the requested type. System values spell the field UniqueId and
// commands spell it UniqueID, so the branch is chosen at compile time. Returns null when no node
// matches.
template <typename Rec>
Rec* findById(const Configuration& config, TNodeType type, std::uint32_t id)
{
    for (TreeNode* n = config.fSystemTags; n; n = n->nextWithin(config.fSystemTags)) {
        auto* rec = n->is(type) ? n->dataAs<Rec>() : nullptr;
        if (!rec) continue;
        if constexpr (std::is_same_v<Rec, TSystemValueRec>) {
            if (rec->UniqueId == id) return rec;
        } else {
            if (rec->UniqueID == id) return rec;
        }
    }
    return nullptr;
}

// Counts the root itself plus every node below it, so a lone root gives 1 and a null root gives 0.
int nodeCount(const TreeNode* root)
{
    int count = 0;
    for (const TreeNode* n = root; n; n = n->nextWithin(root)) ++count;
    return count;
}

// The document tries to rename, re-comment, retype and add built-in tags. Only the fields the
// reader takes by id may change: options, actions, store options, AskGroup, AcceptGroup and send
// reaction.
TEST(SystemTagsRead, UpdateBuiltInTagsByIdOnly)
{
    Configuration config;
    // The tree dump and the id count are taken before reading, so the end of the test can show
    // that nothing outside the allowed fields moved.
    const QStringList before = test::dumpTagTree(config);
    const std::size_t ids = config.uniqueIds().size();
    test::readTagBlocks(config, xmlDocument(QStringLiteral(R"(
      <Block BlockType="33" AskGroup="0">
        <SystemTagsItems nodeType="4" StoreOption="2">
          <SysValue NodeType="5" Name="gsm" StoreOption="3">
            <SysValue NodeType="34" doActionsAlways="1">
              <ValueDetails UniqueId="663514825" Name="renamed" Comment="other" ValueType="2"
                            Options="8" DecimalPlaces="1"/>
              <Actions><Action UseCondition="1" WhatToCompare="" Comparation="2"
                CompareWithVal1="5" SecondCondition="0" ActionType="8"><ActionDetails/>
              </Action></Actions>
            </SysValue>
            <SysValue NodeType="34"><ValueDetails UniqueId="12345" Name="gsm_lon"/></SysValue>
          </SysValue>
          <SysValue NodeType="5" Name="nowhere" StoreOption="1">
            <SysValue NodeType="34"><ValueDetails UniqueId="476690341" Options="255"/></SysValue>
          </SysValue>
        </SystemTagsItems>
        <SystemTagsItems nodeType="6">
          <SysCommand UniqueID="164685357" Name="x" Comment="y" AcceptGroup="0"
                      CommandSendReaction="3"/>
          <SysCommand UniqueID="999" Name="reboot" AcceptGroup="0" CommandSendReaction="0"/>
        </SystemTagsItems>
      </Block>)")),
                        DocForm::Xml);

    // The tag is looked up by the document's id. Its name must still be the built-in "gsm_lat",
    // not "renamed", and its type and decimal places must also stay built-in although the document
    // gives other values.
    auto* lat = findById<TSystemValueRec>(config, TNodeType::ntSystemValue, 663514825);
    ASSERT_NE(lat, nullptr);
    EXPECT_EQ(lat->Name, QStringLiteral("gsm_lat"));
    EXPECT_EQ(lat->Comment,
              QStringLiteral("Latitude of the position determined by the base station"));
    EXPECT_EQ(lat->ValueType, 5);
    EXPECT_EQ(lat->DecimalPlaces, 8);
    EXPECT_EQ(lat->Options.toByte(), 8);
    EXPECT_TRUE(lat->Options2.contains(TTagOption2::toDoActionsAlways));
    ASSERT_EQ(lat->Actions.size(), 1);
    EXPECT_EQ(lat->Actions[0].WhatToCompare, QStringLiteral("[renamed]"));  // the stored name
    // A group the configuration does not have is skipped with its content.
    auto* lon = findById<TSystemValueRec>(config, TNodeType::ntSystemValue, 476690341);
    // The Options="255" inside that group therefore never reaches the tag, and its option byte
    // stays 0.
    EXPECT_EQ(lon->Options.toByte(), 0);

    // Id 164685357 keeps its built-in name although the document says "x". The second SysCommand,
    // id 999, matches no built-in id, so it changes nothing even though it is named "reboot".
    auto* reboot = findById<TSystemCommandRec>(config, TNodeType::ntSystemCommand, 164685357);
    EXPECT_EQ(reboot->Name, QStringLiteral("reboot"));
    EXPECT_EQ(reboot->AcceptGroup, 0);
    EXPECT_EQ(reboot->CommandSendReaction, TResultSendReaction::rsrSendInAnyCase);
    // StoreOption is taken from the folder level and from the "gsm" group level, each onto the
    // existing group record.
    EXPECT_EQ(config.systemValuesFolder()->dataAs<TValuesGroupRec>()->StoreOption,
              TStoreOption::soChanged);
    EXPECT_EQ(config.systemValuesFolder()->firstChild()->dataAs<TValuesGroupRec>()->StoreOption,
              TStoreOption::soDoNotSave);
    EXPECT_EQ(config.fSystemTags->dataAs<TSystemTags>()->AskGroup, 0);

    // Nothing else changed: no tag was added, no other built-in tag touched, no id taken.
    EXPECT_EQ(nodeCount(config.fSystemTags), nodeCount(Configuration().fSystemTags));
    // Neither the unknown value 12345 nor the command 999 may reserve an id in the configuration.
    EXPECT_EQ(config.uniqueIds().size(), ids);
    const QStringList after = test::dumpTagTree(config);
    // Allowed prefixes of dump lines. Every line that appears or disappears must start with one of
    // them; checking both directions catches fields that changed as well as fields that vanished.
    auto expectedChange = [](const QString& line) {
        for (const char* p : {"System tags/Values/gsm/gsm_lat.", "System tags/Commands/reboot.",
                              "System tags.AskGroup", "System tags/Values.StoreOption",
                              "System tags/Values/gsm.StoreOption"})
            if (line.startsWith(QLatin1String(p))) return true;
        return false;
    };
    for (const QString& line : after) {
        if (!before.contains(line)) {
            EXPECT_TRUE(expectedChange(line)) << line.toStdString();
        }
    }
    for (const QString& line : before) {
        if (!after.contains(line)) {
            EXPECT_TRUE(expectedChange(line)) << line.toStdString();
        }
    }
}

// Two older ways of giving command values. A plain "value" fills every one of ValsCount slots.
// Indexed "var" entries replace the indexed "value" entries and their count replaces ValsCount:
// with VarsCount 2, value0 "9" is dropped and ValsCount becomes 2.
TEST(CommandRead, OlderXmlFormsOfValues)
{
    Configuration config;
    // Builds one block 31 holding a channel, a device "Pump", an empty folder of node type 4 and a
    // commands folder with one command of ValueType 18. The attributes are spliced in through %1.
    auto commandXml = [](const char* attributes) {
        return QStringLiteral(
                   "<Block BlockType=\"31\"><CommChannel PortRole=\"1\" protocol=\"1\"/>"
                   "<Device Name=\"Pump\"><DeviceItems nodeType=\"4\"/><DeviceItems nodeType=\"6\">"
                   "<Command UniqueID=\"5000\" Name=\"C\" ValueType=\"18\" %1/>"
                   "</DeviceItems></Device></Block>")
            .arg(QLatin1String(attributes));
    };
    test::readTagBlocks(
        config,
        xmlDocument(commandXml("ValsCount=\"3\" value=\"7\"") +
                    commandXml("ValsCount=\"1\" value0=\"9\" VarsCount=\"2\" var0=\"[a]\" "
                               "var1=\"5\"")),
        DocForm::Xml);

    QList<const TCommandRec*> commands;
    // Only command nodes are collected. dataAs gives null for channels, devices and folders, so
    // those are left out, in tree order across both blocks.
    for (TreeNode* n = config.fCommChannels; n; n = n->nextWithin(config.fCommChannels))
        if (const auto* c = n->dataAs<TCommandRec>()) commands << c;
    ASSERT_EQ(commands.size(), 2);
    const std::vector<CommandValue> sevens(3, CommandValue{std::int64_t{7}});
    EXPECT_EQ(commands[0]->Values, sevens);  // one plain "value" stands for all
    EXPECT_EQ(commands[1]->ValsCount, 2);
    EXPECT_EQ(commands[1]->Values,
              (std::vector<CommandValue>{QStringLiteral("[a]"), QStringLiteral("5")}));
    EXPECT_EQ(commands[0]->UniqueId, 5000u);
    EXPECT_NE(commands[1]->UniqueId, 5000u);  // a repeated id is replaced
    EXPECT_GE(commands[1]->UniqueId, 1000u);
}

// At 64 nested groups the read succeeds. At 65 it must throw UserError with the corruption
// message, and ADD_FAILURE catches a read that returns normally.
TEST(GroupNesting, IsLimitedTo64Levels)
{
    for (int depth : {64, 65}) {
        QString xml = QStringLiteral("<Block BlockType=\"21\">");
        for (int i = 0; i < depth; ++i)
            xml += QStringLiteral("<Variable NodeType=\"22\" Name=\"g\">");
        xml += QStringLiteral("<Variable NodeType=\"23\" Name=\"v\"/>");
        for (int i = 0; i < depth; ++i) xml += QStringLiteral("</Variable>");
        xml += QStringLiteral("</Block>");
        Configuration config;
        if (depth == 64) {
            EXPECT_NO_THROW(test::readTagBlocks(config, xmlDocument(xml), DocForm::Xml));
            // 64 groups plus the inner variable plus the fVariables root gives depth + 2 nodes.
            EXPECT_EQ(nodeCount(config.fVariables), depth + 2);
            continue;
        }
        try {
            test::readTagBlocks(config, xmlDocument(xml), DocForm::Xml);
            ADD_FAILURE() << "read 65 levels";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Corrupted settings file: groups are nested "
                                                  "more than 64 levels deep"));
        }
    }
}

TEST(DamagedInput, CountsAreBoundedByTheBytesPresent)
{
    // Every count claims 65535 entries that the document does not hold.
    ByteBuilder b;
    // A hand-built binary-short document. Every count field is 0xFFFF while only one entry or none
    // follows, so a reader that trusted the counts would create tens of thousands of nodes.
    b.u16(2).u16(2).u16(0).f64(0);
    b.block(31).open().u8(1).text("").text("").text("").text("").text("").u8(1).close();
    b.u16(0xFFFF).open().text("Pump").open().u8(4).u8(0).u16(0xFFFF);
    b.open().u8(5).text("g").u8(0).u16(0xFFFF).close();
    b.close().close().close();
    b.block(21).u16(0).u8(0).u16(0xFFFF).close();
    Configuration config;
    test::readTagBlocks(config, b.bytes(), DocForm::BinaryShort);
    // The bound of 100 allows the few entries actually present but rules out anything near the
    // claimed 65535.
    EXPECT_LT(nodeCount(config.fCommChannels) + nodeCount(config.fVariables), 100);
}

// A document with every tag kind, cut at every length and with every byte set to 0xFF:
// reading never fails other than with a message for the user.
TEST(DamagedInput, TruncatedOrCorruptedDocumentsNeverBreakTheReader)
{
    // The source holds a device with a value group, a value with all option bits set, a variable
    // and a command, plus a variable group with a variable. Each is written in both binary forms.
    Configuration source;
    TreeNode* device = TreeAdder(source).addDevice(source.fCommChannels->firstChild());
    TreeNode* group = mainTreeAddValGroup(source, device->firstChild());
    mainTreeAddValue(source, group)->dataAs<TValueRec>()->Options = TTagOptions::fromByte(0xFF);
    mainTreeAddVariable(source, group);
    mainTreeAddCmd(source, device);
    mainTreeAddVariable(source, mainTreeAddVarGroup(source, source.fVariables));
    for (DocForm form : {DocForm::BinaryShort, DocForm::BinaryLong}) {
        const QByteArray doc = test::writeTagBlocks(source, form);
        // The first 14 bytes are always kept. That is the size of the three u16 and one f64
        // written before the first block in the hand-built document above.
        for (qsizetype i = 14; i < doc.size(); ++i) {
            // Each position gives two inputs: the document cut to i bytes, and a full copy with
            // byte i set to 0xFF. Only UserError is caught, so any other exception or a crash
            // fails the test.
            for (const QByteArray& damaged : {doc.left(i), QByteArray(doc).replace(i, 1, "\xff")}) {
                Configuration config;
                try {
                    test::readTagBlocks(config, damaged, form);
                } catch (const UserError&) {
                }
            }
        }
    }
}

// The values folder gets one proper value and a bare "Broken" node whose data does not match its
// device. The variables root gets a "Lost" node with no record. The writer must report both and
// still write the proper value.
TEST(ItemErrors, AreReportedAndTheOtherItemsStillWritten)
{
    Configuration config;
    TreeNode* device = TreeAdder(config).addDevice(config.fCommChannels->firstChild());
    TreeNode* values = device->firstChild();
    mainTreeAddValue(config, values);
    values->appendChild(
        std::make_unique<TreeNode>(TNodeType::ntValue, QStringLiteral("Broken"), image::Value));
    config.fVariables->appendChild(
        std::make_unique<TreeNode>(TNodeType::ntVariable, QStringLiteral("Lost"), image::Variable));

    QStringList reports;
    SaveOptions options;
    options.reportItemError = [&reports](const QString& m) { reports << m; };
    const QByteArray doc = test::writeTagBlocks(config, DocForm::BinaryShort, options);

    // The first report has six lines: the exception text, the parent and node captions, the node
    // data, the node type (7 for this value node) and the record data.
    ASSERT_EQ(reports.size(), 2);
    const QStringList lines = reports[0].split(u'\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("exception : \"value record does not match its device\""));
    EXPECT_EQ(lines[1], QStringLiteral("parent node text \"Values\""));
    EXPECT_EQ(lines[2], QStringLiteral("node text \"Broken\""));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("node data \"")));
    EXPECT_EQ(lines[4], QStringLiteral("node type 7"));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("PNodeRec data \"")));
    EXPECT_EQ(reports[1], QStringLiteral("variable without record"));

    Configuration back;
    test::readTagBlocks(back, doc, DocForm::BinaryShort);
    // The path goes channel, then device, then the device's values folder. Only the proper value
    // came back, and no variable was written.
    const TreeNode* readValues = back.fCommChannels->firstChild()->firstChild()->firstChild();
    EXPECT_EQ(readValues->childCount(), 1);
    EXPECT_EQ(back.fVariables->childCount(), 0);
}

}  // namespace
