// The sample configuration is what people first try: its alarms must reach someone.

#include <gtest/gtest.h>

#include "model/Actions.h"
#include "model/Configuration.h"
#include "model/SampleConfiguration.h"
#include "model/SettingsRecords.h"
#include "model/TagReferences.h"

namespace telmara {
namespace {

// The send-by options of every message action in the tree, in tree order.
std::vector<TSendByOptions> messageWays(Configuration& config)
{
    // Walks the tree from the root with each node's reference texts; the callback skips nodes
    // without actions and keeps only message-to-group actions.
    std::vector<TSendByOptions> ways;
    forEachTreeReferenceTexts(config.root(), nullptr, nullptr,
                              [&](TreeNode&, const NodeReferenceTexts& texts, const QString&) {
                                  if (!texts.actions) return;
                                  for (const auto& a : *texts.actions)
                                      if (a->ActionType == TTaskType::tsSendMessageToGroup)
                                          ways.push_back(a->sendByOption);
                              });
    return ways;
}

TEST(SampleConfiguration, EveryMessageActionSendsBySmsAndByMailOnceMailIsSetUp)
{
    Configuration config;
    // Both configurations use the same SampleSize, so the only difference is the mail host set
    // before building.
    buildSampleConfiguration(config, SampleSize{3, 10, 2, 4});
    const std::vector<TSendByOptions> ways = messageWays(config);
    // An empty list would let the loops pass without checking anything, so at least one message
    // action is required.
    ASSERT_FALSE(ways.empty());
    for (const TSendByOptions& w : ways) {
        EXPECT_TRUE(w.contains(TSendByOption::sboBySms));
        EXPECT_FALSE(w.contains(TSendByOption::sboByEmail));
    }

    Configuration withMail;
    // A mail host set before building makes every message action send by email as well as by SMS.
    withMail.systemSettings()->SendEmailHost = QStringLiteral("mail.example.com");
    buildSampleConfiguration(withMail, SampleSize{3, 10, 2, 4});
    for (const TSendByOptions& w : messageWays(withMail)) {
        EXPECT_TRUE(w.contains(TSendByOption::sboBySms));
        EXPECT_TRUE(w.contains(TSendByOption::sboByEmail));
    }
}

}  // namespace
}  // namespace telmara
