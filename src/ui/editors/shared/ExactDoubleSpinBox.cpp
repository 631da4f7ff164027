#include "ExactDoubleSpinBox.h"

#include <algorithm>

#include "ui/FlagGuard.h"

namespace telmara {

ExactDoubleSpinBox::ExactDoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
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
    if (value < minimum() || value > maximum())
        QDoubleSpinBox::setRange(std::min(value, minimum()), std::max(value, maximum()));
    QDoubleSpinBox::setValue(value);
}

double ExactDoubleSpinBox::value() const
{
    return edited_ ? QDoubleSpinBox::value() : exact_;
}

void ExactDoubleSpinBox::setRange(double minimum, double maximum)
{
    FlagGuard guard(programmatic_);
    QDoubleSpinBox::setRange(minimum, maximum);
}

void ExactDoubleSpinBox::setDecimals(int decimals)
{
    FlagGuard guard(programmatic_);
    QDoubleSpinBox::setDecimals(decimals);
}

}  // namespace telmara
