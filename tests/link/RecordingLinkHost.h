#pragma once
// A LinkHost for tests: records what a task shows and answers password prompts from a queue
// (an empty optional cancels).

#include <QList>
#include <QString>
#include <optional>

#include "link/LinkHost.h"

namespace telmara {

class RecordingLinkHost : public LinkHost {
public:
    void SetLabelMessage(const QString& text, bool animation) override
    {
        labels.append(text);
        animations.append(animation);
    }
    void ReportProgress(qint64 current, qint64 total) override
    {
        progress.append({current, total});
    }
    std::optional<QString> EnterPwd(const QString& text) override
    {
        prompts.append(text);
        if (answers.isEmpty()) return std::nullopt;
        return answers.takeFirst();
    }
    void showError(const QString& message) override { errors.append(message); }
    void showMessage(const QString& text) override { messages.append(text); }
    void closeDialog() override { ++closes; }

    QList<QString> labels;
    QList<bool> animations;
    QList<std::pair<qint64, qint64>> progress;
    QList<QString> prompts;
    QList<std::optional<QString>> answers;
    QList<QString> errors;
    QList<QString> messages;
    int closes = 0;
};

}  // namespace telmara
