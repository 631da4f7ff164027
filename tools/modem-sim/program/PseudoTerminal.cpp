/*
 * Opens a pseudo-terminal pair with the POSIX calls, holds both descriptors for its lifetime and
 * closes them on destruction; any failed step throws with the system's error text.
 */
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace telmara {

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

PseudoTerminal::PseudoTerminal()
{
    // The master is non-blocking, and neither end becomes this process's controlling terminal.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0) fail("posix_openpt");
    try {
        if (grantpt(master_) != 0) fail("grantpt");
        if (unlockpt(master_) != 0) fail("unlockpt");
        const char* name = ptsname(master_);
        if (!name) fail("ptsname");
        slavePath_ = QString::fromLocal8Bit(name);
        slave_ = ::open(name, O_RDWR | O_NOCTTY);
        if (slave_ < 0) fail("open pseudo-terminal");
        termios settings{};
        if (tcgetattr(slave_, &settings) != 0) fail("tcgetattr");
        cfmakeraw(&settings);
        if (tcsetattr(slave_, TCSANOW, &settings) != 0) fail("tcsetattr");
    } catch (...) {
        if (slave_ >= 0) ::close(slave_);
        ::close(master_);
        throw;
    }
}

PseudoTerminal::~PseudoTerminal()
{
    ::close(slave_);
    ::close(master_);
}

}  // namespace telmara
