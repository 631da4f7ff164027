#pragma once
// A private temporary file that exists exactly as long as its owner: created empty (mode
// 0600) in the system's temporary folder with a name beginning with "~", removed when the
// owner goes away, on every path.

#include <QString>

namespace telmara {

class TempFile {
public:
    // Creates the file; throws UserError with the system's message when it cannot.
    TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&& other) noexcept;
    ~TempFile();

    const QString& path() const { return path_; }

private:
    void remove() noexcept;

    QString path_;
};

inline TempFile GetTempFile()
{
    return TempFile();
}

}  // namespace telmara
