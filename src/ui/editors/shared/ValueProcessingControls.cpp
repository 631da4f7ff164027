/*
 * Moves a ValueProcessingInput into the shared processing widgets and back, and connects their
 * edits to an editor's callbacks. show writes each field into its control, and collect reads each
 * control back into the same fields. After a show and a collect, every optional is filled, with
 * zero where it was empty. connectEdits and applyScalingRule keep the dependent controls enabled
 * only while their check box is on. Every widget pointer must be set before any method runs,
 * because each method dereferences them without a check.
 */
#include "ValueProcessingControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <initializer_list>

#include "ExactDoubleSpinBox.h"
#include "Int64SpinBox.h"

namespace telmara {

void ValueProcessingControls::show(const ValueProcessingInput& in, bool doNotSaveEnabled) const
{
    useBit->setChecked(in.useBit);
    // An absent bit number shows as bit 0. collect then stores that 0 as a real value.
    bitNum->setValue(in.bitNum.value_or(0));
    useScale->setChecked(in.useScaling);
    // Index 1 means multiply and any other index means the other operation. collect reads it back
    // with the same mapping, so the combo's item order must agree with it.
    scaleAct->setCurrentIndex(in.scaleMultiply ? 1 : 0);
    // A previous node's number outside the usual range widened it; start from it again.
    scaleTo->setRange(-kValueSpinLimit, kValueSpinLimit);
    scaleOffset->setRange(-kValueSpinLimit, kValueSpinLimit);
    changeToIgnore->setRange(0, kValueSpinLimit);
    // Values are set only after the ranges are restored, so each one is checked against the
    // standard limits and not against a range left by the previous node.
    scaleTo->setValue(in.scaleCoef);
    scaleOffset->setValue(in.scaleOffset);
    decimalPlaces->setValue(in.decimalPlaces.value_or(0));
    // The stored flag is still shown while the choice is disabled.
    doNotSave->setEnabled(doNotSaveEnabled);
    doNotSave->setChecked(in.doNotSaveToDB);
    ignoreChanges->setChecked(in.useIgnoreInterval);
    changeToIgnore->setValue(in.ignoreChange);
    when->setCurrentIndex(in.doActionsAlways ? 1 : 0);
}

void ValueProcessingControls::collect(ValueProcessingInput& in) const
{
    in.useBit = useBit->isChecked();
    // The narrowing cast fits only while the editor's range for this spin stays within 0..255.
    in.bitNum = static_cast<std::uint8_t>(bitNum->value());
    in.useScaling = useScale->isChecked();
    in.scaleMultiply = scaleAct->currentIndex() == 1;
    in.scaleCoef = scaleTo->value();
    in.scaleOffset = scaleOffset->value();
    in.decimalPlaces = static_cast<std::uint8_t>(decimalPlaces->value());
    in.doNotSaveToDB = doNotSave->isChecked();
    in.useIgnoreInterval = ignoreChanges->isChecked();
    // The dead band is stored as a float, so digits beyond float precision that were typed in the
    // double spin are dropped.
    in.ignoreChange = static_cast<float>(changeToIgnore->value());
    in.doActionsAlways = when->currentIndex() == 1;
}

void ValueProcessingControls::applyScalingRule() const
{
    const bool scaling = useScale->isChecked();
    // The two labels are included so the "by" and "and add" captions grey out together with their
    // spins.
    for (QWidget* w : std::initializer_list<QWidget*>{scaleAct, lblScaleTo, scaleTo, lblScaleOffset,
                                                      scaleOffset})
        w->setEnabled(scaling);
}

void ValueProcessingControls::connectEdits(QObject* context, const std::function<void()>& onChange,
                                           const std::function<void()>& onBitNumber) const
{
    // clicked and activated fire only on user interaction, so the setChecked and setCurrentIndex
    // calls made by show never reach onChange.
    for (QCheckBox* box : {useScale, doNotSave, ignoreChanges})
        QObject::connect(box, &QCheckBox::clicked, context, onChange);
    for (QComboBox* combo : {scaleAct, when})
        QObject::connect(combo, &QComboBox::activated, context, onChange);
    QObject::connect(decimalPlaces, &Int64SpinBox::valueCommitted, context, onChange);
    QObject::connect(bitNum, &Int64SpinBox::valueCommitted, context, onBitNumber);
    for (ExactDoubleSpinBox* spin : {scaleTo, scaleOffset, changeToIgnore})
        QObject::connect(spin, &ExactDoubleSpinBox::valueEdited, context, onChange);

    // A number whose check box is off means nothing: it cannot be edited either. Showing a
    // record sets the check boxes, so the spins follow every display as well.
    const auto follow = [context](QCheckBox* box, QWidget* spin) {
        // The enabled state is applied once now as well, because toggled only reports later
        // changes.
        spin->setEnabled(box->isChecked());
        QObject::connect(box, &QCheckBox::toggled, context,
                         [spin](bool checked) { spin->setEnabled(checked); });
    };
    follow(useBit, bitNum);
    follow(ignoreChanges, changeToIgnore);
}

}  // namespace telmara
