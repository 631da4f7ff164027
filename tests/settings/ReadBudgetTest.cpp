// Documents that would make the loader build far more than any configuration holds are
// refused with a message, realistic large ones load, and a failure at any point of the
// loading unwinds the half-built configuration cleanly.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <new>

#include "SettingsDump.h"
#include "SettingsFixture.h"
#include "model/ModelError.h"
#include "model/SampleConfiguration.h"
#include "model/TreeNode.h"
#include "settings/Container.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "settings/encoding/BinaryDocumentReader.h"
#include "settings/encoding/BinaryDocumentWriter.h"
#include "settings/encoding/ReadBudget.h"
#include "settings/encoding/XmlDocumentReader.h"

using namespace telmara;

namespace {

// The exact text both refusal tests expect, whichever form and path the document came through.
const QString kTooManyElements = QStringLiteral(
    "The settings file holds more than 500000 elements, far more than any modem "
    "configuration has.");

// Long-form scheduler blocks full of empty tasks: every task is a 4-byte length field,
// and the whole deflates to a few kilobytes.
QByteArray manyEmptyTasks(int blocks)
{
    // The true argument makes the writer produce the long form that the comment above describes.
    BinaryDocumentWriter out(true);
    out.writeHeader(3, 45000.0);
    for (int b = 0; b < blocks; ++b) {
        out.openElement("Block");
        out.writeUInt8("BlockType", ord(TNodeType::ntScheduler));
        // Each block announces 65535 tasks; eight blocks give 524,280, above the 500,000-element
        // limit.
        out.writeBinaryUInt16("NumberOfTasks", 65535);
        for (int t = 0; t < 65535; ++t) {
            out.openElement("Task");
            out.closeElement();
        }
        out.closeElement();
    }
    return out.finish();
}

int countNodes(const Configuration& config)
{
    int nodes = 0;
    for (TreeNode* n = config.root().firstChild(); n; n = n->nextInTreeOrder()) ++nodes;
    return nodes;
}

TEST(ReadBudget, ASmallContainerAnnouncingMillionsOfRecordsIsRefused)
{
    const QByteArray document = manyEmptyTasks(8);
    const QByteArray container = buildContainer(document, ProgramDefaults().containerPassword);
    // The container stays under 16 KiB, so a small file alone must not pass the budget.
    EXPECT_LT(container.size(), 16 * 1024);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hostile.kcf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(container);
    file.close();
    try {
        openFromFile(path);
        FAIL() << "loaded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), kTooManyElements);
    }
}

TEST(ReadBudget, AnXmlDocumentHoldingTooManyElementsIsRefusedBeforeBuildingThem)
{
    QByteArray xml =
        R"(<Settings VersionPC="2" VersionModem="2" DateTime="0"><Block BlockType="11">)";
    // One element past the limit, each written as the 7-byte "<Task/>".
    const int tasks = ReadBudget::kMaxElements + 1;
    xml.reserve(xml.size() + tasks * 7 + 32);
    for (int t = 0; t < tasks; ++t) xml += "<Task/>";
    xml += "</Block></Settings>";

    Configuration config;
    try {
        loadSettingsDocument(config, xml, true);
        FAIL() << "loaded";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), kTooManyElements);
    }
    // The scheduler is still empty, so the count is refused before any task node is built.
    EXPECT_EQ(config.fScheduler->childCount(), 0);
}

TEST(ReadBudget, FieldsBeyondTheBudgetAreRefused)
{
    XmlDocumentReader in("<Settings/>");
    // Every read counts against the budget even when the attribute is absent and the default comes
    // back.
    for (std::int64_t i = 0; i < ReadBudget::kMaxFieldReads; ++i) in.readUInt8("f");
    try {
        // The first read past the budget throws, whatever its type.
        in.readText("f");
        FAIL() << "read";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The settings file holds more than 5000000 "
                                              "fields, far more than any modem configuration "
                                              "has."));
    }
}

TEST(ReadBudget, ALargeRealisticConfigurationLoadsInBothForms)
{
    Configuration original;
    SampleSize size;
    size.devices = 100;
    // 100 devices with 200 values each, plus variables, stay inside both budgets in either form.
    size.valuesPerDevice = 200;  // 20,000 values
    size.variables = 200;
    buildSampleConfiguration(original, size);
    for (bool human : {false, true}) {
        const SavedDocument doc = saveSettingsDocument(original, human, false);
        Configuration loaded;
        loadSettingsDocument(loaded, doc.bytes, human);
        EXPECT_EQ(countNodes(loaded), countNodes(original)) << (human ? "XML" : "binary");
    }
}

