#pragma once
// The small dialog through which a running modem task shows its progress and the user
// answers it: a message line, a progress bar, a password prompt and an error look.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace telmara {

// What the user answered, shared with the worker so that it can still read it while the
// dialog goes away under it. Written on the user-interface thread, read by any thread.
class ProgressAnswer {
public:
    bool okPressed() const { return ok_.load(); }
    bool cancelPressed() const { return cancel_.load(); }
    QString enteredPwd() const;

    void clear();
    void confirm(const QString& password);
    void cancel() { cancel_.store(true); }

private:
    std::atomic<bool> ok_{false};
    std::atomic<bool> cancel_{false};
    mutable std::mutex pwdMutex_;
    QString pwd_;
};

class TfrmConnectionProgress : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` is the parent the dialog stays above, and the window it enables again
    // whenever it is hidden.
    explicit TfrmConnectionProgress(QWidget* mainWindow);
    ~TfrmConnectionProgress() override;

    void showMessage(const QString& text, bool animation);
    void showProgress(qint64 current, qint64 total);
    void showPasswordPrompt();
    void hidePasswordPrompt();
    void showErrorLook();

    bool okPressed() const { return answer_->okPressed(); }
    bool cancelPressed() const { return answer_->cancelPressed(); }
    QString enteredPwd() const { return answer_->enteredPwd(); }
    std::shared_ptr<ProgressAnswer> answer() const { return answer_; }

    // Escape and the window manager's close act as the Cancel button.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void okClicked();
    void cancelClicked();
    void centreOnMainWindow();
    void enableMainWindow();

    QPointer<QWidget> mainWindow_;  // not owned
    std::shared_ptr<ProgressAnswer> answer_;
    QFrame* pnlBackground;  // owned by the dialog, like every control below
    QLabel* imgError;
    QLabel* lblMessage;
    QProgressBar* pbProgress;
    QPushButton* btnCancel;
    QPushButton* btnOk;
    QLineEdit* edtPassword;
};

}  // namespace telmara
