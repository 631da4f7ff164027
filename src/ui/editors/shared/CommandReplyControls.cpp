/*
 * Builds and drives the two controls that CommandReplyControls points to, while the panel owns the
 * widgets. setUp names them and adds the result items, newLayout places them beside their labels,
 * and show and refill put a command's values into them. Both pointers must be set before any call.
 * setUp must run before show, since with no items a reaction selects nothing.
 */
#include "CommandReplyControls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

#include "EditorControls.h"
#include "RecipientGroupCombo.h"
#include "model/CommandEditRules.h"
#include "model/ModbusTagChoices.h"

namespace telmara {

void CommandReplyControls::setUp() const
{
    group->setObjectName(QStringLiteral("edtAlarmGroup"));
    result->setObjectName(QStringLiteral("edtCommandResult"));
    result->addItems(commandResultTexts());
}

QGridLayout* CommandReplyControls::newLayout(QWidget* parent) const
{
    // The texts are looked up under the "CommandReplyControls" context, not under the context of
    // the panel that calls this.
    const auto text = [](const char* source) {
        return QCoreApplication::translate("CommandReplyControls", source);
    };
    auto* grid = new QGridLayout;
    grid->addWidget(buddyLabel(text("From subscribers"), group, parent), 0, 0);
    grid->addWidget(group, 0, 1, Qt::AlignLeft);
    grid->addWidget(buddyLabel(text("Command process result"), result, parent), 1, 0);
    grid->addWidget(result, 1, 1, Qt::AlignLeft);
    // Only the control column stretches, so the labels keep their width and the left-aligned
    // controls stay beside them.
    grid->setColumnStretch(1, 1);
    return grid;
}

void CommandReplyControls::show(const Recipients& recipients, int acceptGroup,
                                TResultSendReaction reaction) const
{
    group->showGroup(shownAcceptGroup(recipients, acceptGroup));
    // For example, ordinal 5 with three items gives index -1, which shows no selection.
    const int index = ord(reaction);
    result->setCurrentIndex(index < result->count() ? index : -1);
}

void CommandReplyControls::refill(const Recipients& recipients, const int* acceptGroup) const
{
    group->fill(recipients);
    // With a null acceptGroup, fill alone decides what is shown: it keeps the earlier group if
    // that group is still there.
    if (acceptGroup) group->showGroup(shownAcceptGroup(recipients, *acceptGroup));
}

}  // namespace telmara
