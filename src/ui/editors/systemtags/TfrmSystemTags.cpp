/*
 * Edits which recipient group may query system values for the shown TSystemTags record. The group
 * combo is filled from the configuration's recipients at construction and whenever
 * FillAbonentGroupsList runs. UpdateDisplayData shows the record's group under the selfUpdate_
 * guard, and a user's choice goes to storeAskGroup.
 */
#include "TfrmSystemTags.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "model/Configuration.h"
#include "model/SystemTagRules.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

TfrmSystemTags::TfrmSystemTags(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      lblInfo(new QLabel(
          tr("This branch contains system tags and commands. System tags can be requested by "
             "contacting the \"sys\" device. For example get [sys.system_tag_name]. send "
             "[sys.reboot]. You can also bind actions to change system tags. Values and "
             "commands are automatically added to this branch."),
          this)),
      edtAskGroup(new RecipientGroupCombo(this))
{
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    edtAskGroup->setObjectName(QStringLiteral("edtAskGroup"));

    auto* form = new QFormLayout;
    form->addRow(tr("Can request system values via messages"), edtAskGroup);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addLayout(form);
    layout->addStretch(1);

    connect(edtAskGroup, &RecipientGroupCombo::groupChosen, this, &TfrmSystemTags::storeAskGroup);
    installWheelFilter(this);
    FillAbonentGroupsList();
}

void TfrmSystemTags::FillAbonentGroupsList()
{
    SelfUpdateGuard guard(selfUpdate_);
    edtAskGroup->fill(host().configuration().recipients());
}

void TfrmSystemTags::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    fData = node ? node->dataAs<TSystemTags>() : nullptr;
    // A group that no longer exists shows as "Empty group"; the record keeps its id until
    // the user chooses, and the document writes such an id as "Empty group" anyway.
    edtAskGroup->showGroup(
        fData ? shownGroupId(host().configuration().recipients(), fData->AskGroup) : -1);
    // Without a TSystemTags record the combo shows id -1 and is disabled, while the node is still
    // recorded as shown.
    edtAskGroup->setEnabled(fData != nullptr);
    setShownNode(node);
}

void TfrmSystemTags::storeAskGroup()
{
    if (storingBlocked() || !fData) return;
    // With no group chosen the id stored is kEmptyGroupId. The host is told only when
    // storeSystemTagsAskGroup reports a change.
    if (storeSystemTagsAskGroup(*fData, edtAskGroup->groupId(kEmptyGroupId)))
        host().configurationChanged(shownNode());
}

}  // namespace telmara
