#pragma once
// What a person does with the mouse and keyboard, sent through the application as real
// events: a click that focuses a field, and keys typed into the widget that has the focus.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace telmara::test {

// A left click in the middle of `widget`; the application moves the focus as for a person.
inline void clickInto(QWidget* widget)
{
    const QPointF at = QPointF(widget->rect().center());
    const QPointF global = QPointF(widget->mapToGlobal(at.toPoint()));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Presses and releases one key without text (arrows, Home, End).
inline void pressKey(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Types `keys` into `widget`, one key press and release each; "\b" is the backspace key.
inline void typeKeys(QWidget* widget, const QString& keys)
{
    for (const QChar c : keys) {
        const bool back = c == QLatin1Char('\b');
        const int key = back ? int(Qt::Key_Backspace) : int(c.toUpper().unicode());
        const QString text = back ? QString() : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &release);
    }
}

}  // namespace telmara::test
