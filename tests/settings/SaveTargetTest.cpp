// Saving to names that are not plain files: links are followed and kept, and anything that is
// not a regular file (pipe, device, folder) is refused and left exactly as it was.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "model/Configuration.h"
#include "model/ModelError.h"
#include "settings/FileCommands.h"

using namespace telmara;

namespace {

// The kind of the directory entry itself, without following links.
mode_t entryKind(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode & S_IFMT;
}

QString refusal(const QString& path, const char* reason)
{
    return QStringLiteral("Cannot write \"%1\": %2")
        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(reason));
}

QString saveError(Configuration& config, const QString& path)
{
    try {
        saveToFile(config, path);
    } catch (const UserError& e) {
        return e.message();
    }
    return QStringLiteral("(saved)");
}

class SaveTarget : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QStringList entries() const
    {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
    Configuration config_;
};

}  // namespace

TEST_F(SaveTarget, SomethingOtherThanARegularFileIsRefusedAndKept)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.kcf")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.xml")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.xml")));
    ASSERT_TRUE(QFile::link(path("pipe.xml"), path("to-pipe.xml")));
    ASSERT_TRUE(QFile::link(path("loop-b.kcf"), path("loop-a.kcf")));
    ASSERT_TRUE(QFile::link(path("loop-a.kcf"), path("loop-b.kcf")));
    // A device of our own where the system lets us make one (the same device as /dev/null).
    const bool haveDevice = ::mknod(QFile::encodeName(path("device.kcf")).constData(),
                                    S_IFCHR | 0600, makedev(1, 3)) == 0;

    const struct {
        const char* name;
        mode_t kind;  // of the entry, before and after
        const char* reason;
    } cases[] = {
        {"pipe.kcf", S_IFIFO, "it is not a regular file"},
        {"pipe.xml", S_IFIFO, "it is not a regular file"},
        {"folder.xml", S_IFDIR, "it is not a regular file"},
        {"to-pipe.xml", S_IFLNK, "it is not a regular file"},
        {"loop-a.kcf", S_IFLNK, "too many levels of symbolic links"},
        {"device.kcf", S_IFCHR, "it is not a regular file"},
    };
    const QStringList before = entries();
    for (const auto& c : cases) {
        if (c.kind == S_IFCHR && !haveDevice) continue;
        EXPECT_EQ(saveError(config_, path(c.name)).toStdString(),
                  refusal(path(c.name), c.reason).toStdString());
        EXPECT_EQ(entryKind(path(c.name)), c.kind) << c.name;
    }
    EXPECT_EQ(entryKind(path("pipe.xml")), mode_t(S_IFIFO));
    // No temporary file is left beside the targets either.
    EXPECT_EQ(entries(), before);
}

TEST(SaveTargetOf, SystemDevicesAreRefusedWithoutBeingTouched)
{
    // Only the check runs here: nothing is ever written to the system's own devices.
    for (const char* device : {"/dev/null", "/dev/zero"}) {
        const QString name = QString::fromUtf8(device);
        try {
            saveTargetOf(name);
            ADD_FAILURE() << device << " accepted as a file to save to";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message().toStdString(),
                      refusal(name, "it is not a regular file").toStdString());
        }
    }
}

TEST_F(SaveTarget, SavingThroughALinkWritesTheLinkedFileAndKeepsTheLink)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("real")));
    QFile old(path("real/config.xml"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();
    // A relative link, as `ln -s real/config.xml` makes, and a link to that link.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/config.xml"), path("link.xml")));
    ASSERT_TRUE(QFile::link(path("link.xml"), path("link-to-link.xml")));

    for (const char* name : {"link.xml", "link-to-link.xml"}) {
        ASSERT_NO_THROW(saveToFile(config_, path(name))) << name;
        EXPECT_EQ(entryKind(path(name)), mode_t(S_IFLNK)) << name;
        EXPECT_EQ(entryKind(path("real/config.xml")), mode_t(S_IFREG));
        QFile written(path("real/config.xml"));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith("<?xml")) << name;
    }
    EXPECT_EQ(QDir(path("real")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("config.xml")});

    // A link to a file not made yet creates that file, as the shell's redirection does.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/new.kcf"), path("pending.kcf")));
    ASSERT_NO_THROW(saveToFile(config_, path("pending.kcf")));
    EXPECT_EQ(entryKind(path("pending.kcf")), mode_t(S_IFLNK));
    EXPECT_EQ(entryKind(path("real/new.kcf")), mode_t(S_IFREG));
    EXPECT_NO_THROW(openFromFile(path("pending.kcf")));
}
