#pragma once
// Saving, opening and importing configuration files without any window. The form of a file
// follows its extension alone: ".xml" in any letter case is an XML document, every other
// name a configuration container holding the binary document.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "SettingsContext.h"

namespace telmara {

class Configuration;
class TreeNode;

enum class FileForm { Container, Xml };

FileForm fileFormOf(const QString& path);

// Reads a whole file, refusing one larger than `maxSize`. Throws UserError with the
// system's message.
QByteArray readFileCapped(const QString& path, qsizetype maxSize);
// The settings document a file holds: the XML text as it stands, or the container's entry
// (empty when the container has none). Throws UserError.
QByteArray readDocumentBytes(const QString& path, const QString& containerPassword);
// The file a save to `path` writes: `path` itself, or the file its symbolic links lead to,
// so that saving through a link updates the linked file and keeps the link. Throws UserError
// naming `path` when that is an existing thing other than a regular file (a folder, a device,
// a pipe), which a save must neither replace nor claim to have written.
QString saveTargetOf(const QString& path);
// Writes a file so that an existing one is replaced only by the complete new content. Throws
// UserError, also for any `path` that saveTargetOf refuses.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// Writes the configuration to `path`; a container is protected with the configuration's
// container password. Returns the format version written. Throws UserError; the file at
// `path` is then left as it was.
std::uint16_t saveToFile(Configuration& config, const QString& path,
                         const SaveOptions& options = {});

// Loads a whole document into a new configuration built with `options.defaults`.
std::unique_ptr<Configuration> loadConfiguration(const QByteArray& document, bool human,
                                                 const LoadOptions& options = {});

// Reads `path` into a new configuration built with `options.defaults` and returns it. The
// caller puts it in place of the current one only when this returns, so a failed open
// leaves the configuration the user had untouched. Throws UserError.
std::unique_ptr<Configuration> openFromFile(const QString& path, const LoadOptions& options = {});

// Adds the devices of the file's channel blocks to `channel` of `config`; a container is read
// with the password of `options.defaults`, as in openFromFile. A failure leaves
// the devices imported before it in place, as the loader leaves them. Throws UserError.
void importDevicesFromFile(Configuration& config, TreeNode* channel, const QString& path,
                           const LoadOptions& options = {});

}  // namespace telmara
