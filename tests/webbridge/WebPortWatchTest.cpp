// The port watch that keeps the local web server supplied without a window: when the set of
// serial ports changes it runs the connect step, as the main window's watch does.

#include <gtest/gtest.h>

#include <optional>

#include "model/ModelError.h"
#include "webbridge/WebPortWatch.h"

namespace telmara {
namespace {

TEST(WebPortWatchTest, ConnectsWhenTheSetOfPortsChanges)
{
    // Each look sees the next list; none: the enumeration fails.
    const QStringList modem{"Port3 (a)", "Port5 (b)"};
    const QStringList swapped{"Port5 (b)", "Port3 (a)"};
    const struct {
        std::optional<QStringList> ports;
        bool connects;
    } looks[] = {
        {QStringList{}, false},  // nothing plugged in at start: nothing to connect
        {modem, true},          {modem, false},
        {std::nullopt, false},  // a failed look keeps what was seen before it
        {modem, false},         {QStringList{}, true},  // the modem restarts: its ports vanish
        {modem, true},                                  // and come back under the same names
        {swapped, true},                                // compared position by position
    };
    qsizetype look = 0;
    int connects = 0;
    WebPortWatch watch(
        [&] {
            const std::optional<QStringList>& ports = looks[look].ports;
            if (!ports) throw UserError(QStringLiteral("enumeration failed"));
            return *ports;
        },
        [&] { ++connects; });
    for (; look < static_cast<qsizetype>(std::size(looks)); ++look) {
        const int before = connects;
        EXPECT_EQ(watch.check(), looks[look].connects) << look;
        EXPECT_EQ(connects - before, looks[look].connects ? 1 : 0) << look;
    }
}

}  // namespace
}  // namespace telmara