// Passes every call on to the real reader until the budget of calls runs out, then fails
// as an exhausted memory would.
class FailingReader final : public DocumentReader {
public:
    FailingReader(DocumentReader& in, int callsLeft) : in_(in), callsLeft_(callsLeft) {}
    // Becomes true only once step has thrown, which tells the test loop that the whole document
    // was read within the budget.
    bool failed() const { return callsLeft_ < 0; }

    bool human() const override { return in_.human(); }
    // The comma operator runs step first, so the throw comes before the real reader is touched.
    void openElement() override { step(), in_.openElement(); }
    // Closing, probing and presence checks are not counted, so failures fall only on element
    // opens, field reads and count reads.
    void closeElement() override { in_.closeElement(); }
    bool hasMoreBlocks() const override { return in_.hasMoreBlocks(); }
    std::uint8_t readUInt8(std::string_view n, std::uint8_t d) override
    {
        return step(), in_.readUInt8(n, d);
    }
    std::uint16_t readUInt16(std::string_view n, std::uint16_t d) override
    {
        return step(), in_.readUInt16(n, d);
    }
    std::int32_t readInt32(std::string_view n, std::int32_t d) override
    {
        return step(), in_.readInt32(n, d);
    }
    std::int64_t readInt64(std::string_view n, std::int64_t d) override
    {
        return step(), in_.readInt64(n, d);
    }
    float readFloat32(std::string_view n, float d) override
    {
        return step(), in_.readFloat32(n, d);
    }
    double readFloat64(std::string_view n, double d) override
    {
        return step(), in_.readFloat64(n, d);
    }
    QString readText(std::string_view n, const QString& d) override
    {
        return step(), in_.readText(n, d);
    }
    std::string_view firstPresentName(std::initializer_list<std::string_view> n) const override
    {
        return in_.firstPresentName(n);
    }
    bool hasAttribute(std::string_view n) const override { return in_.hasAttribute(n); }
    bool hasChildElements() const override { return in_.hasChildElements(); }
    int readCount(std::string_view b, std::initializer_list<std::string_view> x, bool o) override
    {
        return step(), in_.readCount(b, x, o);
    }
    int readIndexedCount(std::string_view b, std::string_view x) override
    {
        return step(), in_.readIndexedCount(b, x);
    }

private:
    // A budget of 0 fails the very first counted call; a budget of n lets n calls through.
    void step()
    {
        if (--callsLeft_ < 0) throw std::bad_alloc();
    }

    DocumentReader& in_;
    int callsLeft_;
};

std::unique_ptr<DocumentReader> openReader(const QByteArray& bytes, bool human)
{
    if (human) return std::make_unique<XmlDocumentReader>(bytes);
    return std::make_unique<BinaryDocumentReader>(bytes);
}

// Fails the loading at every point in turn, opening a document and importing its devices
// into a configuration that has its own settings; AddressSanitizer reports any node freed
// twice, used after its free or leaked on the way out.
TEST(ReadBudget, AFailureAtAnyPointUnwindsTheHalfBuiltConfiguration)
{
    auto original = test::richConfiguration();
    SampleSize size;
    size.devices = 2;
    size.valuesPerDevice = 5;
    size.commandsPerDevice = 1;
    size.variables = 3;
    buildSampleConfiguration(*original, size);

    for (bool human : {false, true}) {
        const QByteArray bytes = saveSettingsDocument(*original, human, false).bytes;
        for (LoadMode mode : {LoadMode::Open, LoadMode::ImportDevices}) {
            int failures = 0;
            for (int calls = 0;; ++calls) {
                // Import runs into a configuration that already has its own settings and devices,
                // so unwinding must not disturb the nodes that were there before.
                auto config = mode == LoadMode::ImportDevices ? test::richConfiguration()
                                                              : std::make_unique<Configuration>();
                LoadOptions options;
                options.mode = mode;
                options.importChannel = config->fCommChannels->firstChild();
                const auto real = openReader(bytes, human);
                FailingReader in(*real, calls);
                try {
                    readSettingsDocument(*config, in, options);
                } catch (const std::bad_alloc&) {
                } catch (const UserError&) {
                    // importing stops at the first device name the channel already has
                }
                // A run that never ran out of calls has covered every counted point, which ends
                // the loop for this form and mode.
                if (!in.failed()) break;
                ++failures;
                // After a failure at any point, the tree must still hold nodes rather than having
                // been torn down.
                EXPECT_GT(countNodes(*config), 0);
            }
            // More than 100 failure points show the document drives the loader through many
            // different places.
            EXPECT_GT(failures, 100) << human << " " << int(mode);
        }
    }
}

}  // namespace
