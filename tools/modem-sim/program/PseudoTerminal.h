#pragma once
// One pseudo-terminal pair. The simulator keeps the slave side open itself: the line settings
// (raw, so bytes pass untouched) then stay while clients come and go, and the master never
// sees a hang-up between clients.

#include <QString>

namespace telmara {

class PseudoTerminal {
public:
    // Throws std::runtime_error with the system's reason when no terminal can be made.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int masterFd() const { return master_; }
    const QString& slavePath() const { return slavePath_; }

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};

}  // namespace telmara
