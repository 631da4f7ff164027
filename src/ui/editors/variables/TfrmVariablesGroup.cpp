/*
 * Edits a group of variables: its name, and its saving option of inherit, save every changed
 * value, or do not save. UpdateDisplayData loads both under the self-update guard. The name is
 * committed through a NameCommitter bound to the shown record. A user's radio click runs
 * storeOption, which writes the checked option through the variable edit rules and tells the host
 * only when the option changed.
 */
#include "TfrmVariablesGroup.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "StoreOptionButtons.h"
#include "model/TagNameCommit.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "model/VariableEditRules.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/NameCommitter.h"

namespace telmara {

// Unlike the variables root, a group offers inheriting from its parent as its first choice.
TfrmVariablesGroup::TfrmVariablesGroup(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtName(new QLineEdit(this)),
      options_(new StoreOptionButtons(
          {{TStoreOption::soInherit, "rbInherit",
            tr("Inherit saving parameters from a parent group")},
           {TStoreOption::soChanged, "rbAfterChange", tr("Save to db every changed value")},
           {TStoreOption::soDoNotSave, "rbDoNotSave", tr("Do not save")}},
          this))
{
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(kMaxVariableNameLength);
    options_->setObjectName(QStringLiteral("storeOptions"));

    auto* form = new QFormLayout;
    form->addRow(tr("Name"), edtName);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(options_);
    layout->addStretch(1);

    // A group's name is no part of any reference: the rule checks it in the group's scope
    // and stores it with the caption, rewriting nothing.
    nameCommitter_ = new NameCommitter(
        host, *edtName, namerule::variablesGroup,
        [this] {
            // With no group shown, the target has no name to write; the committer is also given
            // storingBlocked(), the same check storeOption makes.
            return NameCommitter::Target{shownNode(), fData ? &fData->Name : nullptr};
        },
        [this] { return storingBlocked(); });
    connect(options_, &StoreOptionButtons::chosen, this, &TfrmVariablesGroup::storeOption);
}

void TfrmVariablesGroup::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    // A node whose data is not a group record leaves the panel disabled with no shown node.
    fData = node ? node->dataAs<TVariableGroup>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) return;
    edtName->setText(fData->Name);
    // A stored option that has no button here shows with no button checked.
    options_->showOption(fData->StoreOption);
}

void TfrmVariablesGroup::storeOption()
{
    if (storingBlocked() || !fData || !shownNode()) return;
    const TStoreOption before = fData->StoreOption;
    // checkedOption is empty when no button is checked, and the rule receives it as it is.
    storeVariableGroupOption(*fData, options_->checkedOption());
    if (fData->StoreOption != before) host().configurationChanged(shownNode());
}

void TfrmVariablesGroup::FinishEnteringName()
{
    nameCommitter_->commit();
}

}  // namespace telmara
