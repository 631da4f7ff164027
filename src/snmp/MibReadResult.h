#pragma once
// What one reading of MIB modules gives: the object tree, the parser's messages and the files
// it could not read.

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

struct MibReadResult {
    MibTree tree;
    std::vector<MibMessage> messages;
    std::vector<int> failedFiles;  // indexes of the files that could not be read, ascending
};

// What to read: the folders searched for imported modules (in order), the files to read, and
// whether to read every module the folders hold.
struct MibReadRequest {
    QStringList folders;
    QStringList files;
    bool loadAll = false;
};

}  // namespace telmara
