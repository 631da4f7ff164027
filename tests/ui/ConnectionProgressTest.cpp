/*
 * Drives a TfrmConnectionProgress through its phases and checks its widgets, which it finds by
 * object name. The first test checks the layout straight after construction, before anything is
 * shown. Later tests use ShownDialog, which shows the dialog over a disabled parent so that
 * visibility and enablement behave as they do while a task runs. Progress goes through showMessage
 * and showProgress, and the password prompt through showPasswordPrompt, clicks and
 * hidePasswordPrompt. The error look comes from showErrorLook, and hide must re-enable the parent
 * from every state.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <limits>

#include "ui/link/TfrmConnectionProgress.h"

namespace telmara {
namespace {

// A missing child fails the current test, with its name in the message, but still returns nullptr,
// so a caller that dereferences the result must assert first, as the layout loop does.
template <typename W>
W* control(const QWidget& dialog, const char* name)
{
    W* w = dialog.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A shown dialog over a disabled main window, as a running task has it.
struct ShownDialog {
    ShownDialog()
    {
        // The parent is shown and then disabled before the dialog appears, which is the situation
        // the last test relies on when it checks that hiding re-enables it.
        main.resize(800, 600);
        main.show();
        main.setEnabled(false);
        dialog.setEnabled(true);
        dialog.show();
        // Delivers the pending show events, so that isVisible checks in the tests see the shown
        // state.
        QApplication::processEvents();
    }
    QLineEdit* password() const { return control<QLineEdit>(dialog, "edtPassword"); }
    QPushButton* ok() const { return control<QPushButton>(dialog, "btnOk"); }
    QPushButton* cancel() const { return control<QPushButton>(dialog, "btnCancel"); }
    QProgressBar* bar() const { return control<QProgressBar>(dialog, "pbProgress"); }
    QLabel* label() const { return control<QLabel>(dialog, "lblMessage"); }

    // Declared before the dialog so that it is built first and the dialog's parent pointer is
    // valid; members are destroyed in reverse order, so the dialog goes first.
    QWidget main;
    TfrmConnectionProgress dialog{&main};
};

TEST(ConnectionProgress, StartsWithTheFixedLayout)
{
    QWidget main;
    const TfrmConnectionProgress dialog(&main);
    EXPECT_EQ(dialog.windowTitle(), "Data transfer...");
    EXPECT_EQ(dialog.size(), QSize(426, 95));
    EXPECT_EQ(dialog.parentWidget(), &main);
    const Qt::WindowFlags flags = dialog.windowFlags();
    // WindowType_Mask separates the window type from the hint bits, so this compares the type
    // alone.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    // With neither hint set, the title bar offers no close button, so the user cannot close the
    // dialog while a task is running.
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));

    struct Expected {
        const char* name;
        QRect geometry;
        bool shown;
        bool enabled;
    };
    // Shown is read as !isHidden because the dialog is never shown here, and isVisible would be
    // false for every child. Cancel starts disabled, and OK and the password box start hidden.
    const Expected table[] = {
        {"pnlBackground", {0, 0, 426, 95}, true, true},
        {"imgError", {5, 6, 32, 32}, false, true},
        {"lblMessage", {2, 5, 424, 32}, true, true},
        {"pbProgress", {5, 43, 416, 11}, false, true},
        {"btnCancel", {176, 60, 75, 25}, true, false},
        {"btnOk", {215, 60, 75, 25}, false, true},
        {"edtPassword", {77, 62, 121, 21}, false, true},
    };
    for (const Expected& e : table) {
        const QWidget* w = control<QWidget>(dialog, e.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), e.geometry) << e.name;
        EXPECT_EQ(!w->isHidden(), e.shown) << e.name;
        EXPECT_EQ(w->isEnabled(), e.enabled) << e.name;
    }

    EXPECT_EQ(control<QFrame>(dialog, "pnlBackground")->frameShadow(), QFrame::Sunken);
    const QLabel* label = control<QLabel>(dialog, "lblMessage");
    EXPECT_EQ(label->text(), "Starting...");
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(control<QLabel>(dialog, "imgError")->pixmap().size(), QSize(32, 32));
    const QProgressBar* bar = control<QProgressBar>(dialog, "pbProgress");
    // A range of 0..0 makes a QProgressBar show a busy indicator instead of a fraction.
    EXPECT_EQ(bar->maximum(), 0) << "marquee";
    EXPECT_EQ(control<QPushButton>(dialog, "btnCancel")->text(), "Cancel");
    EXPECT_TRUE(control<QPushButton>(dialog, "btnOk")->isDefault());
    EXPECT_EQ(control<QLineEdit>(dialog, "edtPassword")->echoMode(), QLineEdit::Password);
}

TEST(ConnectionProgress, ProgressFollowsTheBarAndItsPhases)
{
    ShownDialog s;
    s.dialog.showProgress(5, 10);
    // The bar is still hidden after construction, so this call must leave it in busy mode.
    EXPECT_EQ(s.bar()->maximum(), 0) << "a hidden bar ignores progress";

    s.dialog.showMessage(QStringLiteral("Reading"), true);
    EXPECT_EQ(s.label()->text(), "Reading");
    EXPECT_TRUE(s.bar()->isVisible());

    s.dialog.showProgress(5, 10);
    EXPECT_EQ(s.bar()->maximum(), 10);
    EXPECT_EQ(s.bar()->value(), 5);

    // A total of zero puts the bar back into busy mode even after a determinate phase.
    s.dialog.showProgress(0, 0);
    EXPECT_EQ(s.bar()->minimum(), 0);
    EXPECT_EQ(s.bar()->maximum(), 0) << "back to marquee after a determinate phase";

    s.dialog.showProgress(3, 10);
    EXPECT_EQ(s.bar()->maximum(), 10);
    EXPECT_EQ(s.bar()->value(), 3);

    // Sizes beyond the bar's int range keep their proportion.
    const qint64 big = qint64(std::numeric_limits<int>::max()) * 4;
    // big is 4 × INT_MAX, about 8.6e9, which does not fit the bar's int range, so the dialog has
    // to scale both numbers down. Only the ratio, 0.5, is checked.
    s.dialog.showProgress(big / 2, big);
    EXPECT_GT(s.bar()->maximum(), 0);
    EXPECT_NEAR(double(s.bar()->value()) / s.bar()->maximum(), 0.5, 1e-6);

    s.dialog.showMessage(QStringLiteral("Done"), false);
    EXPECT_FALSE(s.bar()->isVisible());
}

TEST(ConnectionProgress, PasswordPromptWaitsForATypedPassword)
{
    ShownDialog s;
    // Text left over from an earlier prompt must be cleared when the prompt opens.
    s.password()->setText(QStringLiteral("left over"));
    s.dialog.showPasswordPrompt();
    // Cancel moves right from 176 to 296 to make room for OK at 215, which is 75 wide and so ends
    // at 290.
    EXPECT_EQ(s.cancel()->pos(), QPoint(296, 60));
    EXPECT_TRUE(s.cancel()->isEnabled());
    EXPECT_TRUE(s.ok()->isVisible());
    EXPECT_TRUE(s.password()->isVisible());
    EXPECT_TRUE(s.password()->text().isEmpty());
    EXPECT_EQ(s.dialog.focusWidget(), s.password());

    // Focus is moved away first, so that the next check shows that the empty OK click brings focus
    // back to the box.
    s.cancel()->setFocus();
    s.ok()->click();
    EXPECT_TRUE(s.password()->isVisible()) << "an empty box keeps the prompt";
    EXPECT_EQ(s.dialog.focusWidget(), s.password());
    EXPECT_FALSE(s.dialog.okPressed());
    EXPECT_FALSE(s.dialog.cancelPressed());

    s.password()->setText(QStringLiteral("secret"));
    s.ok()->click();
    EXPECT_TRUE(s.dialog.okPressed());
    EXPECT_EQ(s.dialog.enteredPwd(), "secret");

    s.dialog.hidePasswordPrompt();
    EXPECT_FALSE(s.ok()->isVisible());
    EXPECT_FALSE(s.password()->isVisible());
    // Hiding the prompt puts Cancel back at 176 and disables it again, as in the working phase.
    EXPECT_EQ(s.cancel()->pos(), QPoint(176, 60));
    EXPECT_FALSE(s.cancel()->isEnabled());
    EXPECT_TRUE(s.bar()->isVisible());
}

TEST(ConnectionProgress, CancelAndEscapeAnswerOnlyWhileCancelIsOffered)
{
    ShownDialog s;
    // In the working phase, reject (Escape) is ignored and sets no answer.
    s.dialog.reject();
    EXPECT_FALSE(s.dialog.cancelPressed()) << "nothing to cancel while working";
    EXPECT_TRUE(s.dialog.isVisible());

    s.dialog.showPasswordPrompt();
    s.dialog.reject();
    EXPECT_TRUE(s.dialog.cancelPressed());
    EXPECT_TRUE(s.dialog.isVisible()) << "a non-modal dialog stays until the task closes it";

    // With the answer cleared, the click alone has to set cancelPressed again.
    s.dialog.answer()->clear();
    s.cancel()->click();
    EXPECT_TRUE(s.dialog.cancelPressed());
    EXPECT_FALSE(s.dialog.okPressed());
}

TEST(ConnectionProgress, ErrorAfterAPromptOffersCloseAndNoPasswordBox)
{
    ShownDialog s;
    s.dialog.showPasswordPrompt();
    s.dialog.showErrorLook();
    s.dialog.showMessage(QStringLiteral("Error:no answer"), false);

    EXPECT_EQ(s.cancel()->text(), "Close");
    EXPECT_TRUE(s.cancel()->isEnabled());
    EXPECT_EQ(s.cancel()->pos(), QPoint(176, 60));
    EXPECT_FALSE(s.ok()->isVisible());
    EXPECT_FALSE(s.password()->isVisible());
    EXPECT_FALSE(s.bar()->isVisible());
    EXPECT_TRUE(control<QLabel>(s.dialog, "imgError")->isVisible());
    // The label moves from x = 2 to 50 to clear the 32-pixel icon, and its width shrinks from 424
    // to 376, so its right edge stays at 426.
    EXPECT_EQ(s.label()->geometry(), QRect(50, 5, 376, 32)) << "the right edge stays";
    EXPECT_EQ(s.label()->text(), "Error:no answer");
}

TEST(ConnectionProgress, HidingInAnyStateEnablesTheMainWindow)
{
    using Step = void (*)(TfrmConnectionProgress&);
    // Captureless lambdas convert to the plain function pointer Step. A fresh ShownDialog is made
    // for each state, so no state leaks into the next one.
    const std::pair<const char*, Step> states[] = {
        {"working", [](TfrmConnectionProgress& d) { d.showMessage(QStringLiteral("x"), true); }},
        {"prompt", [](TfrmConnectionProgress& d) { d.showPasswordPrompt(); }},
        {"error", [](TfrmConnectionProgress& d) { d.showErrorLook(); }},
    };
    for (const auto& [name, enter] : states) {
        ShownDialog s;
        enter(s.dialog);
        // If the parent were already enabled, the check after hide would prove nothing, so this
        // stops the iteration.
        ASSERT_FALSE(s.main.isEnabled()) << name;
        EXPECT_TRUE(s.dialog.isEnabled()) << name;
        s.dialog.hide();
        EXPECT_TRUE(s.main.isEnabled()) << name;
    }
}

}  // namespace
}  // namespace telmara
