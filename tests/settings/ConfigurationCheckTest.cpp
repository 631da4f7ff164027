#include <gtest/gtest.h>

#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"
#include "model/ValueTypes.h"
#include "settings/ConfigurationCheck.h"

namespace telmara {
namespace {

using Kind = ConfigurationProblem::Kind;

TreeNode* namedValue(Configuration& config, TreeNode* device, const QString& name)
{
    TreeNode* node = addValue(config, device);
    node->dataAs<TValueRec>()->Name = name;
    node->setCaption(name);
    return node;
}

// One problem of each kind the tree itself can show, found in one pass and reported in the
// command line's words.
TEST(ConfigurationCheckTest, ListsEachKindWithItsNodeInAFixedOrder)
{
    Configuration config;
    TreeNode* channel = addChannel(config);
    channel->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolModbusTCPmaster;
    channel->dataAs<TCommChannelRec>()->TCPHost.clear();
    TreeNode* device = addDevice(config, config.fCommChannels->firstChild());
    TreeNode* level = namedValue(config, device, QStringLiteral("Level"));
    auto* levelRec = level->dataAs<TValueRec>();
    levelRec->ValueType = valuetype::Integer;
    levelRec->Adress = 10;
    TSchedEventAction& action = levelRec->Actions.append();
    action.ActionType = TTaskType::tsSendMessageToGroup;
    action.AlarmText = QStringLiteral("Level [Nowhere.Tag]");
    TreeNode* low = namedValue(config, device, QStringLiteral("Low"));
    low->dataAs<TValueRec>()->ValueType = valuetype::Word;
    low->dataAs<TValueRec>()->Adress = 11;

    const std::vector<ConfigurationProblem> problems = checkConfiguration(config);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].kind, Kind::MissingTag);
    EXPECT_EQ(problems[0].node, level);
    EXPECT_EQ(problemReportLine(problems[0]),
              level->path()
                  .join(QStringLiteral("->"))
                  .prepend(QStringLiteral("reference: "))
                  .append(QStringLiteral(": action 1: \"[Nowhere.Tag]\" names no existing tag")));
    EXPECT_EQ(problems[1].kind, Kind::UnsavableChannel);
    EXPECT_EQ(problems[1].node, channel);
    EXPECT_TRUE(
        problemReportLine(problems[1])
            .startsWith(QStringLiteral("channel: %1: cannot be saved: ").arg(channel->caption())));
    EXPECT_EQ(problems[2].kind, Kind::RegisterOverlap);
    EXPECT_EQ(problems[2].node, low);
    EXPECT_TRUE(problemReportLine(problems[2]).startsWith(QStringLiteral("registers: ")));
}

}  // namespace
}  // namespace telmara
