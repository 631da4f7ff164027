/*
 * Maps a modem model and its reported version to the relative path of the firmware descriptor on
 * the download host, and reads the announced version back out of a downloaded descriptor. The path
 * builder checks the version before the model, so a version without a dot returns nothing even for
 * an unsupported model. The reader works on the raw bytes line by line, with no decoding first.
 */
#include "FirmwareDescriptor.h"

#include "model/ModelError.h"

namespace telmara {

namespace {

// Only the three link models have a stem; every other model, TNone included, yields nothing.
std::optional<QString> modelStem(TModemModel model)
{
    switch (model) {
        case TModemModel::TModem_KA50_ZEL:
            return QStringLiteral("ka50-zel");
        case TModemModel::TModem_PX1_ZEL:
            return QStringLiteral("px1-zel");
        case TModemModel::TModem_PX2_ZEL:
            return QStringLiteral("px2-zel");
        default:
            return std::nullopt;
    }
}

// Space and every control character go, as the descriptor's writers pad freely.
QByteArrayView trimmed(QByteArrayView text)
{
    // The cast to unsigned keeps bytes above 0x7F from counting as blank; as a signed char they
    // would be negative and so at most ' '.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.isEmpty() && blank(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back())) text.chop(1);
    return text;
}

}  // namespace

std::optional<QString> firmwareDescriptorPath(TModemModel model, const QString& currentVersion)
{
    const qsizetype dot = currentVersion.indexOf(u'.');
    if (dot < 0) return std::nullopt;
    const std::optional<QString> stem = modelStem(model);
    if (!stem) throw UserError(QStringLiteral("Unsupported model"));
    // For the PX1-ZEL and the version "3.12.7", dot is 1 and the path is "j/px1-zel/v3.jad".
    return QStringLiteral("j/%1/v%2.jad").arg(*stem, currentVersion.left(dot));
}

QString midletVersion(QByteArrayView download)
{
    static constexpr QByteArrayView kName("MIDlet-Version");
    qsizetype start = 0;
    while (start < download.size()) {
        // CR LF, a lone CR and a lone LF all end a line.
        qsizetype end = start;
        while (end < download.size() && download[end] != '\r' && download[end] != '\n') ++end;
        const QByteArrayView line = download.sliced(start, end - start);
        const qsizetype colon = line.indexOf(':');
        // A line without a colon, or one naming another key, is passed over; a name with blanks
        // before the colon does not match.
        if (colon >= 0 && line.first(colon).compare(kName, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(trimmed(line.sliced(colon + 1)));
        // Stepping over the LF of a CR LF pair makes the pair one line end instead of leaving an
        // empty line after it.
        if (end < download.size() && download[end] == '\r' && end + 1 < download.size() &&
            download[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    // An empty download also gives the empty string.
    return {};
}

}  // namespace telmara
