#pragma once
// The page of a modem with fixed pins (KA50-ZEL, PX2-ZEL): one row of radio buttons per pin,
// each row exclusive on its own. Showing never reports a choice; a stored state without a
// button shows none checked.

#include <QWidget>
#include <vector>

#include "model/GpioEditRules.h"

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;

namespace telmara {

class PinRadioPage : public QWidget {
    Q_OBJECT
public:
    // KA50-ZEL: "Do not use", "Input", "Output" with the connector picture; PX2-ZEL: "Do not
    // use" and "Use" under column titles.
    PinRadioPage(TModemModel model, QWidget* parent = nullptr);

    void showRows(const std::vector<PinRow>& rows);
    // The state each row's checked button stands for; rows without a checked button are left
    // out.
    std::vector<PinStateChoice> checkedChoices() const;

Q_SIGNALS:
    // The user clicked a button.
    void chosen();

private:
    struct Row {
        QLabel* pin;
        QLabel* name;
        QButtonGroup* group;  // ids are TGPIOConfigType codes
        std::size_t entry = 0;
        bool shown = false;
    };
    void addRow(QGridLayout* grid, QWidget* box, int line);

    TModemModel model_;
    std::vector<Row> rows_;
};

}  // namespace telmara
