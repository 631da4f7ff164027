#include "TempFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <utility>

#include "model/ModelError.h"

namespace telmara {

TempFile::TempFile()
{
    // QTemporaryFile picks a unique name and creates the file with owner-only permissions;
    // the name is kept and the file handle dropped so that callers can write it by path.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("~XXXXXX.tmp")));
    file.setAutoRemove(false);
    if (!file.open())
        throw UserError(QStringLiteral("Cannot create a temporary file in \"%1\": %2")
                            .arg(QDir::toNativeSeparators(QDir::tempPath()), file.errorString()));
    path_ = file.fileName();
    file.close();
}

TempFile::TempFile(TempFile&& other) noexcept : path_(std::exchange(other.path_, QString())) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept
{
    if (this != &other) {
        remove();
        path_ = std::exchange(other.path_, QString());
    }
    return *this;
}

TempFile::~TempFile()
{
    remove();
}

void TempFile::remove() noexcept
{
    if (!path_.isEmpty()) QFile::remove(path_);
    path_.clear();
}

}  // namespace telmara
