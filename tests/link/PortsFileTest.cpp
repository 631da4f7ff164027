/*
 * Checks that the ports-file text made by formatPortsFile parses back to the same list, and that
 * parsePortsFile keeps only the lines it can use.
 */
#include <gtest/gtest.h>

#include "link/PortsFile.h"

namespace telmara {
namespace {

TEST(PortsFile, RoundTripAndSkippedLines)
{
    const QList<ListedPort> ports{
        {ListedPortKind::Serial, QStringLiteral("Cinterion EHx USB Com Port3"),
         QStringLiteral("/dev/pts/7")},
        {ListedPortKind::Modem, QStringLiteral("Cinterion EHx USB Modem"),
         QStringLiteral("/dev/pts/9")},
    };
    EXPECT_EQ(parsePortsFile(formatPortsFile(ports)), ports);

    // Only the Port5 serial line and the modem line survive. The comment, the blank line, the
    // unknown kind, the empty system name and the four-field line are dropped, while the CRLF
    // ending and the missing final newline are accepted.
    const QByteArray messy = "# written by the simulator\n\n"
                             "serial\tCinterion EHx USB Com Port5\t/dev/pts/8\r\n"
                             "printer\tSomething\t/dev/lp0\n"
                             "serial\tno system name\t\n"
                             "serial\ttoo\tmany\tfields\n"
                             "modem\tCinterion EHx USB Modem\t/dev/pts/9";
    const QList<ListedPort> parsed = parsePortsFile(messy);
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_EQ(parsed[0].systemName, QStringLiteral("/dev/pts/8"));
    EXPECT_EQ(parsed[1].kind, ListedPortKind::Modem);
    // A file that cannot be opened reads as an empty list rather than throwing.
    EXPECT_TRUE(readPortsFile(QStringLiteral("/nonexistent/ports.txt")).isEmpty());
}

}  // namespace
}  // namespace telmara
