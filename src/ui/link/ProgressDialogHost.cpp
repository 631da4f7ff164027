/*
 * Bridges a worker thread to the progress dialog. onUiThread either runs each call directly on the
 * user-interface thread or blocks the worker until the queued call has run there. The dialog is
 * reached through a QPointer that each call checks. The answer object is held separately, so its
 * flags stay readable after the dialog is deleted.
 */
#include "ProgressDialogHost.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

#include "TfrmConnectionProgress.h"

namespace telmara {

namespace {

// EnterPwd checks for an answer this often, so up to 100 ms pass between a click and the worker
// seeing it.
constexpr unsigned long kPasswordPollMs = 100;

}  // namespace

ProgressDialogHost::ProgressDialogHost(QWidget* mainWindow) : mainWindow_(mainWindow)
{
    auto* dialog = new TfrmConnectionProgress(mainWindow);  // owned through dialog_
    dialog_ = dialog;
    answer_ = dialog->answer();
    if (mainWindow_) mainWindow_->setEnabled(false);
    // Disabling a widget disables its child windows as well; the dialog is the one window
    // the user must still reach.
    dialog->setEnabled(true);
    dialog->show();
}

ProgressDialogHost::~ProgressDialogHost()
{
    enableMainWindow();
    destroyDialog();
}

template <typename F>
void ProgressDialogHost::onUiThread(F&& work)
{
    // A blocking queued call from the thread that would have to run it never returns.
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, std::forward<F>(work), Qt::BlockingQueuedConnection);
}

void ProgressDialogHost::SetLabelMessage(const QString& text, bool animation)
{
    // Capturing `text` by reference is sound because onUiThread returns only after the lambda has
    // run.
    onUiThread([this, &text, animation] {
        if (dialog_) dialog_->showMessage(text, animation);
    });
}

void ProgressDialogHost::ReportProgress(qint64 current, qint64 total)
{
    onUiThread([this, current, total] {
        if (dialog_) dialog_->showProgress(current, total);
    });
}

std::optional<QString> ProgressDialogHost::EnterPwd(const QString& text)
{
    answer_->clear();
    onUiThread([this, &text] {
        // With the dialog gone nobody can answer, so the cancel flag is raised and the wait below
        // ends at once.
        if (!dialog_) {
            answer_->cancel();
            return;
        }
        dialog_->showMessage(text, false);
        dialog_->showPasswordPrompt();
    });
    const bool onUi = QThread::currentThread() == thread();
    // On the user-interface thread the loop must pump events itself, or the OK and Cancel clicks
    // that end it would never be delivered. A worker thread only sleeps.
    while (!answer_->okPressed() && !answer_->cancelPressed()) {
        if (onUi) QCoreApplication::processEvents();
        QThread::msleep(kPasswordPollMs);
    }
    onUiThread([this] {
        if (dialog_) dialog_->hidePasswordPrompt();
    });
    // Cancel, or a dialog destroyed during the wait (its destructor raises the cancel flag), gives
    // nullopt.
    if (!answer_->okPressed()) return std::nullopt;
    return answer_->enteredPwd();
}

void ProgressDialogHost::showMessage(const QString& text)
{
    onUiThread([&text] {
        QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok);
        box.exec();
    });
}

void ProgressDialogHost::showError(const QString& message)
{
    onUiThread([this, &message] {
        if (!dialog_) return;
        dialog_->showErrorLook();
        dialog_->showMessage(message, false);
    });
}

void ProgressDialogHost::closeDialog()
{
    onUiThread([this] {
        if (dialog_) dialog_->hide();
        enableMainWindow();
    });
}

bool ProgressDialogHost::cancelRequested() const
{
    return answer_->cancelPressed();
}

void ProgressDialogHost::finishJob(bool exceptionMode)
{
    enableMainWindow();
    if (exceptionMode && dialog_) {
        if (dialog_->isVisible()) dialog_->hide();
        // After an error the hidden dialog comes back modally, and exec returns when the user
        // closes it.
        dialog_->exec();
    }
    destroyDialog();
}

void ProgressDialogHost::enableMainWindow()
{
    if (mainWindow_) mainWindow_->setEnabled(true);
}

void ProgressDialogHost::destroyDialog()
{
    // The QPointer turns null once the dialog is deleted, so the destructor's call after finishJob
    // does nothing.
    if (!dialog_) return;
    QThread::yieldCurrentThread();
    delete dialog_.data();
}

}  // namespace telmara
