/*
 * Packs the settings document into an encrypted ZIP held in memory and unpacks it again, using
 * libzip over memory buffers so that nothing is written to disk. Small deleters put libzip handles
 * into unique_ptr, so a throw frees whatever is still owned. Ownership passes to the archive
 * through release() only once libzip has taken the handle. Building writes the archive into a
 * buffer source that is kept alive past zip_close and then read back. Reading opens the caller's
 * bytes read-only, checks the entry's stated size and encryption, then inflates it in chunks under
 * a size cap, and each failure becomes a UserError carrying libzip's message.
 */
#include "Container.h"

#include <zip.h>

#include <memory>

#include "model/ModelError.h"

namespace telmara {

namespace {

// zip_discard frees an archive without writing anything, so an archive dropped by a throw produces
// no output; on success buildContainer releases the pointer after zip_close instead.
struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryClose {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDiscard>;
using EntryPtr = std::unique_ptr<zip_file_t, EntryClose>;
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

// Owns a zip_error_t so that its text can be taken on every path.
class ZipError {
public:
    // zip_error_strerror may allocate the message it returns inside the error, and zip_error_fini
    // frees it; copying is deleted so that this storage is never freed twice.
    ZipError() { zip_error_init(&error_); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;
    ~ZipError() { zip_error_fini(&error_); }
    zip_error_t* get() { return &error_; }
    QString text() { return QString::fromUtf8(zip_error_strerror(&error_)); }

private:
    zip_error_t error_;
};

// Reads the message of the archive's last failure, so the archive must still be open; callers
// evaluate it before any ArchivePtr discards the archive.
QString archiveErrorText(zip_t* archive)
{
    return QString::fromUtf8(zip_error_strerror(zip_get_error(archive)));
}

// Turns a bare libzip error code into the library's own message, for a refusal this code decides
// itself; the system part is 0, so only the code's text appears.
QString libraryText(int code)
{
    ZipError error;
    zip_error_set(error.get(), code, 0);
    return error.text();
}

[[noreturn]] void failBuild(const QString& reason)
{
    throw UserError(QStringLiteral("Cannot build the configuration container: %1").arg(reason));
}

// Prefixes the entry's name, so the user sees which part of the container could not be read.
[[noreturn]] void failEntry(const QString& reason)
{
    throw UserError(QStringLiteral("Cannot read \"%1\" from the configuration container: %2")
                        .arg(QLatin1String(kContainerEntryName), reason));
}

[[noreturn]] void failTooLarge(qsizetype maxSize)
{
    failEntry(QStringLiteral("the entry is larger than %1 bytes").arg(maxSize));
}

// Adds the entry to a freshly created archive; the archive keeps a reference to `content`.
void addSettingsEntry(zip_t* archive, const QByteArray& content, const QByteArray& password)
{
    ZipError error;
    // Passing 0 as the free flag leaves `content` owned by the caller, so the QByteArray must
    // outlive zip_close, which is when the data is actually read and compressed.
    SourcePtr entry(zip_source_buffer_create(
        content.constData(), static_cast<zip_uint64_t>(content.size()), 0, error.get()));
    if (!entry) failBuild(error.text());
    const zip_int64_t index =
        zip_file_add(archive, kContainerEntryName, entry.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0) failBuild(archiveErrorText(archive));
    // Released only after zip_file_add succeeded: on failure libzip leaves the source with the
    // caller, and SourcePtr frees it during the throw.
    entry.release();  // the archive owns it now
    const auto entryIndex = static_cast<zip_uint64_t>(index);
    // Compression level 6 and the encryption are only recorded here; libzip applies both when
    // zip_close writes the entry.
    if (zip_set_file_compression(archive, entryIndex, ZIP_CM_DEFLATE, 6) != 0 ||
        zip_file_set_encryption(archive, entryIndex, ZIP_EM_TRAD_PKWARE, password.constData()) != 0)
        failBuild(archiveErrorText(archive));
}

// Reads a finished buffer source from start to end in 64 KiB chunks; when stat reports a size, the
// whole buffer is reserved up front so the appends do not regrow it.
QByteArray takeSourceBytes(zip_source_t* source)
{
    if (zip_source_open(source) != 0)
        failBuild(QString::fromUtf8(zip_error_strerror(zip_source_error(source))));
    QByteArray bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0)
        bytes.reserve(static_cast<qsizetype>(stat.size));
    char chunk[64 * 1024];
    zip_int64_t got = 0;
    while ((got = zip_source_read(source, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<qsizetype>(got));
    // The message is captured before the source is closed, and the source is closed on both paths,
    // so a read failure never leaves it open when failBuild throws.
    const bool failed = got < 0;
    const QString reason = QString::fromUtf8(zip_error_strerror(zip_source_error(source)));
    zip_source_close(source);
    if (failed) failBuild(reason);
    return bytes;
}

}  // namespace

QByteArray buildContainer(const QByteArray& settingsDat, const QString& password)
{
    const QByteArray passwordBytes = password.toUtf8();
    ZipError error;
    // The archive is written into this source; the extra reference taken below keeps it
    // alive after zip_close so its bytes can be read back.
    SourcePtr target(zip_source_buffer_create(nullptr, 0, 0, error.get()));
    if (!target) failBuild(error.text());
    ArchivePtr archive(zip_open_from_source(target.get(), ZIP_CREATE | ZIP_TRUNCATE, error.get()));
    if (!archive) failBuild(error.text());
    // Taken only after zip_open_from_source succeeded: if opening fails, the source still has a
    // single reference and SourcePtr frees it alone.
    zip_source_keep(target.get());

    addSettingsEntry(archive.get(), settingsDat, passwordBytes);
    // zip_close compresses, encrypts and writes the entry into `target`. If it fails the archive
    // is still open, so its error text is read first and ArchivePtr discards it during the throw.
    if (zip_close(archive.get()) != 0) failBuild(archiveErrorText(archive.get()));
    archive.release();  // closed and freed by zip_close
    return takeSourceBytes(target.get());
}

// The buffer source is created with the free flag 0, so zipBytes stays owned by the caller; the
// archive only reads from it while this function runs.
QByteArray readContainer(const QByteArray& zipBytes, const QString& password, qsizetype maxSize)
{
    ZipError error;
    SourcePtr source(zip_source_buffer_create(
        zipBytes.constData(), static_cast<zip_uint64_t>(zipBytes.size()), 0, error.get()));
    if (!source) failEntry(error.text());
    ArchivePtr archive(zip_open_from_source(source.get(), ZIP_RDONLY, error.get()));
    if (!archive)
        throw UserError(
            QStringLiteral("Cannot open the configuration container: %1").arg(error.text()));
    source.release();  // the archive owns it now

    const zip_int64_t found = zip_name_locate(archive.get(), kContainerEntryName, 0);
    // A missing entry is not an error here; the empty result is left for the caller to interpret.
    if (found < 0) return {};
    const auto index = static_cast<zip_uint64_t>(found);

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0)
        failEntry(archiveErrorText(archive.get()));
    // A stated size above the cap is refused before any inflation. With the default cap of 64 MiB
    // (67,108,864 bytes), a stated 70,000,000 bytes fails here, and an unknown size is left to the
    // read loop.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > static_cast<zip_uint64_t>(maxSize))
        failTooLarge(maxSize);
    // libzip 1.7 leaks the entry's reader when it refuses an encryption method only after
    // building it; the container never uses any scheme but these two.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE &&
        stat.encryption_method != ZIP_EM_TRAD_PKWARE)
        failEntry(libraryText(ZIP_ER_ENCRNOTSUPP));

    const QByteArray passwordBytes = password.toUtf8();
    // Refusals from libzip, whether a password or a method, surface here as a null handle, and the
    // archive's error holds the message.
    EntryPtr entry(zip_fopen_index_encrypted(archive.get(), index, 0, passwordBytes.constData()));
    if (!entry) failEntry(archiveErrorText(archive.get()));

    // The stored size may lie; the cap holds for the bytes actually inflated.
    QByteArray content;
    char chunk[64 * 1024];
    zip_int64_t got = 0;
    while ((got = zip_fread(entry.get(), chunk, sizeof chunk)) > 0) {
        // Checked before appending. With a maxSize of 100 and 80 bytes already held, a 30-byte
        // chunk makes 110 and fails, so `content` never grows past maxSize.
        if (content.size() + got > maxSize) failTooLarge(maxSize);
        content.append(chunk, static_cast<qsizetype>(got));
    }
    // A negative count is a read failure whose message sits on the file handle rather than the
    // archive; zero ends the loop normally.
    if (got < 0) failEntry(QString::fromUtf8(zip_error_strerror(zip_file_get_error(entry.get()))));
    return content;
}

}  // namespace telmara
