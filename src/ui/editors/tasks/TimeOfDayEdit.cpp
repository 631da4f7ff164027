#include "TimeOfDayEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace telmara {

namespace {
const QString kSeparator = QStringLiteral(":");
}

TimeOfDayEdit::TimeOfDayEdit(QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("HH:mm:ss"));
}

void TimeOfDayEdit::focusInEvent(QFocusEvent* event)
{
    QTimeEdit::focusInEvent(event);
    // Digits typed next replace the section instead of being refused as a third digit.
    setSelectedSection(currentSection());
}

void TimeOfDayEdit::mousePressEvent(QMouseEvent* event)
{
    QTimeEdit::mousePressEvent(event);
    setSelectedSection(currentSection());
}

void TimeOfDayEdit::keyPressEvent(QKeyEvent* event)
{
    // A separator typed right at the start of a section (where filling the previous one has
    // already moved the cursor) only confirms that move.
    if (event->text() == kSeparator) {
        const QLineEdit* edit = lineEdit();
        const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        if (at > 0 && edit->text().mid(at - 1, 1) == kSeparator) {
            event->accept();
            return;
        }
    }
    QTimeEdit::keyPressEvent(event);
}

}  // namespace telmara
