#pragma once

#include <string>

// Gives the test process a temporary folder of its own: TMPDIR (and the folders where Qt keeps
// program settings and caches) point into it, so tests never see or disturb files that other
// programs on the machine create at the same time. The folder is removed when the object
// goes out of scope.
// It also fixes what tests assume of the environment: the time zone UTC, a UTF-8 locale and,
// unless one is named, Qt's offscreen platform, so no test reaches for a display.
class PrivateTestFolder {
public:
    PrivateTestFolder();
    ~PrivateTestFolder();
    PrivateTestFolder(const PrivateTestFolder&) = delete;
    PrivateTestFolder& operator=(const PrivateTestFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
