#pragma once
// The configuration container: a ZIP archive whose single entry "settings.dat" holds the
// binary settings document, deflated and encrypted with the traditional PKWARE scheme so
// that the modem's web interface and common ZIP tools can read it.

#include <QByteArray>
#include <QString>

namespace telmara {

inline constexpr const char* kContainerEntryName = "settings.dat";
// Far above any real document (the long form has no limit of its own), low enough that a
// hostile archive cannot exhaust memory.
inline constexpr qsizetype kMaxSettingsDocumentSize = 64 * 1024 * 1024;

// Builds the container in memory. Throws UserError when the library refuses.
QByteArray buildContainer(const QByteArray& settingsDat, const QString& password);

// Reads the entry "settings.dat" into memory; nothing is written to disk. An archive without
// that entry gives an empty result. Throws UserError (with the library's own error text) for
// bytes that are not an archive, a wrong password, a damaged entry, or an entry larger than
// `maxSize`.
QByteArray readContainer(const QByteArray& zipBytes, const QString& password,
                         qsizetype maxSize = kMaxSettingsDocumentSize);

}  // namespace telmara
