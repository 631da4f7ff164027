#include "DayChoiceBox.h"

#include <QMenu>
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
    setMenu(menu);
    setStyleSheet(QStringLiteral("text-align: left; padding: 3px 6px;"));
    updateText();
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
