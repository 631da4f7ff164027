/*
 * Fills a push button's drop-down menu with one checkable action per weekday and keeps the
 * button's caption as the summary of the checked days. A user's toggle arrives through the
 * action's triggered signal, which refreshes the caption and emits daysChosen. showDays sets the
 * checks with each action's signals blocked and refreshes the caption once. The menu's own
 * mouse-release and key events are filtered so that a day is toggled without the menu closing.
 */
#include "DayChoiceBox.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace telmara {

DayChoiceBox::DayChoiceBox(QWidget* parent) : QPushButton(parent)
{
    auto* menu = new QMenu(this);
    const QStringList texts = dayTexts();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        QAction* action = menu->addAction(texts.value(static_cast<int>(i)));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this] {
            updateText();
            Q_EMIT daysChosen();
        });
        actions_[i] = action;
    }
    // A click on a day toggles it and leaves the list open for the next day.
    menu->installEventFilter(this);
    setMenu(menu);
    setStyleSheet(QStringLiteral("text-align: left; padding: 3px 6px;"));
    updateText();
}

bool DayChoiceBox::eventFilter(QObject* watched, QEvent* event)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || watched != this->menu()) return QPushButton::eventFilter(watched, event);
    QAction* day = nullptr;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) day = menu->actionAt(mouse->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
            day = menu->activeAction();
    }
    if (!day || !day->isEnabled()) return QPushButton::eventFilter(watched, event);
    // trigger toggles the checkable action and emits triggered, so the caption and daysChosen
    // follow as for a plain click. Returning true swallows the event, so QMenu never sees it and
    // stays open.
    day->trigger();
    return true;
}

void DayChoiceBox::showDays(const DayChecks& checks)
{
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const QSignalBlocker blocker(actions_[i]);
        actions_[i]->setChecked(checks[i]);
    }
    updateText();
}

DayChecks DayChoiceBox::days() const
{
    DayChecks checks{};
    for (std::size_t i = 0; i < actions_.size(); ++i) checks[i] = actions_[i]->isChecked();
    return checks;
}

void DayChoiceBox::updateText()
{
    setText(daySummary(days()));
}

}  // namespace telmara
