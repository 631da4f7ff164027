#pragma once
// The two choices every device command ends with: the recipient group whose commands are
// accepted ("From subscribers") and what is sent back after the command ran ("Command process
// result"). The panel owns the widgets; this names, lays out, shows and refills them alike.

#include "model/Enums.h"

class QComboBox;
class QGridLayout;
class QWidget;

namespace telmara {

class Recipients;
class RecipientGroupCombo;

struct CommandReplyControls {
    RecipientGroupCombo* group = nullptr;
    QComboBox* result = nullptr;

    // Object names and the result choices.
    void setUp() const;
    // A new grid with both choices and their labels, each on its own row.
    QGridLayout* newLayout(QWidget* parent) const;
    // A group that no longer exists shows as the empty group, and a result code without an
    // item as no selection; the record keeps both until the user chooses.
    void show(const Recipients& recipients, int acceptGroup, TResultSendReaction reaction) const;
    // Refills the groups; `acceptGroup` is the shown command's, none when no command is shown.
    void refill(const Recipients& recipients, const int* acceptGroup) const;
};

}  // namespace telmara
