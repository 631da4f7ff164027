#pragma once
// The read-only rows every system-tag panel starts with: the name in references and the
// built-in comment.

class QFormLayout;
class QLabel;

namespace telmara {

// Adds the rows "Name in system:" and "Comment" showing `name` and `comment`, which it
// names and makes selectable so the name can be copied into an action text.
void addNameAndComment(QFormLayout& form, QLabel& name, QLabel& comment);

}  // namespace telmara
