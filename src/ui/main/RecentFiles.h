#pragma once
// The list of recent files: the latest first, each file once, at most eight.

#include <QStringList>

namespace telmara {

constexpr int kMaxRecentFiles = 8;

// `files` with `path` (made absolute and clean) moved or added to the front.
QStringList withRecentFile(QStringList files, const QString& path);
// `files` without `path`.
QStringList withoutRecentFile(QStringList files, const QString& path);

}  // namespace telmara
