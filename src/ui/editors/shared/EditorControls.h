#pragma once
// Small factories for the named controls editor panels build: tests and the focus order find
// a control by its object name, and a label reaches its control by its buddy.

#include <QString>
#include <QtGlobal>

class QCheckBox;
class QLabel;
class QWidget;

namespace telmara {

class ExactDoubleSpinBox;
class Int64SpinBox;

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent);
QCheckBox* namedCheckBox(const QString& name, const QString& text, QWidget* parent);
Int64SpinBox* namedIntSpin(const QString& name, qint64 minimum, qint64 maximum, QWidget* parent);
ExactDoubleSpinBox* namedDoubleSpin(const QString& name, int decimals, double minimum,
                                    double maximum, QWidget* parent);

}  // namespace telmara
