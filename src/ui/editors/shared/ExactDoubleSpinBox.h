#pragma once
// A double spin that keeps the exact stored value until the user edits it. QDoubleSpinBox
// rounds to its decimals and clamps to its range, so a record shown and stored back
// unedited would otherwise lose digits or be cut to the range.

#include <QDoubleSpinBox>

namespace telmara {

class ExactDoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit ExactDoubleSpinBox(QWidget* parent = nullptr);

    // Shows `value` and keeps it exactly. A value outside the range set by setRange widens
    // the range until the next setValue, so it is shown as stored. Never reports an edit.
    // While the user types, a value that the typed text already shows (rounded to the
    // decimals) leaves the text and the cursor alone.
    void setValue(double value);
    // The exact value given to setValue, or the edited value once the user changed it.
    double value() const;
    // Range and decimals without reporting an edit; the exact value is kept.
    void setRange(double minimum, double maximum);
    void setDecimals(int decimals);
    bool isEdited() const { return edited_; }

Q_SIGNALS:
    // The user changed the value (typing or stepping).
    void valueEdited(double value);

private:
    void setBaseRange(double minimum, double maximum);

    double exact_ = 0.0;
    double rangeMinimum_;  // the range set by setRange, before any widening
    double rangeMaximum_;
    bool edited_ = false;
    bool programmatic_ = false;
};

}  // namespace telmara
