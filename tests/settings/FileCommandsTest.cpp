/*
 * Tests the file-level commands that save, open and import configurations, and the temporary files
 * they use. The extension alone picks the form: .xml gives a plain XML document, and anything else
 * gives a ZIP container. The fixture points TMPDIR at a private folder and checks on teardown that
 * no command left anything there. The tests cover failures as well as successes: a failed save
 * must leave the old file untouched, a failed open must leave the caller's configuration in place,
 * and each failure must surface as a UserError with its message.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "settings/Container.h"
#include "settings/FileCommands.h"
#include "settings/TempFile.h"

using namespace telmara;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// expected content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Tests add devices to the first communication channel that the configuration provides.
TreeNode* firstChannel(Configuration& config)
{
    return config.fCommChannels->firstChild();
}

// Walks the whole tree in tree order and keeps only device nodes, so the names come in the order
// the tree holds them.
QStringList deviceNames(const Configuration& config)
{
    QStringList names;
    for (const TreeNode* n = config.root().firstChild(); n; n = n->nextInTreeOrder())
        if (const auto* device = n->is(TNodeType::ntDevice) ? n->dataAs<TBasicDevice>() : nullptr)
            names << device->Name;
    return names;
}

// Sets both the record's Name, which the import duplicate check and deviceNames read, and the
// caption shown in the tree.
TreeNode* addNamedDevice(Configuration& config, const QString& name)
{
    TreeNode* device = addDevice(config, firstChannel(config));
    device->dataAs<TBasicDevice>()->Name = name;
    device->setCaption(name);
    return device;
}

// A private temporary folder that stands in for the system's for the whole test, so that
// left-over temporary files can be seen.
class FileCommands : public ::testing::Test {
protected:
    // A configuration with one subscriber and one device named Pump gives every save something to
    // write and every open something to compare.
    void SetUp() override
    {
        ASSERT_TRUE(files_.isValid() && temp_.isValid());
        savedTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp_.path().toLocal8Bit());
        // QDir::tempPath follows TMPDIR here, so checking it confirms that GetTempFile and the
        // save commands will use the private folder.
        ASSERT_EQ(QDir(QDir::tempPath()).canonicalPath(), QDir(temp_.path()).canonicalPath());
        config_.recipients().AppendAbonent(0, QStringLiteral("Night shift"), QStringLiteral("+100"),
                                           true, {}, false, {}, false, true);
        addNamedDevice(config_, QStringLiteral("Pump"));
    }
    void TearDown() override
    {
        // TMPDIR is restored before the check, so the next test starts from the system value even
        // when this expectation fails.
        qputenv("TMPDIR", savedTmp_);
        EXPECT_TRUE(
            QDir(temp_.path())
                .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            << "left in the temporary folder: "
            << QDir(temp_.path())
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                   .join(u' ')
                   .toStdString();
    }
    // Paths for the files under test live in files_, apart from temp_, so leftovers from a save
    // are told apart from the targets.
    QString path(const QString& name) const { return files_.filePath(name); }
    QStringList filesHere() const
    {
        return QDir(files_.path()).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir files_;
    QTemporaryDir temp_;
    QByteArray savedTmp_;
    Configuration config_;
};

}  // namespace

// Only the last extension counts, and only in the file name: "dir.xml/a" is a container and
// "a.kcf.xml" is XML.
TEST(FileForm, FollowsTheExtensionAloneIgnoringCase)
{
    const struct {
        const char* path;
        FileForm form;
    } cases[] = {
        {"a.xml", FileForm::Xml},        {"a.XML", FileForm::Xml},
        {"/x/y/a.Xml", FileForm::Xml},   {"a.kcf", FileForm::Container},
        {"a", FileForm::Container},      {"a.xml.kcf", FileForm::Container},
        {"a.xmlx", FileForm::Container}, {"dir.xml/a", FileForm::Container},
        {"a.kcf.xml", FileForm::Xml},
    };
    for (const auto& c : cases) EXPECT_EQ(fileFormOf(QString::fromUtf8(c.path)), c.form) << c.path;
}

TEST_F(FileCommands, SavesEachFormByExtensionAndOpensItBack)
{
    for (const QString& name :
         {QStringLiteral("plain.XML"), QStringLiteral("box.kcf"), QStringLiteral("no-extension")}) {
        // "plain.XML" must come out as XML despite the capital letters, while the other two names
        // give a ZIP container, whose local file header begins with PK\x03\x04.
        saveToFile(config_, path(name));
        const QByteArray bytes = readAll(path(name));
        if (fileFormOf(name) == FileForm::Xml)
            EXPECT_TRUE(bytes.startsWith("<?xml")) << name.toStdString();
        else
            EXPECT_TRUE(bytes.startsWith("PK\x03\x04")) << name.toStdString();

        const auto opened = openFromFile(path(name));
        EXPECT_EQ(deviceNames(*opened), QStringList{QStringLiteral("Pump")}) << name.toStdString();
        ASSERT_EQ(opened->recipients().subscribers().size(), 1u);
        EXPECT_EQ(opened->recipients().subscribers().front().Name, QStringLiteral("Night shift"));
    }
}

TEST_F(FileCommands, ContainerUsesTheConfiguredPassword)
{
    ProgramDefaults other;
    other.containerPassword = QStringLiteral("site password");
    // The configuration carries its own program defaults, so the save encrypts with the site
    // password rather than the default one.
    Configuration config(other);
    saveToFile(config, path(QStringLiteral("site.kcf")));
    const QByteArray zip = readAll(path(QStringLiteral("site.kcf")));
    EXPECT_FALSE(readContainer(zip, other.containerPassword).isEmpty());

    LoadOptions options;
    options.defaults = other;
    EXPECT_NO_THROW(openFromFile(path(QStringLiteral("site.kcf")), options));
    // Opening without those defaults tries the default password and fails with a UserError.
    EXPECT_THROW(openFromFile(path(QStringLiteral("site.kcf"))), UserError);
}

TEST_F(FileCommands, FailedSaveLeavesTheOldFileWhole)
{
    for (const QString& name : {QStringLiteral("keep.kcf"), QStringLiteral("keep.xml")}) {
        writeAll(path(name), "the file the user had");
        // A channel on a port the model does not have cannot be written.
        firstChannel(config_)->dataAs<TCommChannelRec>()->PortId = 255;
        EXPECT_THROW(saveToFile(config_, path(name)), UserError);
        EXPECT_EQ(readAll(path(name)), QByteArray("the file the user had"));
    }
    // Only the two original files remain beside the targets, so a failed save leaves no partial or
    // renamed copy next to them.
    EXPECT_EQ(filesHere().size(), 2) << filesHere().join(u' ').toStdString();
}

TEST_F(FileCommands, UnwritableTargetGivesTheSystemsMessage)
{
    const QString target = path(QStringLiteral("missing-folder/out.kcf"));
    try {
        saveToFile(config_, target);
        FAIL() << "saved into a folder that does not exist";
    } catch (const UserError& e) {
        // The message names the target in native separators, and the system's own reason follows
        // the colon.
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Cannot write \"%1\": ").arg(QDir::toNativeSeparators(target))))
            << e.message().toStdString();
    }
}

TEST_F(FileCommands, FailedOpenReportsAndReturnsNothing)
{
    saveToFile(config_, path(QStringLiteral("good.xml")));
    QByteArray damaged = readAll(path(QStringLiteral("good.xml")));
    damaged.replace("VersionPC=\"", "VersionPC=\"1");  // 12, 16, ...: newer than we read
    writeAll(path(QStringLiteral("newer.xml")), damaged);
    // A valid container whose document is empty gets past the ZIP layer and fails while the
    // settings are read.
    writeAll(path(QStringLiteral("empty.kcf")),
             buildContainer({}, config_.programDefaults().containerPassword));
    writeAll(path(QStringLiteral("junk.kcf")), "not a container");

    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"newer.xml",
         "Configuration can not be opened, because it was created in a newer "
         "version of configurator"},
        {"empty.kcf", "Corrupted settings file"},
        {"junk.kcf", "Cannot open the configuration container: Not a zip archive"},
    };
    // The caller's configuration is swapped only on success: the one the user had stays.
    std::unique_ptr<Configuration> current = openFromFile(path(QStringLiteral("good.xml")));
    // Assigning to current happens only if openFromFile returns, so each throw leaves the pointer
    // untouched and the same object stays.
    const Configuration* before = current.get();
    for (const auto& c : cases) {
        try {
            current = openFromFile(path(QString::fromUtf8(c.name)));
            ADD_FAILURE() << c.name << " opened";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.name;
        }
    }
    EXPECT_EQ(current.get(), before);
    EXPECT_EQ(deviceNames(*current), QStringList{QStringLiteral("Pump")});
    // A missing file is reported as a UserError, not as an empty configuration.
    EXPECT_THROW(openFromFile(path(QStringLiteral("absent.kcf"))), UserError);
}

TEST_F(FileCommands, OversizedFileIsRefusedBeforeLoading)
{
    writeAll(path(QStringLiteral("big.xml")), QByteArray(4096, ' '));
    try {
        // A file of 4096 bytes against a cap of 4095 must throw before anything is loaded.
        readFileCapped(path(QStringLiteral("big.xml")), 4095);
        FAIL() << "read past the cap";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("the file is larger than 4095 bytes")));
    }
    // The cap is inclusive: a file exactly as large as the cap is read whole.
    EXPECT_EQ(readFileCapped(path(QStringLiteral("big.xml")), 4096).size(), 4096);
}

TEST_F(FileCommands, ImportAddsDevicesAndStopsAtADuplicateName)
{
    Configuration source;
    TreeNode* boiler = addNamedDevice(source, QStringLiteral("Boiler"));
    TreeNode* pump = addNamedDevice(source, QStringLiteral("Pump"));
    TreeNode* valve = addNamedDevice(source, QStringLiteral("Valve"));
    // The fixed order Boiler, Pump, Valve decides which devices are read before the clash with the
    // fixture's Pump.
    firstChannel(source)->setChildOrder({boiler, pump, valve});
    for (const QString& name : {QStringLiteral("devices.kcf"), QStringLiteral("devices.xml")})
        saveToFile(source, path(name));

    Configuration fresh;
    // Into a configuration without those names, all three devices arrive.
    importDevicesFromFile(fresh, firstChannel(fresh), path(QStringLiteral("devices.xml")));
    EXPECT_EQ(deviceNames(fresh).size(), 3);

    try {
        importDevicesFromFile(config_, firstChannel(config_), path(QStringLiteral("devices.kcf")));
        FAIL() << "imported a second Pump";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Import error: In the current configuration, a device named "
                                 "\"Pump\" already exists. You can rename the current device "
                                 "and repeat the operation."));
    }
    // Devices read before the duplicate stay, as the loader leaves them; later ones are not
    // read.
    QStringList kept = deviceNames(config_);
    kept.sort();
    // Boiler was read before the clash, and Pump is the fixture's own; Valve never arrives, so the
    // sorted list holds two names.
    EXPECT_EQ(kept.join(u','), QStringLiteral("Boiler,Pump"));
}

TEST_F(FileCommands, TempFileIsPrivateEmptyAndAlwaysRemoved)
{
    QString kept;
    try {
        // The throw below leaves this scope, so the destructor alone must remove the file.
        const TempFile file = GetTempFile();
        kept = file.path();
        const QFileInfo info(kept);
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_TRUE(info.fileName().startsWith(u'~'));
        EXPECT_EQ(QDir(info.absolutePath()).canonicalPath(), QDir(temp_.path()).canonicalPath());
        // No group or other read or write bits may be set on the file.
        EXPECT_EQ(info.permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
        // The second TempFile is a temporary destroyed at the end of this statement, so its file
        // must not outlive the line.
        EXPECT_NE(GetTempFile().path(), kept);  // unique, and gone at once
        throw UserError(QStringLiteral("a command failed"));
    } catch (const UserError&) {
    }
    EXPECT_FALSE(QFileInfo::exists(kept));

    TempFile first;
    const QString firstPath = first.path();
    TempFile moved = std::move(first);
    EXPECT_EQ(moved.path(), firstPath);
    // A moved-from TempFile holds no path, so its destructor has nothing to remove.
    EXPECT_TRUE(first.path().isEmpty());
    // Assigning over a TempFile removes the file it held; the new one is removed when moved goes
    // out of scope, before TearDown checks the folder.
    moved = TempFile();  // the replaced file goes too
    EXPECT_FALSE(QFileInfo::exists(firstPath));
}
