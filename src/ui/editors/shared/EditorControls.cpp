/*
 * Factories that create a control under `parent`, which then owns it through Qt's parent-child
 * tree. Each one sets the object name, and the spin factories also set the decimals and the range,
 * before the control is returned.
 */
#include "EditorControls.h"

#include <QCheckBox>
#include <QLabel>

#include "ExactDoubleSpinBox.h"
#include "Int64SpinBox.h"

namespace telmara {

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The buddy lets the label's mnemonic move the focus to its control.
    label->setBuddy(buddy);
    return label;
}

QCheckBox* namedCheckBox(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

Int64SpinBox* namedIntSpin(const QString& name, qint64 minimum, qint64 maximum, QWidget* parent)
{
    auto* spin = new Int64SpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    return spin;
}

ExactDoubleSpinBox* namedDoubleSpin(const QString& name, int decimals, double minimum,
                                    double maximum, QWidget* parent)
{
    auto* spin = new ExactDoubleSpinBox(parent);
    spin->setObjectName(name);
    // Decimals come before the range, because QDoubleSpinBox rounds its bounds to its decimals.
    spin->setDecimals(decimals);
    spin->setRange(minimum, maximum);
    return spin;
}

}  // namespace telmara
