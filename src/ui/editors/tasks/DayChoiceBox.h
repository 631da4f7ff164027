#pragma once
// The "Day of the week" multi-choice: a button that reads the chosen days ("mon; tue") and
// drops down a check list of the seven days that stays open while days are clicked. Showing
// days never reports a choice.

#include <QPushButton>
#include <array>

#include "model/TaskEditRules.h"

class QAction;

namespace telmara {

class DayChoiceBox : public QPushButton {
    Q_OBJECT
public:
    explicit DayChoiceBox(QWidget* parent = nullptr);

    void showDays(const DayChecks& checks);
    DayChecks days() const;
    // The check of one day (Monday is 0), as the user would toggle it.
    QAction* dayAction(int day) const { return actions_[static_cast<std::size_t>(day)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // The user checked or cleared a day.
    void daysChosen();

private:
    void updateText();

    std::array<QAction*, 7> actions_{};  // owned by the menu
};

}  // namespace telmara
