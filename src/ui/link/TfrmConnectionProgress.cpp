/*
 * Implements the progress dialog with fixed pixel geometry, together with the answer object it
 * shares with the worker. Button handlers write into ProgressAnswer. The worker reads its atomic
 * flags and, after OK, the password kept under a mutex. The show methods switch the controls
 * between the progress look, the password prompt and the error look by moving, showing and
 * enabling them. The Cancel button's enabled state decides whether reject does anything.
 */
#include "TfrmConnectionProgress.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <limits>

namespace telmara {

namespace {

constexpr int kClientWidth = 426;
constexpr int kClientHeight = 95;
constexpr int kButtonTop = 60;
constexpr int kCancelLeft = 176;
// With the prompt shown, Cancel moves right to make room for OK at x 215 and the password edit at
// x 77.
constexpr int kCancelLeftWithPrompt = 296;
constexpr int kLabelLeft = 2;
// Leaves room for the 32-pixel error icon placed at x 5.
constexpr int kLabelLeftWithError = 50;

// The bar counts in int; transfers report bytes in 64 bits, so large sizes are scaled down
// together until the total fits.
std::pair<int, int> fitToBar(qint64 current, qint64 total)
{
    // Halving both keeps their ratio. A total of 6,000,000,000 becomes 1,500,000,000 after two
    // shifts, and a current of 3,000,000,000 becomes 750,000,000, still half the bar.
    while (total > std::numeric_limits<int>::max()) {
        total >>= 1;
        current >>= 1;
    }
    // A negative current shows as 0, and a current past the total shows as a full bar.
    current = std::clamp<qint64>(current, 0, total);
    return {static_cast<int>(current), static_cast<int>(total)};
}

}  // namespace

QString ProgressAnswer::enteredPwd() const
{
    const std::lock_guard lock(pwdMutex_);
    return pwd_;
}

void ProgressAnswer::clear()
{
    // Only the flags are reset; the previous password stays until the next confirm.
    ok_.store(false);
    cancel_.store(false);
}

void ProgressAnswer::confirm(const QString& password)
{
    {
        const std::lock_guard lock(pwdMutex_);
        // The password is stored before ok_ is raised, so a worker that sees okPressed() reads the
        // new password.
        pwd_ = password;
    }
    ok_.store(true);
}

TfrmConnectionProgress::TfrmConnectionProgress(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mainWindow_(mainWindow),
      answer_(std::make_shared<ProgressAnswer>()),
      pnlBackground(new QFrame(this)),
      imgError(new QLabel(pnlBackground)),
      lblMessage(new QLabel(QStringLiteral("Starting..."), pnlBackground)),
      pbProgress(new QProgressBar(pnlBackground)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), pnlBackground)),
      btnOk(new QPushButton(QStringLiteral("OK"), pnlBackground)),
      edtPassword(new QLineEdit(pnlBackground))
{
    setWindowTitle(QStringLiteral("Data transfer..."));
    setFixedSize(kClientWidth, kClientHeight);

    pnlBackground->setObjectName(QStringLiteral("pnlBackground"));
    pnlBackground->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlBackground->setGeometry(0, 0, kClientWidth, kClientHeight);

    imgError->setObjectName(QStringLiteral("imgError"));
    imgError->setGeometry(5, 6, 32, 32);
    imgError->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    imgError->hide();

    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setGeometry(kLabelLeft, 5, kClientWidth - kLabelLeft, 32);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);

    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setGeometry(5, 43, 416, 11);
    // A range of 0 to 0 shows the bar as busy rather than as a fraction.
    pbProgress->setRange(0, 0);
    pbProgress->setTextVisible(false);
    pbProgress->hide();

    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(kCancelLeft, kButtonTop, 75, 25);
    btnCancel->setAutoDefault(false);
    // Stays disabled until the prompt or the error look enables it, and until then reject does
    // nothing.
    btnCancel->setEnabled(false);

    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(215, kButtonTop, 75, 25);
    btnOk->setDefault(true);
    btnOk->hide();

    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setGeometry(77, 62, 121, 21);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->hide();

    connect(btnOk, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

TfrmConnectionProgress::~TfrmConnectionProgress()
{
    // A worker still waiting for an answer must not wait for a dialog that is gone.
    answer_->cancel();
}

void TfrmConnectionProgress::showMessage(const QString& text, bool animation)
{
    lblMessage->setText(text);
    pbProgress->setVisible(animation);
}

void TfrmConnectionProgress::showProgress(qint64 current, qint64 total)
{
    if (pbProgress->isHidden()) return;
    // A total of zero or less has no fraction to show, so the bar goes back to busy.
    if (total <= 0) {
        pbProgress->setRange(0, 0);
        return;
    }
    const auto [value, maximum] = fitToBar(current, total);
    if (pbProgress->minimum() != 0 || pbProgress->maximum() != maximum)
        pbProgress->setRange(0, maximum);
    pbProgress->setValue(value);
}

void TfrmConnectionProgress::showPasswordPrompt()
{
    btnCancel->move(kCancelLeftWithPrompt, kButtonTop);
    btnCancel->setEnabled(true);
    btnOk->show();
    edtPassword->clear();
    edtPassword->show();
    // Focus is set only when the edit is really visible, which needs the dialog itself to be
    // shown.
    if (edtPassword->isVisible()) edtPassword->setFocus();
}

void TfrmConnectionProgress::hidePasswordPrompt()
{
    btnOk->hide();
    edtPassword->hide();
    btnCancel->move(kCancelLeft, kButtonTop);
    btnCancel->setEnabled(false);
    // The bar is shown after the prompt, whatever animation flag the last message had.
    pbProgress->show();
}

void TfrmConnectionProgress::showErrorLook()
{
    hidePasswordPrompt();
    // Keeps the label's right edge. From x 2 and width 424 the right edge is 425, and the new
    // width 425 - 50 + 1 = 376 ends there again.
    const int right = lblMessage->geometry().right();
    lblMessage->setGeometry(kLabelLeftWithError, lblMessage->y(), right - kLabelLeftWithError + 1,
                            lblMessage->height());
    btnCancel->setText(QStringLiteral("Close"));
    btnCancel->setEnabled(true);
    imgError->show();
}

void TfrmConnectionProgress::reject()
{
    // Without an enabled Cancel button nobody waits for the user, and the task's dialog
    // must stay up.
    if (btnCancel->isEnabled()) cancelClicked();
}

void TfrmConnectionProgress::okClicked()
{
    if (edtPassword->text().isEmpty()) {
        edtPassword->setFocus();
        return;
    }
    // An empty password is not confirmed: the worker keeps waiting and focus goes back to the
    // edit.
    answer_->confirm(edtPassword->text());
}

void TfrmConnectionProgress::cancelClicked()
{
    answer_->cancel();
    // Only a modally shown dialog, as during finishJob's exec, closes here. During a task the
    // click just raises the flag the worker polls.
    if (isModal()) QDialog::reject();
}

void TfrmConnectionProgress::showEvent(QShowEvent* event)
{
    // Shows that come from the program centre the dialog. A restore from minimised is spontaneous,
    // so the user's position is kept.
    if (!event->spontaneous()) centreOnMainWindow();
    QDialog::showEvent(event);
}

void TfrmConnectionProgress::hideEvent(QHideEvent* event)
{
    // Minimising the whole program hides the dialog too; only a real close hands the main
    // window back to the user.
    if (!event->spontaneous()) enableMainWindow();
    QDialog::hideEvent(event);
}

void TfrmConnectionProgress::centreOnMainWindow()
{
    if (!mainWindow_) return;
    const QRect outer = mainWindow_->frameGeometry();
    QRect mine = frameGeometry();
    mine.moveCenter(outer.center());
    move(mine.topLeft());
}

void TfrmConnectionProgress::enableMainWindow()
{
    if (mainWindow_) mainWindow_->setEnabled(true);
}

}  // namespace telmara
