#pragma once
// Answers modal dialogs and message boxes that a widget opens with exec(): each queued
// handler runs, from the event loop, on the next modal widget that appears. Tests queue the
// handlers, then trigger the action that opens the dialogs.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

namespace telmara::test {

class ModalDriver {
public:
    using Handler = std::function<void(QWidget*)>;

    ModalDriver()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    }
    ~ModalDriver() { timer_.stop(); }

    // Runs `handler` on the next modal widget. The handler must close it (accept, reject,
    // click a button), else the test hangs in exec() until the driver's guard closes it.
    void onNextModal(Handler handler)
    {
        handlers_.push_back(std::move(handler));
        timer_.start();
    }

    // Answers the next message box with `button` and records its text.
    void answerMessageBox(QMessageBox::StandardButton button)
    {
        onNextModal([this, button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                unexpected_ << QStringLiteral("expected a message box, got %1")
                                   .arg(QString::fromLatin1(w->metaObject()->className()));
                closeWidget(w);
                return;
            }
            texts_ << box->text();
            titles_ << box->windowTitle();
            if (QAbstractButton* b = box->button(button))
                b->click();
            else
                box->done(button);
        });
    }

    // Texts and titles of the message boxes answered so far, in order.
    const QStringList& texts() const { return texts_; }
    const QStringList& titles() const { return titles_; }
    // Modal widgets that appeared without a matching handler (closed by the driver), and
    // handlers that expected another kind of widget.
    const QStringList& unexpected() const { return unexpected_; }
    bool allHandled() const { return handlers_.empty(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_)
            return;
        last_ = modal;
        if (handlers_.empty()) {
            unexpected_ << QStringLiteral("unexpected modal %1: %2")
                               .arg(QString::fromLatin1(modal->metaObject()->className()),
                                    describe(modal));
            closeWidget(modal);
            return;
        }
        Handler handler = std::move(handlers_.front());
        handlers_.pop_front();
        // Run the handler outside this timer's slot: Qt does not re-enter a timer's slot,
        // so a handler whose click opens the next dialog would otherwise wait forever.
        QTimer::singleShot(0, modal, [handler = std::move(handler), modal] { handler(modal); });
    }

    static QString describe(QWidget* w)
    {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            return box->text();
        return w->windowTitle();
    }

    static void closeWidget(QWidget* w)
    {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    }

    QTimer timer_;
    std::deque<Handler> handlers_;
    QPointer<QWidget> last_;
    QStringList texts_;
    QStringList titles_;
    QStringList unexpected_;
};

}  // namespace telmara::test
