#pragma once
// How a modem task reaches the user: the progress dialog in the program, the terminal in the
// command-line tool, a recorder in tests. Every call blocks until it has been applied.

#include <QString>
#include <functional>
#include <optional>

namespace telmara {

// Transfers report bytes done and bytes expected (0 when unknown).
using ProgressProc = std::function<void(qint64 done, qint64 total)>;

class LinkHost {
public:
    virtual ~LinkHost() = default;

    // The message above the progress bar; the bar is shown while `animation` is true.
    virtual void SetLabelMessage(const QString& text, bool animation) = 0;
    // A determinate bar of `total` when total > 0, a marquee when total is 0.
    virtual void ReportProgress(qint64 current, qint64 total) = 0;
    // Asks for the device password under `text`; nothing when the user cancelled.
    virtual std::optional<QString> EnterPwd(const QString& text) = 0;
    // A notice the user must dismiss before the task goes on (a message box without owner).
    virtual void showMessage(const QString& text) = 0;
    // The task failed: the dialog takes its error look and shows `message`.
    virtual void showError(const QString& message) = 0;
    // The task reached its end without error: the progress dialog goes away.
    virtual void closeDialog() = 0;
    // True once the user asked to stop; long waits poll it.
    virtual bool cancelRequested() const { return false; }
};

}  // namespace telmara
