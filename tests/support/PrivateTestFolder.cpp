/*
 * Makes a uniquely named folder under the caller's temporary folder, points TMPDIR and the XDG
 * config, cache and runtime variables at subfolders of it, and pins time zone, locale and Qt
 * platform; the destructor deletes the whole tree.
 */
#include "PrivateTestFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

// This runs before TMPDIR is replaced, so the base is the caller's setting; an unset or empty one
// falls back to /tmp.
std::string systemTemporaryFolder()
{
    const char* fromEnvironment = std::getenv("TMPDIR");
    if (fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return "/tmp";
}

void setOrDie(const char* name, const std::string& value)
{
    if (::setenv(name, value.c_str(), 1) != 0) {
        std::perror("setenv");
        std::abort();
    }
}

} // namespace

PrivateTestFolder::PrivateTestFolder()
{
    std::string pattern = systemTemporaryFolder() + "/telmara-test-XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable NUL-terminated buffer,
    // not the string's own data.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    path_ = buffer.data();
    // mkdtemp made the folder private (0700); its subfolders are only reachable through it.
    for (const char* sub : {"tmp", "config", "cache", "runtime"})
        std::filesystem::create_directory(path_ + "/" + sub);
    std::filesystem::permissions(path_ + "/runtime", std::filesystem::perms::owner_all);
    setOrDie("TMPDIR", path_ + "/tmp");
    setOrDie("XDG_CONFIG_HOME", path_ + "/config");
    setOrDie("XDG_CACHE_HOME", path_ + "/cache");
    setOrDie("XDG_RUNTIME_DIR", path_ + "/runtime");
    setOrDie("TZ", "UTC");
    setOrDie("LANG", "C.UTF-8");
    // An unset or empty value counts as not named; a platform the caller chose is kept.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        setOrDie("QT_QPA_PLATFORM", "offscreen");
}

PrivateTestFolder::~PrivateTestFolder()
{
    std::error_code ignored;
    // The error_code overload reports failure there instead of throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}
