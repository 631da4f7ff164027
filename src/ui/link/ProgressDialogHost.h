#pragma once
// The desktop program's side of a modem task: a progress dialog over the disabled main window,
// driven from the task's worker thread. Every call is carried out on the user-interface thread
// and returns once it has been applied there.

#include <QObject>
#include <QPointer>
#include <memory>

#include "link/LinkHost.h"

class QWidget;

namespace telmara {

class ProgressAnswer;
class TfrmConnectionProgress;

class ProgressDialogHost : public QObject, public LinkHost {
    Q_OBJECT
public:
    // On the user-interface thread: disables `mainWindow` and shows the dialog over it.
    explicit ProgressDialogHost(QWidget* mainWindow);
    ~ProgressDialogHost() override;

    void SetLabelMessage(const QString& text, bool animation) override;
    void ReportProgress(qint64 current, qint64 total) override;
    std::optional<QString> EnterPwd(const QString& text) override;
    void showMessage(const QString& text) override;
    void showError(const QString& message) override;
    void closeDialog() override;
    bool cancelRequested() const override;

    // On the user-interface thread once the worker is done. After an error the dialog stays
    // in front, modal, until the user closes it; either way it is destroyed.
    void finishJob(bool exceptionMode);

    // Null once the dialog was destroyed.
    TfrmConnectionProgress* dialog() const { return dialog_; }

private:
    template <typename F>
    void onUiThread(F&& work);
    void enableMainWindow();
    void destroyDialog();

    QPointer<QWidget> mainWindow_;             // not owned
    QPointer<TfrmConnectionProgress> dialog_;  // owned; its Qt parent is the main window
    std::shared_ptr<ProgressAnswer> answer_;
};

}  // namespace telmara
