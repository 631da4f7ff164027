#pragma once
// What a person typed into a field and has not confirmed yet lives only in the field: a
// number in a spin box with keyboard tracking off, a time, an open grid cell. A command that
// takes no focus (a tool button, a shortcut, a menu entry) leaves it there, so every command
// that uses the configuration first confirms it, as if the person had left the field.

class QWidget;

namespace telmara {

class EditorPanel;

// Confirms the field inside `container` that has (or last had) the keyboard focus: a spin
// or time field interprets its text and reports its editing as finished; an open cell
// editor of a table or list hands its text to the model and closes. Other fields are left
// alone (text fields store as they are typed; names have their own commit).
void confirmFocusedField(QWidget& container);

// Stores everything typed into `panel` and not yet confirmed, as if the user had left the
// field: the focused number, time or grid cell, then the names (FinishEnteringName). Throws
// UserError when a name is refused; the command that asked must then not go on.
void commitPendingInput(EditorPanel& panel);

}  // namespace telmara
