#include "PinEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace telmara {

PinEdit::PinEdit(int length, QChar blank, QWidget* parent)
    : QLineEdit(parent), length_(length), blank_(blank)
{
    // Every change goes through the key handler: no input method, no dropped text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
    setDragEnabled(false);
    redisplay();
}

void PinEdit::setPin(const QString& digits)
{
    digits_.clear();
    append(digits);
    redisplay();
}

void PinEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (event->matches(QKeySequence::Paste)) {
        if (hasSelectedText()) digits_.clear();
        append(QApplication::clipboard()->text());
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (hasSelectedText())
            digits_.clear();
        else
            digits_.chop(1);
    } else if (event->text().size() == 1 && event->text().front().isDigit() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (hasSelectedText()) digits_.clear();
        append(event->text());
    } else if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
               key == Qt::Key_Enter || key == Qt::Key_Escape) {
        // Focus moves and the dialog's own keys work as in any field.
        QLineEdit::keyPressEvent(event);
        return;
    } else {
        // Copy, cut, undo, word deletes and the like would act on the shown text.
        event->accept();
        return;
    }
    redisplay();
    event->accept();
}

void PinEdit::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void PinEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button would paste the selection clipboard into the shown text.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void PinEdit::append(const QString& text)
{
    for (const QChar c : text) {
        if (digits_.size() >= length_) break;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits_ += c;
    }
}

void PinEdit::redisplay()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QChar hidden(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, this));
    setText(QString(digits_.size(), hidden) + QString(length_ - digits_.size(), blank_));
    setCursorPosition(static_cast<int>(digits_.size()));
}

}  // namespace telmara
