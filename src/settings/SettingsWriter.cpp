/*
 * Turns a Configuration into a settings document and saves it to disk. saveSettingsDocument picks
 * the format version from what the configuration contains. writeWith then writes the header with
 * that version and the current date-time value, and writeBlocks emits one block per top-level tree
 * node through either the XML or the binary writer. A binary short-form save that overflows is
 * thrown away and written again with the long-form writer, whose version is one higher.
 * SaveSettingsFile writes the finished bytes through QSaveFile and returns the version it used.
 */
#include <QDate>
#include <QDateTime>
#include <QSaveFile>

#include "GpioBlock.h"
#include "RecipientBlocks.h"
#include "SettingsBlocks.h"
#include "SettingsDocument.h"
#include "StringsBlock.h"
#include "TagBlocks.h"
#include "TasksBlock.h"
#include "encoding/BinaryDocumentWriter.h"
#include "encoding/XmlDocumentWriter.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/SettingsRecords.h"

namespace telmara {

namespace {

// Local time as days since 30 December 1899, the fraction being the time of day.
double currentDateTimeValue()
{
    // Example: noon on 31 December 1899 is 1 day after the base date, plus 43200000 / 86400000 =
    // 0.5 of a day, giving 1.5.
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
    return static_cast<double>(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

bool hasVariableInsideChannel(const TreeNode& channels)
{
    // Walks every node below `channels` in tree order, not only its direct children, so a variable
    // or variables group nested anywhere inside a channel counts.
    for (const TreeNode* n = channels.firstChild(); n; n = n->nextWithin(&channels))
        if (n->is(TNodeType::ntVariable) || n->is(TNodeType::ntVariablesGroup)) return true;
    return false;
}

int channelCount(const TreeNode& channels)
{
    int count = 0;
    // Only direct children of the channels node are counted, and only those of channel type.
    for (const auto& c : channels.children()) count += c->is(TNodeType::ntCommChannel) ? 1 : 0;
    return count;
}

// The lowest short-form version the content needs: older firmware reads only what its
// version knows, so a document asks for no more than it uses.
std::uint16_t shortFormVersion(const Configuration& config)
{
    const auto* gsm = config.fGSMSettings ? config.fGSMSettings->dataAs<TGSMSettings>() : nullptr;
    // The checks run from the highest version down and the first match wins: a configuration with
    // two channels and a variable inside one of them gets 6, not 4.
    if (gsm && gsm->useGPRS && (!gsm->useCustomGPRSSettings || gsm->useGeolocation)) return 8;
    if (config.fCommChannels && channelCount(*config.fCommChannels) > 1) return 6;
    if (config.fCommChannels && hasVariableInsideChannel(*config.fCommChannels)) return 4;
    return 2;
}

void writeBlocks(WriteContext& ctx)
{
    // Blocks come out in the order of the root's children. A node type without a case here writes
    // nothing, and each channel gets its own block.
    for (const auto& root : ctx.config.root().children()) {
        switch (root->type()) {
            case TNodeType::ntGSMSettings:
                writeGsmSettingsBlock(ctx);
                break;
            case TNodeType::ntSystemSettings:
                writeSystemSettingsBlock(ctx);
                break;
            case TNodeType::ntGPIOSettings:
                writeGpioBlock(ctx);
                break;
            case TNodeType::ntCommChannels:
                for (const auto& channel : root->children())
                    if (channel->is(TNodeType::ntCommChannel)) writeChannelBlock(ctx, *channel);
                break;
            case TNodeType::ntVariables:
                writeVariablesBlock(ctx);
                break;
            case TNodeType::ntModemStrings:
                writeStringsBlock(ctx);
                break;
            case TNodeType::ntScheduler:
                writeTasksBlock(ctx);
                break;
            case TNodeType::ntIncomingCalls:
                writeIncomingCallsBlock(ctx);
                break;
            case TNodeType::ntRemoteComPort:
                writeWebServerBlock(ctx);
                break;
            case TNodeType::ntSubscribers:
                writeSubscribersBlock(ctx);
                break;
            case TNodeType::ntSubscriberGroups:
                writeGroupsBlock(ctx);
                break;
            case TNodeType::ntSystemTags:
                writeSystemTagsBlock(ctx);
                break;
            default:
                break;
        }
    }
}

template <typename Writer>
QByteArray writeWith(Writer& out, Configuration& config, std::uint16_t version,
                     const SaveOptions& options)
{
    // The header goes first; finish() hands back the whole document only after every block has
    // been written.
    out.writeHeader(version, currentDateTimeValue());
    WriteContext ctx{config, out, options};
    writeBlocks(ctx);
    return out.finish();
}

}  // namespace

SavedDocument saveSettingsDocument(Configuration& config, bool human, bool longFormat,
                                   const SaveOptions& options)
{
    const std::uint16_t shortVersion = shortFormVersion(config);
    if (human) {
        // The form makes no difference in XML, which always carries the short-form number.
        XmlDocumentWriter out;
        return {writeWith(out, config, shortVersion, options), shortVersion};
    }
    if (!longFormat) {
        // The whole short-form attempt, header included, lives inside this try block. When the
        // overflow exception leaves it, that writer and its partial output are dropped.
        try {
            BinaryDocumentWriter out(false);
            return {writeWith(out, config, shortVersion, options), shortVersion};
        } catch (const ShortFormOverflow&) {
            // Too large for 16-bit lengths: everything is written again in the long form.
        }
    }
    // Example: if the content needs short-form version 4 but the short form overflows, everything
    // is rewritten and version 5 is returned.
    const auto longVersion = static_cast<std::uint16_t>(shortVersion + 1);
    BinaryDocumentWriter out(true);
    return {writeWith(out, config, longVersion, options), longVersion};
}

std::uint16_t SaveSettingsFile(Configuration& config, const QString& path, bool human,
                               bool longFormat, const SaveOptions& options)
{
    const SavedDocument document = saveSettingsDocument(config, human, longFormat, options);
    // The previous file is replaced only once the new one is complete on disk.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw UserError(file.errorString());
    // A short write leaves the old file in place, because cancelWriting makes QSaveFile discard
    // the new data. The error text is taken before cancelling.
    if (file.write(document.bytes) != document.bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw UserError(error);
    }
    if (!file.commit()) throw UserError(file.errorString());
    // Tells the caller which version number went into the file, whether short form or long form.
    return document.version;
}

}  // namespace telmara
