#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "settings/encoding/TextCache.h"

using namespace telmara;

TEST(TextCache, GivesEachTextAndSharesRepeats)
{
    // Enough distinct texts to grow the table several times, of every length around the
    // eight-byte steps of the hash, with non-ASCII letters among them.
    std::vector<std::string> texts;
    for (int i = 0; i < 5000; ++i)
        texts.push_back(std::string(static_cast<std::size_t>(i % 19), 'x') + std::to_string(i));
    texts.push_back(
        "Druck \xC3\xBC"
        "ber 100");
    texts.push_back(std::string("nul\0inside", 10));
    TextCache cache;
    std::vector<QString> first;
    for (const std::string& t : texts) first.push_back(cache.text(t));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string copy = texts[i];  // other bytes, same text
        const QString again = cache.text(copy);
        ASSERT_EQ(again,
                  QString::fromUtf8(texts[i].data(), static_cast<qsizetype>(texts[i].size())))
            << i;
        EXPECT_TRUE(again.isSharedWith(first[i])) << i;
    }
}
