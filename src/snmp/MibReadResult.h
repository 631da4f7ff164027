#pragma once
// What one reading of MIB modules gives: the object tree, the parser's messages, the files it
// could not read and the imported modules it could not find.

#include <QString>
#include <QStringList>
#include <vector>

#include "model/MibTree.h"

namespace telmara {

struct MibMessage {
    enum class Level { Info, Warning, Error };
    Level level = Level::Info;
    int file = -1;  // the index of the file being read when it was logged, or -1
    QString text;
    bool operator==(const MibMessage&) const = default;
};

// A module that a file imports but no folder holds. The file is still read: what does not
// depend on the module is in the tree.
struct MibMissingModule {
    int file = -1;  // the index of the file that (directly or through another) imports it
    QString module;
    bool operator==(const MibMissingModule&) const = default;
};

struct MibReadResult {
    MibTree tree;
    std::vector<MibMessage> messages;
    std::vector<int> failedFiles;  // indexes of the files that could not be read, ascending
    std::vector<MibMissingModule> missingModules;  // each module once per file
};

// What to read: the folders searched for imported modules (a module found in an earlier folder
// wins over one of the same name in a later folder), the files to read, and whether to read
// every module the folders hold.
struct MibReadRequest {
    QStringList folders;
    QStringList files;
    bool loadAll = false;
};

}  // namespace telmara
