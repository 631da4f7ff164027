/*
 * Tests the link dialogs: ProgressDialogHost, which disables the main window while its progress
 * dialog is up, lets a worker thread drive that dialog and hand back the typed passwords, and ends
 * it either at once or as a modal error box; TfrmOperators, whose Select button needs a selected
 * entry with a nonzero code; and TfrmResult::showLog. Message boxes and other modals are answered
 * by test::ModalDriver, which records their texts and titles and lists any modal nobody expected.
 * Small helpers find children by object name or button text and run the event loop with a time
 * limit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <functional>
#include <memory>

#include "ModalDriver.h"
#include "ui/link/ProgressDialogHost.h"
#include "ui/link/TfrmConnectionProgress.h"
#include "ui/link/TfrmOperators.h"
#include "ui/link/TfrmResult.h"

namespace telmara {
namespace {

// Looks a child up by object name; if it is missing, a non-fatal failure naming it is recorded and
// null comes back, so the test goes on.
template <typename W>
W* control(const QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Returns the first push button whose text matches exactly; with none, a failure is recorded and
// null is returned.
QPushButton* button(const QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Runs the event loop until `done` holds; false after a generous limit, so that a broken
// hand-over fails the test instead of hanging it.
bool spinUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The limit is 10000 ms.
        if (clock.elapsed() > 10000) return false;
        // Events are handled for at most 10 ms, then the thread sleeps 2 ms so the loop does not
        // spin at full speed while the worker runs.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

TEST(ProgressDialogHost, WorkerDrivesTheDialogAndReadsTheAnswers)
{
    QWidget main;
    main.resize(800, 600);
    main.show();
    test::ModalDriver modals;
    // Queues the Ok answer for the box that showMessage raises.
    modals.answerMessageBox(QMessageBox::Ok);
    ProgressDialogHost host(&main);
    TfrmConnectionProgress* dialog = host.dialog();
    ASSERT_NE(dialog, nullptr);
    // Constructing the host has already disabled the main window and shown the dialog.
    EXPECT_FALSE(main.isEnabled());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isEnabled());
    auto* label = control<QLabel>(dialog, "lblMessage");
    auto* bar = control<QProgressBar>(dialog, "pbProgress");
    auto* password = control<QLineEdit>(dialog, "edtPassword");

    std::optional<QString> first;
    std::optional<QString> second;
    bool cancelled = false;
    // The lambda runs on another thread and writes the captured results, which are read only after
    // the thread finished; each EnterPwd call waits there until the dialog is answered.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        host.SetLabelMessage(QStringLiteral("Reading"), true);
        host.ReportProgress(3, 7);
        host.showMessage(QStringLiteral("Short packet"));
        first = host.EnterPwd(QStringLiteral("Enter password"));
        second = host.EnterPwd(QStringLiteral("Again"));
        cancelled = host.cancelRequested();
        host.closeDialog();
    }));
    worker->start();

    // A visible password field means the worker reached the first EnterPwd, so every earlier call
    // has already reached the dialog.
    ASSERT_TRUE(spinUntil([&] { return password->isVisible(); }));
    EXPECT_EQ(label->text(), "Enter password");
    // The range set by ReportProgress (3 of 7) is kept, but the bar is hidden while a password is
    // asked.
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 7);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(modals.texts(), QStringList{"Short packet"});
    // showMessage passes no title, so the recorded title is a null string.
    EXPECT_EQ(modals.titles(), QStringList{QString()});

    QPushButton* ok = control<QPushButton>(dialog, "btnOk");
    // A click with the field still empty does not answer the prompt: the first result is "secret",
    // the text typed before the second click.
    ok->click();
    password->setText(QStringLiteral("secret"));
    ok->click();

    ASSERT_TRUE(spinUntil([&] { return label->text() == "Again" && password->isVisible(); }));
    // Cancel answers the second prompt with nullopt and also makes cancelRequested true.
    control<QPushButton>(dialog, "btnCancel")->click();

    ASSERT_TRUE(spinUntil([&] { return worker->isFinished(); }));
    // Joining the thread makes the worker's writes to the captured variables visible here.
    worker->wait();
    EXPECT_EQ(first, QStringLiteral("secret"));
    EXPECT_EQ(second, std::nullopt);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
}

// After showError, finishJob(true) turns the dialog into a modal with the main window enabled and
// returns only once Close is clicked; the dialog is then destroyed and the run counts as
// cancelled.
TEST(ProgressDialogHost, ErrorStaysModalUntilClose)
{
    QWidget main;
    main.show();
    test::ModalDriver modals;
    ProgressDialogHost host(&main);
    host.showError(QStringLiteral("Error:no answer"));

    bool sawDialog = false;
    // The handler runs inside the modal loop that finishJob starts.
    modals.onNextModal([&](QWidget* w) {
        sawDialog = w == host.dialog();
        EXPECT_TRUE(main.isEnabled());
        EXPECT_EQ(control<QLabel>(w, "lblMessage")->text(), "Error:no answer");
        EXPECT_FALSE(control<QLineEdit>(w, "edtPassword")->isVisible());
        QPushButton* close = button(w, QStringLiteral("Close"));
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->isEnabled());
        close->click();
    });
    host.finishJob(true);

    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(host.dialog(), nullptr);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(host.cancelRequested());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
}

// Without an error, finishJob(false) destroys the dialog without any modal; calls made on the GUI
// thread reach the dialog directly.
TEST(ProgressDialogHost, SuccessDestroysTheDialogAtOnce)
{
    QWidget main;
    test::ModalDriver modals;
    ProgressDialogHost host(&main);
    host.SetLabelMessage(QStringLiteral("on the window's own thread"), true);
    EXPECT_EQ(control<QLabel>(host.dialog(), "lblMessage")->text(), "on the window's own thread");
    host.finishJob(false);
    EXPECT_EQ(host.dialog(), nullptr);
    EXPECT_TRUE(main.isEnabled());
    // Lets any deferred modal appear, so it would show up among the unexpected ones.
    QApplication::processEvents();
    EXPECT_TRUE(modals.unexpected().isEmpty());
}

// Once the main window is gone the host has no dialog; each call must still return, and EnterPwd
// answers nullopt at once since nobody can type.
TEST(ProgressDialogHost, SurvivesTheMainWindowGoingFirst)
{
    auto main = std::make_unique<QWidget>();
    ProgressDialogHost host(main.get());
    main.reset();
    EXPECT_EQ(host.dialog(), nullptr);
    host.SetLabelMessage(QStringLiteral("x"), true);
    host.showError(QStringLiteral("y"));
    EXPECT_EQ(host.EnterPwd(QStringLiteral("z")), std::nullopt) << "nobody left to answer";
    host.closeDialog();
    host.finishJob(true);
}

// The second entry has code 0, so selecting it must leave Select disabled.
TEST(Operators, SelectNeedsASelectedNetworkWithACode)
{
    const QList<OperatorEntry> entries = {{QStringLiteral("Alpha = 25001"), 25001},
                                          {QStringLiteral("Broken = 0"), 0},
                                          {QStringLiteral("Gamma (Active) = 25099"), 25099}};
    // Pairs of initial index and expected Select state: -1 and 7 lie outside the three entries, 1
    // is the entry with code 0.
    const std::pair<int, bool> initial[] = {{-1, false}, {0, true}, {1, false}, {7, false}};
    for (const auto& [index, enabled] : initial) {
        const TfrmOperators dialog(entries, index);
        EXPECT_EQ(dialog.windowTitle(), "Networks list");
        const auto* list = control<QListWidget>(&dialog, "lstOperators");
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(2)->text(), "Gamma (Active) = 25099");
        // Only an index within the list selects a row.
        const bool inRange = index >= 0 && index < 3;
        EXPECT_EQ(list->selectedItems().size(), inRange ? 1 : 0) << index;
        EXPECT_EQ(button(&dialog, QStringLiteral("Select"))->isEnabled(), enabled) << index;
    }

    TfrmOperators dialog(entries, 0);
    auto* list = control<QListWidget>(&dialog, "lstOperators");
    QPushButton* select = button(&dialog, QStringLiteral("Select"));
    EXPECT_TRUE(select->isDefault());
    list->setCurrentRow(1);
    EXPECT_FALSE(select->isEnabled());
    list->setCurrentRow(2);
    ASSERT_TRUE(select->isEnabled());
    select->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The result holds the code as text, not the entry's display text.
    EXPECT_EQ(dialog.userselectedOperator, "25099");

    TfrmOperators cancelled(entries, 0);
    button(&cancelled, QStringLiteral("Cancel"))->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    // Cancelling leaves userselectedOperator empty.
    EXPECT_TRUE(cancelled.userselectedOperator.isEmpty());
}

// showLog opens a modal titled "Modem start log" with a heading label and a read-only text joining
// the lines with "\n", and returns after OK.
TEST(StartLog, ShowsTheLinesReadOnlyUntilOk)
{
    const QStringList lines = {QStringLiteral("Program started"), QStringLiteral("APN: internet")};
    test::ModalDriver modals;
    bool shown = false;
    modals.onNextModal([&](QWidget* w) {
        shown = true;
        EXPECT_EQ(w->windowTitle(), "Modem start log");
        bool heading = false;
        for (const QLabel* l : w->findChildren<QLabel*>())
            heading = heading || l->text() == "Modem start log with settings:";
        EXPECT_TRUE(heading);
        const auto* log = control<QPlainTextEdit>(w, "memLog");
        EXPECT_TRUE(log->isReadOnly());
        EXPECT_EQ(log->toPlainText(), "Program started\nAPN: internet");
        button(w, QStringLiteral("OK"))->click();
    });
    TfrmResult::showLog(nullptr, lines);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(modals.allHandled());
    EXPECT_TRUE(modals.unexpected().isEmpty());
}

}  // namespace
}  // namespace telmara
