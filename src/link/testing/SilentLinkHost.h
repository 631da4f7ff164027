#pragma once
// A LinkHost for fuzzing and benchmarks: shows nothing and cancels every password prompt.

#include "link/LinkHost.h"

namespace telmara {

class SilentLinkHost : public LinkHost {
public:
    void SetLabelMessage(const QString&, bool) override {}
    void ReportProgress(qint64, qint64) override {}
    std::optional<QString> EnterPwd(const QString&) override { return std::nullopt; }
    void showMessage(const QString&) override {}
    void showError(const QString&) override {}
    void closeDialog() override {}
};

}  // namespace telmara
