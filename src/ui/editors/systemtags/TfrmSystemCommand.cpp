/*
 * Edits the recipient group and the result reaction of the shown TSystemCommandRec. The group
 * combo is filled from the configuration's recipients. UpdateDisplayData fills both combos under
 * the selfUpdate_ guard. A change in either combo calls storeChoices, which writes both values
 * through storeSystemCommandChoice and announces only when that reports a change.
 */
#include "TfrmSystemCommand.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "SystemTagLabels.h"
#include "model/Configuration.h"
#include "model/SystemTagRules.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

TfrmSystemCommand::TfrmSystemCommand(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      lblNameInSystem(new QLabel(this)),
      lblComment(new QLabel(this)),
      edtAlarmGroup(new RecipientGroupCombo(this)),
      edtCommandResult(new QComboBox(this))
{
    edtAlarmGroup->setObjectName(QStringLiteral("edtAlarmGroup"));
    edtCommandResult->setObjectName(QStringLiteral("edtCommandResult"));
    // In the order of the stored reaction: an item's position is the stored value.
    edtCommandResult->addItems({tr("Do nothing"), tr("Send in success case"),
                                tr("Send in error case"), tr("Send in any case")});

    auto* form = new QFormLayout;
    addNameAndComment(*form, *lblNameInSystem, *lblComment);
    form->addRow(tr("From subscribers"), edtAlarmGroup);
    form->addRow(tr("Command process result"), edtCommandResult);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);

    connect(edtAlarmGroup, &RecipientGroupCombo::groupChosen, this,
            &TfrmSystemCommand::storeChoices);
    connect(edtCommandResult, &QComboBox::currentIndexChanged, this,
            &TfrmSystemCommand::storeChoices);
    installWheelFilter(this);
    // Filled here so the combo lists the groups before the first node is shown.
    FillAbonentGroupsList();
}

void TfrmSystemCommand::FillAbonentGroupsList()
{
    SelfUpdateGuard guard(selfUpdate_);
    edtAlarmGroup->fill(host().configuration().recipients());
}

void TfrmSystemCommand::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    fData = node ? node->dataAs<TSystemCommandRec>() : nullptr;
    lblNameInSystem->setText(fData ? systemTagNameInSystem(fData->Name) : QString());
    lblComment->setText(fData ? fData->Comment : QString());
    // A group that no longer exists shows as "Empty group"; the record keeps its id until
    // the user chooses, and the document writes such an id as "Empty group" anyway.
    edtAlarmGroup->showGroup(
        fData ? shownGroupId(host().configuration().recipients(), fData->AcceptGroup) : -1);
    // Index -1 leaves the combo blank when no record is shown. Otherwise resultReactionIndex maps
    // the stored reaction to an item position.
    edtCommandResult->setCurrentIndex(fData ? resultReactionIndex(fData->CommandSendReaction) : -1);
    edtAlarmGroup->setEnabled(fData != nullptr);
    edtCommandResult->setEnabled(fData != nullptr);
    // Set even when the node holds no command record; in that case fData is null and both combos
    // are disabled.
    setShownNode(node);
}

void TfrmSystemCommand::storeChoices()
{
    if (storingBlocked() || !fData) return;
    // Both choices are written on every change. With no group chosen the id passed is -1, and the
    // item position is the reaction, following the constructor's item order.
    if (storeSystemCommandChoice(*fData, edtAlarmGroup->groupId(-1),
                                 edtCommandResult->currentIndex()))
        host().configurationChanged(shownNode());
}

}  // namespace telmara
