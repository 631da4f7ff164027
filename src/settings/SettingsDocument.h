#pragma once
// Writing and reading whole settings documents, in memory and in files.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "SettingsContext.h"

namespace telmara {

class Configuration;

struct SavedDocument {
    QByteArray bytes;
    std::uint16_t version = 0;
};

// Writes the configuration; the binary short form switches to the long form by itself when
// the document does not fit. Throws UserError with the message to show.
SavedDocument saveSettingsDocument(Configuration& config, bool human, bool longFormat,
                                   const SaveOptions& options = {});

// Writes the document to `path`, replacing an existing file only by a complete new one.
// Returns the version written.
std::uint16_t SaveSettingsFile(Configuration& config, const QString& path, bool human,
                               bool longFormat, const SaveOptions& options = {});

// Reads a document into `config` (which the caller prepared: a new configuration to open,
// the current one to import into). Throws UserError with the message to show; in password
// mode returns the device password and changes nothing else.
QString loadSettingsDocument(Configuration& config, const QByteArray& bytes, bool human,
                             const LoadOptions& options = {});
// The same from a reader whose document passed the header check and is read from its start.
QString readSettingsDocument(Configuration& config, DocumentReader& in,
                             const LoadOptions& options = {});
QString LoadSettingsFile(Configuration& config, const QString& path, bool human,
                         const LoadOptions& options = {});

}  // namespace telmara
