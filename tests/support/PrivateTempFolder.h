#pragma once
// Points this test process's temporary folder (TMPDIR, which QDir::tempPath() reads) at a
// private folder while it lives, so checks on temporary files see only this process's own
// and never those of other programs or of tests running in parallel.

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

namespace telmara {

class PrivateTempFolder {
public:
    PrivateTempFolder() : saved_(qgetenv("TMPDIR")), hadValue_(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(dir_.path()));
    }
    ~PrivateTempFolder()
    {
        if (hadValue_)
            qputenv("TMPDIR", saved_);
        else
            qunsetenv("TMPDIR");
    }
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    bool isActive() const
    {
        return dir_.isValid() &&
               QDir(QDir::tempPath()).canonicalPath() == QDir(dir_.path()).canonicalPath();
    }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
    bool hadValue_;
};

}  // namespace telmara
