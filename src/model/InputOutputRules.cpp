/*
 * Works out, from the model and one pin, which controls the input/output editor shows and the
 * texts it labels them with, and writes the user's edits back into the pin. inputOutputForm reads
 * the pin and isOutputPinNode tells the direction from the node's place in the tree.
 * storeInputOutputEdit changes only the fields whose optional value was set and that belong to the
 * given direction.
 */
#include "InputOutputRules.h"

#include <QCoreApplication>

#include "GpioRecords.h"
#include "NodeTypes.h"
#include "TreeNode.h"

namespace telmara {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("TfrmInputOutput", source);
}

// On these models the pin's pull-up flag says that the pin is analogue.
bool flagMeansAnalogue(TModemModel model)
{
    return model == TModemModel::TModem_PX2_ZEL || model == TModemModel::TGH_R_ZEL;
}

template <typename T>
bool assign(T& field, const std::optional<T>& edited)
{
    // An unset optional or an equal value leaves the field alone and reports no change, so a
    // control the user did not touch never marks the pin changed.
    if (!edited || field == *edited) return false;
    field = *edited;
    return true;
}

}  // namespace

bool isOutputPinNode(const TreeNode& node)
{
    const TreeNode* parent = node.parent();
    if (!parent) return false;
    // A pin node may sit directly under Outputs or one level deeper. Anything else, including
    // Inputs, gives false.
    if (parent->is(TNodeType::ntOutputs)) return true;
    const TreeNode* grandparent = parent->parent();
    return grandparent && grandparent->is(TNodeType::ntOutputs);
}

InputOutputForm inputOutputForm(TModemModel model, const TPinConfig& pin, const QString& socketName,
                                bool output)
{
    InputOutputForm form;
    form.output = output;
    form.socketName = socketName;
    form.pinNumber = QString::number(pin.modemPinIx);
    form.aliasPrefix = socketName + QLatin1Char('.');
    // On KA50-ZEL the same flag means pull-up, so a pin there is never treated as analogue.
    const bool analogue = flagMeansAnalogue(model) && pin.Podtyazhka;
    if (output) {
        form.nameInSystem = form.aliasPrefix + pin.NameAsOutput;
        form.actionsHeading = text("Assigned actions when the output signal changes:");
        form.addActionText = text("Add an action when the output signal changes");
        form.showInitialState = true;
        // The controller's analogue outputs take a level, not a pulse.
        form.showPulse = !(model == TModemModel::TGH_R_ZEL && analogue);
        return form;
    }
    form.nameInSystem = form.aliasPrefix + pin.NameAsInput;
    form.actionsHeading = text("Assigned actions when the input signal changes:");
    form.addActionText = text("Add action to take when input changes");
    // Analogue inputs show decimal places instead of the input delay.
    form.showInputDelay = !analogue;
    form.showDecimalPlaces = analogue;
    form.showPullUp = model == TModemModel::TModem_KA50_ZEL;
    // The pull-up box is shown for every KA50-ZEL input but enabled only on pins 3 to 6: pin 2
    // shows it disabled.
    form.pullUpEnabled = form.showPullUp && pin.modemPinIx >= 3 && pin.modemPinIx <= 6;
    return form;
}

int initialStateIndex(std::uint8_t startValue)
{
    // Start values 0 and 1 are their own indices; a stored 2 gives -1 and is kept until edited.
    return startValue <= 1 ? startValue : -1;
}

bool storeInputOutputEdit(TPinConfig& pin, bool output, const InputOutputEdit& edit)
{
    // Delay is written for both directions: it is the pulse delay of an output and the input delay
    // of an input.
    bool changed = assign(pin.Delay, edit.delay);
    if (output) {
        changed |= assign(pin.StartValue, edit.startValue);
        changed |= assign(pin.ImpulseOutput, edit.impulseOutput);
    } else {
        // Pull-up and decimal places from an edit are ignored for an output, as are start value
        // and pulse for an input.
        changed |= assign(pin.Podtyazhka, edit.pullUp);
        changed |= assign(pin.DecimalPlaces, edit.decimalPlaces);
    }
    // The store option is written for either direction.
    changed |= assign(pin.StoreOption, edit.storeOption);
    return changed;
}

}  // namespace telmara
