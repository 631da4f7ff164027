/*
 * Runs the reader program named by TELMARA_MIB_READER through MibReaderProcess. It checks that the
 * returned MibReadResult matches the module text. A malformed file must be reported by its
 * position while the other files still load. Every way the program can fail must end in a
 * MibReaderError with a telling message, never in a result.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "MibTestFiles.h"
#include "snmp/MibReaderProcess.h"

namespace telmara {
namespace {

using testing::kTestModule;
using testing::MibFolder;
using testing::shippedMibFolder;

TEST(MibReaderProcess, ReadsTheTreeThroughTheReaderProgram)
{
    MibFolder folder;
    const QString file = folder.write(QStringLiteral("test.mib"), kTestModule);
    const MibReaderProcess reader(QStringLiteral(TELMARA_MIB_READER));
    const MibReadResult r = reader.read({{shippedMibFolder()}, {file}, false});
    EXPECT_TRUE(r.failedFiles.empty());
    const MibObject* entry = r.tree.findByLabel(QStringLiteral("testEntry"));
    ASSERT_NE(entry, nullptr);
    // enterprises (1.3.6.1.4.1), then 99999 for testMib, 1 for testObjects, 2 for testTable and 1
    // for testEntry.
    EXPECT_EQ(entry->oid(), QStringLiteral("1.3.6.1.4.1.99999.1.2.1"));
    // testIndex and the IMPLIED testKey.
    EXPECT_EQ(entry->indexes.size(), 2u);

    const MibReadResult all = reader.read({{shippedMibFolder()}, {}, true});
    EXPECT_NE(all.tree.findByLabel(QStringLiteral("ifHCInOctets")), nullptr);
}

TEST(MibReaderProcess, AMalformedFileIsReportedWhileTheOthersRead)
{
    MibFolder folder;
    const QString broken = folder.write(QStringLiteral("broken.mib"),
                                        "BROKEN-MIB DEFINITIONS ::= BEGIN\nx OBJECT-TYPE ::= {");
    const QString good = folder.write(QStringLiteral("test.mib"), kTestModule);
    const MibReadResult r = MibReaderProcess(QStringLiteral(TELMARA_MIB_READER))
                                .read({{shippedMibFolder()}, {broken, good}, false});
    // Failures are positions in the file list: broken is first, so 0, while good at 1 reads.
    EXPECT_EQ(r.failedFiles, std::vector<int>{0});
    EXPECT_NE(r.tree.findByLabel(QStringLiteral("testCount")), nullptr);
}

// A stand-in reader program that misbehaves in the given way.
QString fakeReader(const MibFolder& folder, const char* name, const QByteArray& script)
{
    // Only the owner may read, write and run the script.
    const QString path = folder.write(QString::fromLatin1(name), "#!/bin/sh\n" + script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(MibReaderProcess, AFailingReaderIsAnErrorNeverAResult)
{
    MibFolder folder;
    struct Case {
        QString program;
        const char* expected;
    };
    const Case cases[] = {
        {folder.path() + QStringLiteral("/none"), "is missing"},
        {fakeReader(folder, "crash", "kill -SEGV $$\n"), "stopped unexpectedly"},
        {fakeReader(folder, "status", "exit 3\n"), "stopped unexpectedly"},
        {fakeReader(folder, "garbage", "echo 'TELMARA-MIB 1'; echo 'N\t5'\n"), "cannot be read"},
        {fakeReader(folder, "truncated", "printf 'TELMARA-MIB 1\\n'\n"), "cannot be read"},
        {fakeReader(folder, "hang", "exec sleep 600\n"), "took too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        try {
            // The hang case relies on the 300 to end as "took too long". Its exec makes sleep
            // replace the shell, so the process cut off is the sleeping one.
            MibReaderProcess(c.program, 300).read({{}, {}, false});
            ADD_FAILURE() << "no error";
        } catch (const MibReaderError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.expected)))
                << e.message().toStdString();
        }
    }
}

}  // namespace
}  // namespace telmara
