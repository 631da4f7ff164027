#include "ExactDoubleSpinBox.h"

#include <algorithm>

#include "ui/FlagGuard.h"

namespace telmara {

ExactDoubleSpinBox::ExactDoubleSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent), rangeMinimum_(minimum()), rangeMaximum_(maximum())
{
    // Every change that does not come from this class's own setters is the user's.
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double shown) {
        if (programmatic_) return;
        edited_ = true;
        Q_EMIT valueEdited(shown);
    });
}

void ExactDoubleSpinBox::setValue(double value)
{
    FlagGuard guard(programmatic_);
    exact_ = value;
    edited_ = false;
    setBaseRange(std::min(value, rangeMinimum_), std::max(value, rangeMaximum_));
    // The value stored from what the user is typing comes back here: writing its text under
    // the cursor would turn "3" into "3.0000" and eat the decimal point typed next.
    if (hasFocus() &&
        QDoubleSpinBox::valueFromText(textFromValue(value)) == QDoubleSpinBox::value())
        return;
    QDoubleSpinBox::setValue(value);
}

double ExactDoubleSpinBox::value() const
{
    return edited_ ? QDoubleSpinBox::value() : exact_;
}

void ExactDoubleSpinBox::setRange(double minimum, double maximum)
{
    FlagGuard guard(programmatic_);
    rangeMinimum_ = minimum;
    rangeMaximum_ = std::max(minimum, maximum);
    setBaseRange(minimum, maximum);
}

void ExactDoubleSpinBox::setDecimals(int decimals)
{
    FlagGuard guard(programmatic_);
    // Setting the decimals writes the text anew, even unchanged: not under a typing user.
    if (decimals != QDoubleSpinBox::decimals()) QDoubleSpinBox::setDecimals(decimals);
}

void ExactDoubleSpinBox::setBaseRange(double minimum, double maximum)
{
    // Like the decimals, an unchanged range must not write the text anew.
    if (minimum != QDoubleSpinBox::minimum() || maximum != QDoubleSpinBox::maximum())
        QDoubleSpinBox::setRange(minimum, maximum);
}

}  // namespace telmara
