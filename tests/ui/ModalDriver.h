#pragma once
// Answers modal dialogs and message boxes that a widget opens with exec(): each queued
// handler runs, from the event loop, on the next modal widget that appears. Tests queue the
// handlers, then trigger the action that opens the dialogs.
//
// A modal counts as new only once per showing: every modal handed to a handler (or closed
// as unexpected) is remembered until it hides. When a nested message box closes, its parent
// dialog becomes the active modal again; it is still showing, so it is not taken for a new
// one. A dialog object shown again after it hid is new again.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

namespace telmara::test {

class ModalDriver {
public:
    using Handler = std::function<void(QWidget*)>;

    ModalDriver()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    }
    ~ModalDriver()
    {
        timer_.stop();
        for (const QPointer<QWidget>& w : showing_)
            if (w) w->removeEventFilter(&hideWatch_);
    }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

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
    // Forgets a remembered modal when it hides, so a later showing of it counts as new.
    class HideWatch : public QObject {
    public:
        explicit HideWatch(ModalDriver& driver) : driver_(driver) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Hide) driver_.forget(watched);
            return false;
        }

    private:
        ModalDriver& driver_;
    };

    bool isShowingAlready(QWidget* modal) const
    {
        return std::any_of(showing_.begin(), showing_.end(),
                           [modal](const QPointer<QWidget>& w) { return w == modal; });
    }

    void remember(QWidget* modal)
    {
        std::erase_if(showing_, [](const QPointer<QWidget>& w) { return w.isNull(); });
        showing_.emplace_back(modal);
        modal->installEventFilter(&hideWatch_);
    }

    void forget(QObject* widget)
    {
        std::erase_if(showing_,
                      [widget](const QPointer<QWidget>& w) { return w.isNull() || w == widget; });
        widget->removeEventFilter(&hideWatch_);
    }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || isShowingAlready(modal)) return;
        remember(modal);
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
        if (auto* box = qobject_cast<QMessageBox*>(w)) return box->text();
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
    HideWatch hideWatch_{*this};
    std::vector<QPointer<QWidget>> showing_;  // modals seen in their current showing
    QStringList texts_;
    QStringList titles_;
    QStringList unexpected_;
};

}  // namespace telmara::test
