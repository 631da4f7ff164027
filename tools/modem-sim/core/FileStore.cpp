/*
 * Maps OBEX file names onto files in one folder on the PC. Each operation but files checks the
 * name with isValidName before building a path, content is capped at kMaxFileSize, and write goes
 * through QSaveFile so a failed write keeps the old file.
 */
#include "FileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace telmara {

FileStore::FileStore(QString directory) : directory_(std::move(directory))
{
    // Creates the folder and any missing parents; the result is not checked.
    QDir().mkpath(directory_);
}

bool FileStore::isValidName(QStringView name)
{
    constexpr qsizetype kMaxNameLength = 255;
    // "." and ".." are refused because they name the folder itself or its parent, not a file.
    if (name.isEmpty() || name.size() > kMaxNameLength || name == u"." || name == u"..")
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20) return false;
    return true;
}

QString FileStore::path(const QString& name) const
{
    return QDir(directory_).filePath(name);
}

QList<StoredFile> FileStore::files() const
{
    QList<StoredFile> result;
    const QFileInfoList entries =
        QDir(directory_).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries)
        result.append({entry.fileName(), entry.size(), entry.lastModified()});
    return result;
}

bool FileStore::exists(const QString& name) const
{
    return isValidName(name) && QFileInfo(path(name)).isFile();
}

std::optional<QByteArray> FileStore::read(const QString& name) const
{
    if (!exists(name)) return std::nullopt;
    QFile file(path(name));
    // A file larger than kMaxFileSize on disk is treated like a missing one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) return std::nullopt;
    return file.readAll();
}

bool FileStore::write(const QString& name, QByteArrayView data)
{
    if (!isValidName(name) || data.size() > kMaxFileSize) return false;
    QSaveFile file(path(name));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(data.data(), data.size());
    // Only commit replaces the target; if it fails, the previous content stays.
    return file.commit();
}

bool FileStore::append(const QString& name, QByteArrayView data)
{
    if (!isValidName(name)) return false;
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    // The check uses the existing file's size. Example: a file of 16777210 bytes accepts at most 6
    // more.
    if (file.size() + data.size() > kMaxFileSize) return false;
    return file.write(data.data(), data.size()) == data.size();
}

bool FileStore::remove(const QString& name)
{
    return exists(name) && QFile::remove(path(name));
}

}  // namespace telmara
