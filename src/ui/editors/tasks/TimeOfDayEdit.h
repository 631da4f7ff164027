#pragma once
// A time-of-day field ("HH:mm:ss") that takes a time typed in one go. A plain QTimeEdit
// inserts a digit before the section's two digits instead of replacing them, so after a click
// the hour digits of "07:30:15" were refused without a word; and after a section filled by
// two digits moved on by itself, the ":" typed next skipped one more section.

#include <QTimeEdit>

namespace telmara {

class TimeOfDayEdit : public QTimeEdit {
    Q_OBJECT
public:
    explicit TimeOfDayEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace telmara
