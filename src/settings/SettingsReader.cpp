#include <QFile>
#include <memory>
#include <optional>

#include "GpioBlock.h"
#include "RecipientBlocks.h"
#include "SettingsBlocks.h"
#include "SettingsDocument.h"
#include "StringsBlock.h"
#include "TagBlocks.h"
#include "TasksBlock.h"
#include "encoding/BinaryDocumentReader.h"
#include "encoding/SettingsVersion.h"
#include "encoding/XmlDocumentReader.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"
#include "model/TreeSort.h"

namespace telmara {

namespace {

// The block of the retired kind 14 that old documents may still hold.
constexpr std::uint8_t kRetiredBlockType = 14;

std::unique_ptr<DocumentReader> openDocument(const QByteArray& bytes, bool human)
{
    if (human) {
        auto xml = std::make_unique<XmlDocumentReader>(bytes);
        checkSettingsVersion(xml->headerVersion());
        return xml;
    }
    BinaryDocumentReader::checkHeader(bytes);
    return std::make_unique<BinaryDocumentReader>(bytes);
}

void readHeader(DocumentReader& in)
{
    in.readUInt16("VersionPC");
    in.readUInt16("VersionModem");
    if (!in.human()) in.readUInt16("crc");
    in.readFloat64("DateTime");
}

bool isBlock(std::uint8_t type, TNodeType kind)
{
    return type == ord(kind);
}

// Only block 13 is read; nothing of the configuration changes.
QString readDevicePassword(ReadContext& ctx)
{
    DocumentReader& in = ctx.in;
    while (in.hasMoreBlocks()) {
        in.openElement();
        const std::uint8_t type = in.readUInt8("BlockType");
        if (isBlock(type, TNodeType::ntSystemSettings)) {
            TSystemSettings scratch;
            readSystemSettingsBlock(ctx, scratch);
            in.closeElement();
            return scratch.DevicePwd;
        }
        in.closeElement();
    }
    // A document without system settings protects the modem like one whose block ends
    // before the password: with the default password.
    return ctx.options.defaults.devicePassword;
}

struct BlocksRead {
    bool webServer = false;
    // The model the inputs/outputs block was read for; none when the document has none.
    std::optional<TModemModel> gpioModel;
};

void readBlock(ReadContext& ctx, std::uint8_t type, BlocksRead& seen)
{
    DocumentReader& in = ctx.in;
    switch (static_cast<TNodeType>(type)) {
        case TNodeType::ntSubscribers:
            readSubscribersBlock(ctx);
            break;
        case TNodeType::ntSubscriberGroups:
            readGroupsBlock(ctx);
            break;
        case TNodeType::ntScheduler:
            readTasksBlock(ctx);
            break;
        case TNodeType::ntSystemSettings:
            if (TSystemSettings* s = ctx.config.systemSettings()) {
                readSystemSettingsBlock(ctx, *s);
                ctx.systemSettings = s;
            }
            break;
        case TNodeType::ntGSMSettings:
            readGsmSettingsBlock(ctx);
            break;
        case TNodeType::ntGPIOSettings:
            readGpioBlock(ctx);
            seen.gpioModel = ctx.config.modemModel();
            break;
        case TNodeType::ntVariables:
            readVariablesBlock(ctx);
            break;
        case TNodeType::ntIncomingCalls:
            readIncomingCallsBlock(ctx);
            break;
        case TNodeType::ntModemStrings:
            readStringsBlock(ctx);
            break;
        case TNodeType::ntRemoteComPort:
            readWebServerBlock(ctx);
            seen.webServer = true;
            break;
        case TNodeType::ntCommChannel:
            readChannelBlock(ctx);
            break;
        case TNodeType::ntSystemTags:
            readSystemTagsBlock(ctx);
            break;
        default:
            if (type == kRetiredBlockType) {
                in.readUInt16("reserved1");
                in.readUInt16("reserved2");
            }
            break;
    }
}

void readBlocks(ReadContext& ctx, BlocksRead& seen)
{
    DocumentReader& in = ctx.in;
    const bool importing = ctx.options.mode == LoadMode::ImportDevices;
    while (in.hasMoreBlocks()) {
        in.openElement();
        const std::uint8_t type = in.readUInt8("BlockType");
        if (!importing || isBlock(type, TNodeType::ntCommChannel)) readBlock(ctx, type, seen);
        in.closeElement();
    }
}

// Runs on every path once the header was accepted: what was read stays, in tree order.
void finishLoading(Configuration& config, const BlocksRead& seen, LoadMode mode)
{
    // Groups come after the web server in a document, so its reference is checked last.
    if (seen.webServer) checkWebServerGroup(config);
    // A document without pins for its model gets the model's default pins, as a new
    // configuration of that model has: every saved document then holds the pin count its
    // model's readers expect.
    if (mode == LoadMode::Open && seen.gpioModel != config.modemModel())
        config.replaceGpioSettings(buildGpioSettings(config.modemModel()));
    sortSubtree(config.root());
}

}  // namespace

QString loadSettingsDocument(Configuration& config, const QByteArray& bytes, bool human,
                             const LoadOptions& options)
{
    const std::unique_ptr<DocumentReader> in = openDocument(bytes, human);
    return readSettingsDocument(config, *in, options);
}

QString readSettingsDocument(Configuration& config, DocumentReader& in, const LoadOptions& options)
{
    readHeader(in);
    ReadContext ctx{config, in, options, 0, nullptr, nullptr, {}};
    if (options.mode == LoadMode::ReadDevicePassword) return readDevicePassword(ctx);

    BlocksRead seen;
    try {
        readBlocks(ctx, seen);
    } catch (...) {
        finishLoading(config, seen, options.mode);
        throw;
    }
    finishLoading(config, seen, options.mode);
    return {};
}

QString LoadSettingsFile(Configuration& config, const QString& path, bool human,
                         const LoadOptions& options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw UserError(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw UserError(file.errorString());
    file.close();
    return loadSettingsDocument(config, bytes, human, options);
}

}  // namespace telmara
