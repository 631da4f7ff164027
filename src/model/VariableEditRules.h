#pragma once
// Rules of the variables editors: the "Variables" root (who may query and set variables, the
// saving option), a group of variables (its name and saving option) and one variable (its
// type, start value, options and formula). Plain functions, so the panels only show,
// collect and call them.

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

#include "Enums.h"
#include "TagNameCommit.h"

namespace telmara {

class Configuration;
class Recipients;
class TreeNode;
struct TVariableGroup;
struct TVariableRec;
struct TVariablesCommon;

// ---- Variables root ----

// The recipient group the root shows for `askGroup`: the group itself, or the empty group 0
// when no group has that id any more. Showing never stores; the next store writes what is
// shown.
int shownAskGroup(const Recipients& recipients, std::int32_t askGroup);

// Stores the root's controls. `selectedGroupId` is the id of the selected group, empty when
// none is selected (stored as 0). The saving option follows the checked button; with
// neither checked it stays as it is (the root has no "inherit" button).
void storeVariablesCommon(TVariablesCommon& common, std::optional<int> selectedGroupId,
                          bool saveChangedChecked, bool doNotSaveChecked);

// ---- Group of variables ----

// Stores the option of the checked button; with none checked (nullopt) nothing changes.
void storeVariableGroupOption(TVariableGroup& group, std::optional<TStoreOption> checked);

// Commits a typed group name: unique in the group's scope and a valid identifier, stored
// trimmed with the node's caption. A group name is no part of any reference, so nothing
// else is rewritten.
NameCommitOutcome commitVariableGroupName(Configuration& config, TreeNode& groupNode,
                                          const QString& typed);

// ---- Variable: saving rule ----

// Whether "Do not save the value in the database ..." may be changed for the variable of
// `variableNode`: climbing from its parent over values folders, values groups, the variables
// root and groups of variables, the first one that does not inherit decides, and only
// "save every changed value" allows it. A node of another kind on the way, or no deciding
// node at all, disallows it.
bool variableDoNotSaveChoiceEnabled(const TreeNode* variableNode);

// ---- Variable: start value ----

// The start spin's content: the value of an integer spin, the value of a real spin, or a
// text that the spin could not read as a number.
using StartSpinValue = std::variant<std::int64_t, double, QString>;

// The form the start spin takes for a type: an integer spin over the whole 64-bit range
// for the integer types (so that any typed value can be wrapped into the type), a real spin
// with four decimals ("0.0000") for Single, Double and every other code.
struct StartSpinForm {
    bool integer = false;
    int decimals = 4;  // real spins only

    bool operator==(const StartSpinForm&) const = default;
};
StartSpinForm startSpinForm(std::uint8_t varType);

// The eight stored bytes for the spin's value under `varType`. Integer types take the value
// as a 64-bit integer (a real rounded to the nearest, ties to even) and wrap it into the
// type; Single is rounded through single precision and kept as a Double; Double and any
// other code keep the value as a Double. Empty when the value cannot be converted: a text
// that is no number, a real beyond the 64-bit range for an integer type, or beyond the
// single range for Single.
std::optional<std::int64_t> startValueBytes(std::uint8_t varType, const StartSpinValue& value);

// What the spin shows for stored bytes under `varType`: an integer for the integer types,
// a real for the others.
StartSpinValue shownStartValue(std::uint8_t varType, std::int64_t bytes);

// The type button checked for a stored code: the code itself when it has a button,
// "Double" for any other code.
std::uint8_t shownVariableType(std::uint8_t varType);

// ---- Variable: storing ----

// Everything the variable panel writes into the record besides names and actions. A field
// left empty keeps the record's own: `varType` when no type button was clicked (a stored
// code without a button is kept), `startValue` when the spin was not edited, and
// `decimalPlaces` when the stored count is beyond what its spin can show.
struct VariableEditorInput {
    std::optional<std::uint8_t> varType;
    std::optional<StartSpinValue> startValue;
    bool useInitialValue = false;
    bool saveToFlash = false;
    bool writableExternally = false;
    std::optional<std::uint8_t> decimalPlaces;
    bool doNotSaveToDB = false;
    bool useIgnoreInterval = false;
    float ignoreChange = 0;
    QString formula;
    bool doActionsAlways = false;  // "The action will be performed on any update of the value"

    bool operator==(const VariableEditorInput&) const = default;
};

// The panel's view of a record, every field filled, as it shows it.
VariableEditorInput variableEditorInput(const TVariableRec& variable);

// What a store did that the panel has to show.
struct VariableStoreOutcome {
    // The start value could not be converted: it was stored as 0 and the spin must show 0.
    bool startValueReset = false;
    // The type changed: the spin takes `spinForm` and shows `shownValue`.
    bool typeChanged = false;
    StartSpinForm spinForm;
    StartSpinValue shownValue;
};

// Writes the input into the record; Options and VariableOptions bit by bit, every other bit
// kept. The start value is converted by the new type: the spin's value when given, else the
// value the spin showed for the old type when the type changes, else the stored bytes stay.
// The formula is stored exactly as typed.
VariableStoreOutcome storeVariableEditorInput(TVariableRec& variable,
                                              const VariableEditorInput& input);

// A click on a type button: stores `input` with the clicked type, then returns how the spin
// shows the stored value in the new type's form (a Double 3.7 clicked to "Integer" stores
// and shows 4).
VariableStoreOutcome clickVariableType(TVariableRec& variable, VariableEditorInput input,
                                       std::uint8_t clickedType);

constexpr int kMaxVariableNameLength = 255;
constexpr int kMaxVariableFormulaLength = 4096;
constexpr int kMaxVariableDecimalPlaces = 16;

}  // namespace telmara
