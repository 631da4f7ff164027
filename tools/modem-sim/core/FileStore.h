#pragma once
// The module's flash file system as OBEX sees it: one flat folder of files, kept in a folder
// on the PC so that its files can be looked at and prepared by hand.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace telmara {

struct StoredFile {
    QString name;
    qint64 size = 0;
    QDateTime modified;
};

class FileStore {
public:
    // The module's flash is small; larger files are refused rather than filling the PC's disk.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    explicit FileStore(QString directory);

    // Plain names only: a remote name never reaches outside the folder.
    static bool isValidName(QStringView name);

    QList<StoredFile> files() const;  // sorted by name
    bool exists(const QString& name) const;
    std::optional<QByteArray> read(const QString& name) const;
    // Replaces the file as a whole or leaves the old one.
    bool write(const QString& name, QByteArrayView data);
    bool append(const QString& name, QByteArrayView data);
    bool remove(const QString& name);

private:
    QString path(const QString& name) const;

    QString directory_;
};

}  // namespace telmara
