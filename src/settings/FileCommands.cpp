#include "FileCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "Container.h"
#include "SettingsDocument.h"
#include "model/Configuration.h"
#include "model/ModelError.h"

namespace telmara {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

QByteArray readDocumentBytes(const QString& path, const QString& containerPassword)
{
    // A container is never larger than the document it holds by more than the ZIP overhead,
    // so one cap serves both forms.
    const QByteArray bytes = readFileCapped(path, kMaxSettingsDocumentSize + 64 * 1024);
    return fileFormOf(path) == FileForm::Xml ? bytes : readContainer(bytes, containerPassword);
}

FileForm fileFormOf(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0
               ? FileForm::Xml
               : FileForm::Container;
}

QByteArray readFileCapped(const QString& path, qsizetype maxSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(
            QStringLiteral("Cannot open \"%1\": %2").arg(shown(path), file.errorString()));
    // Read one byte past the cap: sizes reported by the file system may be wrong (pipes,
    // special files), the bytes read are not.
    QByteArray bytes = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw UserError(
            QStringLiteral("Cannot read \"%1\": %2").arg(shown(path), file.errorString()));
    if (bytes.size() > maxSize)
        throw UserError(QStringLiteral("Cannot read \"%1\": the file is larger than %2 bytes")
                            .arg(shown(path))
                            .arg(maxSize));
    return bytes;
}

QString saveTargetOf(const QString& path)
{
    // As the system follows links on open: at most 40 in a row.
    constexpr int kMaxLinks = 40;
    QString target = path;
    for (int links = 0; QFileInfo(target).isSymLink(); ++links) {
        if (links == kMaxLinks)
            throw UserError(
                QCoreApplication::translate(
                    "FileCommands", "Cannot write \"%1\": too many levels of symbolic links")
                    .arg(shown(path)));
        target = QFileInfo(target).symLinkTarget();
    }
    const QFileInfo info(target);
    if (info.exists() && !info.isFile())
        throw UserError(QCoreApplication::translate("FileCommands",
                                                    "Cannot write \"%1\": it is not a regular file")
                            .arg(shown(path)));
    return target;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes a temporary file beside the target and renames it over the old one
    // only after everything was written, so a failure never leaves a partial file. It is
    // handed the resolved target: a rename over a link, a device or a pipe would replace
    // it with a plain file and report a write that never reached it.
    QSaveFile file(saveTargetOf(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw UserError(
            QStringLiteral("Cannot write \"%1\": %2").arg(shown(path), file.errorString()));
}

std::uint16_t saveToFile(Configuration& config, const QString& path, const SaveOptions& options)
{
    if (fileFormOf(path) == FileForm::Xml) {
        const SavedDocument document = saveSettingsDocument(config, true, false, options);
        writeFileAtomically(path, document.bytes);
        return document.version;
    }
    // The short form switches to the long form by itself when the document needs it.
    const SavedDocument document = saveSettingsDocument(config, false, false, options);
    writeFileAtomically(path,
                        buildContainer(document.bytes, config.programDefaults().containerPassword));
    return document.version;
}

std::unique_ptr<Configuration> loadConfiguration(const QByteArray& document, bool human,
                                                 const LoadOptions& options)
{
    LoadOptions openOptions = options;
    openOptions.mode = LoadMode::Open;
    openOptions.importChannel = nullptr;
    auto config = std::make_unique<Configuration>(options.defaults);
    loadSettingsDocument(*config, document, human, openOptions);
    return config;
}

std::unique_ptr<Configuration> openFromFile(const QString& path, const LoadOptions& options)
{
    return loadConfiguration(readDocumentBytes(path, options.defaults.containerPassword),
                             fileFormOf(path) == FileForm::Xml, options);
}

void importDevicesFromFile(Configuration& config, TreeNode* channel, const QString& path,
                           const LoadOptions& options)
{
    LoadOptions importOptions = options;
    importOptions.mode = LoadMode::ImportDevices;
    importOptions.importChannel = channel;
    const FileForm form = fileFormOf(path);
    const QByteArray document = readDocumentBytes(path, options.defaults.containerPassword);
    loadSettingsDocument(config, document, form == FileForm::Xml, importOptions);
}

}  // namespace telmara
