/*
 * Edits the recent-files list by value, comparing entries by their absolute, cleaned paths so that
 * one file written two ways counts once.
 */
#include "RecentFiles.h"

#include <QDir>
#include <QFileInfo>

namespace telmara {
namespace {

QString normalised(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

QStringList withRecentFile(QStringList files, const QString& path)
{
    const QString file = normalised(path);
    files = withoutRecentFile(std::move(files), file);
    files.prepend(file);
    while (files.size() > kMaxRecentFiles) files.removeLast();
    return files;
}

QStringList withoutRecentFile(QStringList files, const QString& path)
{
    const QString file = normalised(path);
    files.removeIf([&file](const QString& listed) { return normalised(listed) == file; });
    return files;
}

}  // namespace telmara
