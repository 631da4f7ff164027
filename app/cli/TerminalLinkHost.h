#pragma once
// The modem tasks' user in a terminal: what the progress dialog would show goes to the error
// stream, the device password comes from an option or is asked for on the terminal.

#include <QTextStream>
#include <optional>

#include "link/LinkHost.h"

namespace telmara {

class TerminalLinkHost : public LinkHost {
public:
    // `password`: answers the first prompt; a second prompt (the password was wrong) is
    // then cancelled, so a script never loops. Without it the terminal is asked.
    TerminalLinkHost(QTextStream& err, std::optional<QString> password);

    void SetLabelMessage(const QString& text, bool animation) override;
    void ReportProgress(qint64 current, qint64 total) override;
    std::optional<QString> EnterPwd(const QString& text) override;
    void showMessage(const QString& text) override;
    void showError(const QString& message) override;
    void closeDialog() override {}

    const QString& lastError() const { return lastError_; }
    // Whether a password prompt ended without a password.
    bool promptCancelled() const { return promptCancelled_; }

private:
    QTextStream& err_;
    std::optional<QString> password_;
    bool passwordUsed_ = false;
    QString lastLabel_;
    int lastPercent_ = -1;
    QString lastError_;
    bool promptCancelled_ = false;
};

}  // namespace telmara
