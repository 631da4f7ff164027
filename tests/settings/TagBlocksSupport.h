#pragma once
// Writing and reading only the tag blocks (channels, variables, system tags) of a
// configuration, and a field-by-field listing of those parts of the tree.

#include <QByteArray>
#include <QStringList>

#include "settings/SettingsContext.h"

namespace telmara {
class Configuration;
class TreeNode;
}  // namespace telmara

namespace telmara::test {

enum class DocForm { BinaryShort, BinaryLong, Xml };

// A document holding the header, one block per channel, the variables block and the
// system-tags block.
QByteArray writeTagBlocks(Configuration& config, DocForm form, const SaveOptions& options = {});
// Reads every block of such a document into `config`, as loading does.
void readTagBlocks(Configuration& config, const QByteArray& bytes, DocForm form,
                   const LoadOptions& options = {});
// The bytes of one channel block, as the binary short form writes it.
QByteArray channelBlockBytes(Configuration& config, TreeNode& channel);

// Every node below the channels, the variables and the system tags, with every field of
// its record, one "path.field=value" line each.
QStringList dumpTagTree(const Configuration& config);
// Fails the test at the first line that differs.
void expectSameLines(const QStringList& actual, const QStringList& expected);

}  // namespace telmara::test
