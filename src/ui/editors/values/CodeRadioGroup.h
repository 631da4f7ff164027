#pragma once
// A framed group of exclusive radio buttons, each standing for a stored code (a Modbus
// function, a value type). Showing a code never reports a choice; a code without a button
// shows no button checked.

#include <QGroupBox>
#include <cstdint>
#include <optional>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace telmara {

class CodeRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // Buttons fill `columns` columns row by row.
    CodeRadioGroup(const QString& title, int columns, QWidget* parent = nullptr);

    QRadioButton* addChoice(std::uint8_t code, const QString& caption);
    QRadioButton* button(std::uint8_t code) const;

    void showCode(std::uint8_t code);
    // The code of the checked button; empty when none is checked.
    std::optional<std::uint8_t> checkedCode() const;

Q_SIGNALS:
    // The user checked the button of `code`.
    void chosen(int code);

private:
    QButtonGroup* group_;  // owned by this widget
    QGridLayout* layout_;  // owned by this widget
    int columns_;
};

}  // namespace telmara
