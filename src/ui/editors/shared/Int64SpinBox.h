#pragma once
// An integer spin over the full 64-bit range (QSpinBox holds 32 bits). It reports a value
// when the user finishes typing or steps, never per keystroke: stores of ids and counts
// must not run for every digit typed.

#include <QAbstractSpinBox>
#include <functional>
#include <optional>

namespace telmara {

class Int64SpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit Int64SpinBox(QWidget* parent = nullptr);

    // A value outside a new range is clamped into it (without reporting a commit).
    void setRange(qint64 minimum, qint64 maximum);
    qint64 minimum() const { return minimum_; }
    qint64 maximum() const { return maximum_; }
    void setSingleStep(qint64 step) { step_ = step; }
    qint64 singleStep() const { return step_; }
    // Where the arrows and keys step from `value` by `steps` (an id spin skips the ids taken
    // elsewhere); nothing means no step that way. Unset: plain steps within the range.
    using StepTarget = std::function<std::optional<qint64>(qint64 value, int steps)>;
    void setStepTarget(StepTarget target) { stepTarget_ = std::move(target); }

    // Shows `value`, clamped into the range; never reports a commit.
    void setValue(qint64 value);
    qint64 value() const { return value_; }

    // Takes over what the user typed but has not finished (before a save, for example).
    void commitTypedText();

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    // Wide enough for the longest number of the range.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void fixup(QString& input) const override;

Q_SIGNALS:
    // The user finished editing or stepped to a value other than the one shown before.
    void valueCommitted(qint64 value);

protected:
    StepEnabled stepEnabled() const override;

private:
    void showValue();
    std::optional<qint64> steppedValue(int steps) const;

    qint64 minimum_ = 0;
    qint64 maximum_ = 99;
    qint64 step_ = 1;
    qint64 value_ = 0;
    StepTarget stepTarget_;
};

}  // namespace telmara
