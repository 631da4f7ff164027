#pragma once
// Answers modal dialogs and message boxes that a widget opens with exec(): each queued
// handler runs, from the event loop, on the next modal widget that appears. Tests queue the
// handlers, then trigger the action that opens the dialogs.
//
// A modal counts as new only once per showing: every modal handed to a handler (or closed
// as unexpected) is remembered until it hides. When a nested modal above it closes, it is the
// active modal again; it is then handed the next queued handler only when its own handler
// has returned (a test that answers a refusal and then checks the dialog queues a handler
// for it), and never while its handler still runs (one that clicks through nested message
// boxes itself), nor closed as unexpected. A dialog object shown again after it hid is new.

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
        for (const Showing& s : showing_)
            if (s.widget) s.widget->removeEventFilter(&hideWatch_);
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
            if (event->type() == QEvent::Hide)
                driver_.forget(watched);
            return false;
        }

    private:
        ModalDriver& driver_;
    };

    struct Showing {
        QPointer<QWidget> widget;
        bool covered = false;  // another modal appeared above it since it was handed out
        bool running = false;  // its handler is running (perhaps inside a nested exec())
    };

    Showing* showing(QWidget* modal)
    {
        for (Showing& s : showing_)
            if (s.widget == modal) return &s;
        return nullptr;
    }

    void remember(QWidget* modal)
    {
        std::erase_if(showing_, [](const Showing& s) { return s.widget.isNull(); });
        for (Showing& s : showing_) s.covered = true;
        showing_.push_back({modal});
        modal->installEventFilter(&hideWatch_);
    }

    void forget(QObject* widget)
    {
        std::erase_if(showing_,
                      [widget](const Showing& s) { return s.widget.isNull() || s.widget == widget; });
        widget->removeEventFilter(&hideWatch_);
    }

    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (Showing* seen = showing(modal)) {
            // Active again after a nested modal closed: only a waiting test gets it back.
            if (!seen->covered || seen->running) return;
            seen->covered = false;
            if (!handlers_.empty()) hand(modal);
            return;
        }
        remember(modal);
        if (handlers_.empty()) {
            unexpected_ << QStringLiteral("unexpected modal %1: %2")
                               .arg(QString::fromLatin1(modal->metaObject()->className()),
                                    describe(modal));
            closeWidget(modal);
            return;
        }
        hand(modal);
    }

    void hand(QWidget* modal)
    {
        Handler handler = std::move(handlers_.front());
        handlers_.pop_front();
        // Run the handler outside this timer's slot: Qt does not re-enter a timer's slot,
        // so a handler whose click opens the next dialog would otherwise wait forever.
        QTimer::singleShot(0, modal, [this, handler = std::move(handler), modal] {
            if (Showing* s = showing(modal)) s->running = true;
            handler(modal);
            if (Showing* s = showing(modal)) s->running = false;
        });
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
    std::vector<Showing> showing_;  // modals seen in their current showing
    QStringList texts_;
    QStringList titles_;
    QStringList unexpected_;
};

}  // namespace telmara::test
