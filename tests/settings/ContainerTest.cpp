#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include "model/ModelError.h"
#include "settings/Container.h"

using namespace telmara;

namespace {

const QString kPassword = QStringLiteral("{5E7C2A91-B4F8-4D36-A1E9-C73F28B60D45}");

// Something like a settings document: a header, then repetitive blocks that deflate well.
QByteArray sampleDocument(int blocks = 200)
{
    QByteArray bytes("\x00\x06\x00\x06\x12\x34", 6);
    for (int i = 0; i < blocks; ++i) bytes += "Block " + QByteArray::number(i) + '\x00' + '\xff';
    return bytes;
}

QString messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const UserError& e) {
        return e.message();
    }
    return {};
}

// Runs a ZIP tool; skips the test when it is missing.
class ZipTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const char* tool : {"zip", "unzip"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns the tool's standard output; fails the test on a non-zero exit status.
    QByteArray run(const QString& tool, const QStringList& args) const
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.start(tool, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }

    QTemporaryDir dir_;
};

}  // namespace

TEST(Container, RoundTripKeepsTheDocumentBytes)
{
    for (const QByteArray& document : {sampleDocument(), QByteArray(), QByteArray(1, '\0')}) {
        const QByteArray zip = buildContainer(document, kPassword);
        EXPECT_EQ(readContainer(zip, kPassword), document);
    }
}

// The modem's web interface expects exactly this layout; check it in the archive's own
// records rather than trusting the library's defaults.
TEST(Container, HoldsOneDeflatedEncryptedEntryNamedSettingsDat)
{
    const QByteArray document = sampleDocument();
    const QByteArray zip = buildContainer(document, kPassword);
    const auto* b = reinterpret_cast<const uchar*>(zip.constData());

    ASSERT_GT(zip.size(), 30 + 12);
    EXPECT_EQ(qFromLittleEndian<quint32>(b), 0x04034b50u);  // local file header
    EXPECT_EQ(qFromLittleEndian<quint16>(b + 6) & 1, 1);    // encrypted
    EXPECT_EQ(qFromLittleEndian<quint16>(b + 8), 8);        // deflate
    const quint16 nameLength = qFromLittleEndian<quint16>(b + 26);
    EXPECT_EQ(zip.mid(30, nameLength), QByteArray("settings.dat"));

    const auto* end = b + zip.size() - 22;  // end of central directory, no comment
    ASSERT_EQ(qFromLittleEndian<quint32>(end), 0x06054b50u);
    EXPECT_EQ(qFromLittleEndian<quint16>(end + 10), 1);  // entries in total
    // Compressed: smaller than the document it holds.
    EXPECT_LT(zip.size(), document.size());
    EXPECT_EQ(zip.indexOf(QByteArray("Block 1")), -1);
}

TEST(Container, WrongPasswordIsRefusedWithTheLibrarysReason)
{
    const QByteArray zip = buildContainer(sampleDocument(), kPassword);
    // The traditional scheme checks one byte of the key, so one wrong password in 256 gets
    // past that check and fails later (data error or CRC); every one must fail, and with
    // three of them at least one must fail at the check itself.
    int refusedAtCheck = 0;
    for (const QString& wrong : {QStringLiteral("wrong"), QStringLiteral("secret"), QString()}) {
        const QString message = messageOf([&] { readContainer(zip, wrong); });
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("Cannot read \"settings.dat\" from the configuration container: ")))
            << message.toStdString();
        if (message.endsWith(QStringLiteral("Wrong password provided"))) ++refusedAtCheck;
    }
    EXPECT_GE(refusedAtCheck, 1);
}

TEST(Container, BytesThatAreNoArchiveAreRefused)
{
    const QByteArray zip = buildContainer(sampleDocument(), kPassword);
    const QList<QByteArray> cases = {
        QByteArray("<?xml version=\"1.0\"?><Settings/>"),
        QByteArray("PK\x03\x04 and then nothing"),
        zip.left(zip.size() / 2),  // truncated: no central directory
        zip.left(zip.size() - 1),  // the end record cut short
    };
    for (const QByteArray& bytes : cases) {
        const QString message = messageOf([&] { readContainer(bytes, kPassword); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot open the configuration container: ")))
            << bytes.left(16).toHex().toStdString() << ": " << message.toStdString();
    }
    EXPECT_EQ(messageOf([&] { readContainer(cases.front(), kPassword); }),
              QStringLiteral("Cannot open the configuration container: Not a zip archive"));
}

TEST(Container, DamagedEntryDataIsReportedNotReturned)
{
    const QByteArray document = sampleDocument();
    QByteArray zip = buildContainer(document, kPassword);
    // Flip a byte in the middle of the compressed data (after the local header with its
    // name and extra field, and the 12-byte encryption header).
    const auto* b = reinterpret_cast<const uchar*>(zip.constData());
    const int dataStart =
        30 + qFromLittleEndian<quint16>(b + 26) + qFromLittleEndian<quint16>(b + 28) + 12;
    zip[dataStart + 20] = static_cast<char>(zip.at(dataStart + 20) ^ 0x5a);
    const QString message = messageOf([&] { readContainer(zip, kPassword); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot read \"settings.dat\"")))
        << message.toStdString();
}

TEST(Container, SizeCapHoldsForTheStoredAndTheInflatedSize)
{
    const QByteArray document(100000, 'x');
    const QByteArray zip = buildContainer(document, kPassword);
    EXPECT_EQ(readContainer(zip, kPassword, document.size()), document);
    EXPECT_EQ(messageOf([&] { readContainer(zip, kPassword, document.size() - 1); }),
              QStringLiteral("Cannot read \"settings.dat\" from the configuration container: "
                             "the entry is larger than 99999 bytes"));

    // An archive that understates the entry's size must not get past the cap either.
    QByteArray lying = zip;
    const qsizetype central = lying.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    qToLittleEndian<quint32>(10, reinterpret_cast<uchar*>(lying.data()) + central + 24);
    qToLittleEndian<quint32>(10, reinterpret_cast<uchar*>(lying.data()) + 22);
    EXPECT_FALSE(messageOf([&] { readContainer(lying, kPassword, 1000); }).isEmpty());
}

TEST_F(ZipTools, ContainerOfZipToolIsRead)
{
    const QByteArray document = sampleDocument();
    writeFile(QStringLiteral("settings.dat"), document);
    run(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-P"), kPassword,
                                QStringLiteral("made.kcf"), QStringLiteral("settings.dat")});
    EXPECT_EQ(readContainer(readFile(QStringLiteral("made.kcf")), kPassword), document);
}

TEST_F(ZipTools, UnzipReadsOurContainer)
{
    const QByteArray document = sampleDocument();
    writeFile(QStringLiteral("ours.kcf"), buildContainer(document, kPassword));
    const QByteArray extracted =
        run(QStringLiteral("unzip"), {QStringLiteral("-p"), QStringLiteral("-P"), kPassword,
                                      QStringLiteral("ours.kcf"), QStringLiteral("settings.dat")});
    EXPECT_EQ(extracted, document);
}

TEST_F(ZipTools, ContainerWithoutSettingsEntryGivesNoDocument)
{
    writeFile(QStringLiteral("other.txt"), "not the settings");
    run(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-P"), kPassword,
                                QStringLiteral("other.kcf"), QStringLiteral("other.txt")});
    EXPECT_TRUE(readContainer(readFile(QStringLiteral("other.kcf")), kPassword).isEmpty());
}
