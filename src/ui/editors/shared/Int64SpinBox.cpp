/*
 * Keeps the value, range and step in its own 64-bit fields and uses the inherited line edit only
 * for text. showValue writes value_ into the edit, and commitTypedText reads it back on
 * editingFinished or before a step. validate and fixup judge typed text against the range. stepBy
 * goes through steppedValue or the caller's step target. Only commitTypedText and stepBy emit
 * valueCommitted, and each does so only after value_ changed.
 */
#include "Int64SpinBox.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QtNumeric>
#include <algorithm>

namespace telmara {

Int64SpinBox::Int64SpinBox(QWidget* parent) : QAbstractSpinBox(parent)
{
    // Without keyboard tracking the base class does not interpret each keystroke, so the text
    // waits in the line edit until commitTypedText takes it over.
    setKeyboardTracking(false);
    showValue();
    connect(this, &QAbstractSpinBox::editingFinished, this, &Int64SpinBox::commitTypedText);
}

void Int64SpinBox::setRange(qint64 minimum, qint64 maximum)
{
    minimum_ = minimum;
    // A maximum below the minimum collapses onto it: setRange(10, 5) gives 10..10.
    maximum_ = std::max(minimum, maximum);
    setValue(value_);
}

void Int64SpinBox::setValue(qint64 value)
{
    value_ = std::clamp(value, minimum_, maximum_);
    showValue();
}

void Int64SpinBox::showValue()
{
    lineEdit()->setText(QString::number(value_));
}

void Int64SpinBox::stepBy(int steps)
{
    commitTypedText();  // a step continues from what the user typed
    // Saturating arithmetic: the sum may leave the 64-bit range at either end.
    const std::optional<qint64> target = steppedValue(steps);
    // An empty answer from the step target means no step that way, so nothing changes.
    if (!target) return;
    // A step target's answer outside the range stops at the bound.
    const qint64 next = std::clamp(*target, minimum_, maximum_);
    // A step that ends on the current value, as at a bound, emits nothing.
    if (next == value_) return;
    value_ = next;
    showValue();
    // With the text selected, the next keystroke replaces the stepped value.
    lineEdit()->selectAll();
    Q_EMIT valueCommitted(value_);
}

std::optional<qint64> Int64SpinBox::steppedValue(int steps) const
{
    if (stepTarget_) return stepTarget_(value_, steps);
    qint64 delta = 0;
    qint64 target = 0;
    // On overflow the target is the bound in the direction of travel. For example, value_ 9e18
    // with step_ 1e18 and steps 1 overflows and gives maximum_, while a negative step_ with
    // positive steps gives minimum_.
    if (qMulOverflow(qint64{steps}, step_, &delta) || qAddOverflow(value_, delta, &target))
        target = (steps > 0) == (step_ > 0) ? maximum_ : minimum_;
    return target;
}

QSize Int64SpinBox::sizeHint() const
{
    // Polishing first makes the font and style final before measuring.
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    // Two more pixels for the cursor, as Qt's own spins reserve.
    const int width = std::max(fm.horizontalAdvance(QString::number(minimum_)),
                               fm.horizontalAdvance(QString::number(maximum_))) +
                      2;
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize text(width, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}

QSize Int64SpinBox::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout never narrows the field below the range's longest
    // number.
    return sizeHint();
}

QValidator::State Int64SpinBox::validate(QString& input, int& /*pos*/) const
{
    const QString text = input.trimmed();
    // A bare sign is half typed and stays Intermediate when the range allows that sign, so the
    // user can go on typing.
    if (text.isEmpty() || (text == u"-" && minimum_ < 0) || (text == u"+" && maximum_ > 0))
        return QValidator::Intermediate;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok) {
        // Digits beyond the 64-bit range can never become valid; anything else neither.
        return QValidator::Invalid;
    }
    // More digits only keep a negative number negative, so it can never fit a range without
    // negatives.
    if (v < 0 && minimum_ >= 0) return QValidator::Invalid;
    if (v >= minimum_ && v <= maximum_) return QValidator::Acceptable;
    // Out-of-range text stays Intermediate: "1" with a minimum of 10 may still become "15".
    return QValidator::Intermediate;
}

void Int64SpinBox::fixup(QString& input) const
{
    bool ok = false;
    const qint64 v = input.trimmed().toLongLong(&ok);
    // For example, "150" with a maximum of 99 becomes "99", and unparsable text falls back to the
    // current value.
    input = QString::number(ok ? std::clamp(v, minimum_, maximum_) : value_);
}

QAbstractSpinBox::StepEnabled Int64SpinBox::stepEnabled() const
{
    if (isReadOnly()) return StepNone;
    StepEnabled enabled = StepNone;
    // A direction is offered only when the value is not at that bound and the step target, if set,
    // has a step that way.
    if (value_ > minimum_ && (!stepTarget_ || stepTarget_(value_, -1))) enabled |= StepDownEnabled;
    if (value_ < maximum_ && (!stepTarget_ || stepTarget_(value_, 1))) enabled |= StepUpEnabled;
    return enabled;
}

void Int64SpinBox::commitTypedText()
{
    QString text = lineEdit()->text();
    int pos = 0;
    // Text that is not Acceptable is repaired first, so the text parsed below is either in range
    // or the current value.
    if (validate(text, pos) != QValidator::Acceptable) fixup(text);
    bool ok = false;
    const qint64 typed = text.trimmed().toLongLong(&ok);
    // A lone sign or blanks come back from fixup as the current value, so the field is only
    // rewritten and no commit is reported.
    if (!ok || typed == value_) {
        showValue();
        return;
    }
    value_ = std::clamp(typed, minimum_, maximum_);
    showValue();
    Q_EMIT valueCommitted(value_);
}

}  // namespace telmara
