/*
 * Checks that a ProxyExchange holds a callable that takes head lines and a body and returns answer
 * bytes.
 */
#include <gtest/gtest.h>

#include "webbridge/ProxyExchange.h"

namespace telmara {
namespace {

TEST(ProxyExchangeTest, CarriesHeadAndBody)
{
    const ProxyExchange echo = [](const QStringList& head, const QByteArray& body) {
        return head.join(QStringLiteral("\r\n")).toLatin1() + body;
    };
    EXPECT_EQ(echo({QStringLiteral("GET / HTTP/1.1"), QString()}, "x"), "GET / HTTP/1.1\r\nx");
}

}  // namespace
}  // namespace telmara
