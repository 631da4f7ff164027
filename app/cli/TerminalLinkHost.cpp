/*
 * Shows the link tasks' progress dialog as lines on an error stream. Each new label is printed
 * once, progress in ten-percent steps, and errors with the program prefix, the last one being kept
 * for lastError(). EnterPwd answers the first prompt from the given password and cancels every
 * later one; without a password it reads a line from standard input, with echo off on a terminal.
 */
#include "TerminalLinkHost.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace telmara {

namespace {

// One line from the terminal with echo off (a password), or from a pipe as it comes.
std::optional<QString> readSecretLine()
{
    termios saved{};
    // Echo is switched off only when the terminal settings could be read, so for a pipe or a
    // failed tcgetattr nothing is changed or restored.
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    bool gotLine = false;
    // gotLine separates an empty line (only Enter) from end of input before any byte, which gives
    // nullopt; text ending at EOF without a newline still counts.
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        gotLine = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed, so the line break is written here.
        std::fputc('\n', stderr);
    }
    if (!gotLine) return std::nullopt;
    // Drops a trailing CR from CR LF input.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromStdString(line);
}

// The dialog's texts break lines with CR LF; a terminal wants plain line breaks.
QString plainLines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

TerminalLinkHost::TerminalLinkHost(QTextStream& err, std::optional<QString> password)
    : err_(err), password_(std::move(password))
{
}

void TerminalLinkHost::SetLabelMessage(const QString& text, bool)
{
    // A repeated label prints nothing; a new one resets lastPercent_ so the next step's progress
    // prints again.
    if (text == lastLabel_) return;
    lastLabel_ = text;
    lastPercent_ = -1;
    err_ << plainLines(text) << Qt::endl;
}

void TerminalLinkHost::ReportProgress(qint64 current, qint64 total)
{
    // A zero or negative total is skipped, which also avoids dividing by zero.
    if (total <= 0) return;
    const int percent = static_cast<int>(std::clamp<qint64>(current * 100 / total, 0, 100));
    // Prints only on entering a new tens band or at 100: after 23, 27 is skipped and 31 prints.
    // Because -1/10 is 0, percentages 0 to 9 are not printed after a reset.
    if (percent / 10 == lastPercent_ / 10 && percent != 100) return;
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    err_ << "  " << percent << "% (" << current << " of " << total << " bytes)" << Qt::endl;
}

std::optional<QString> TerminalLinkHost::EnterPwd(const QString& text)
{
    std::optional<QString> entered;
    if (password_) {
        // std::exchange marks the password as used and returns the old flag, so only the first
        // prompt gets it.
        if (!std::exchange(passwordUsed_, true)) entered = password_;
    } else {
        err_ << plainLines(text) << ": " << Qt::flush;
        entered = readSecretLine();
    }
    // Once set, the flag stays true for the host's life.
    if (!entered) promptCancelled_ = true;
    return entered;
}

void TerminalLinkHost::showMessage(const QString& text)
{
    err_ << "telmara-cli: " << text << Qt::endl;
}

void TerminalLinkHost::showError(const QString& message)
{
    lastError_ = message;
    err_ << "telmara-cli: " << plainLines(message) << Qt::endl;
}

}  // namespace telmara
