/*
 * Edits the variables root: the recipient group that may request and set variables by message, and
 * whether variables are saved to the database. The combo's groupChosen and the radio box's chosen
 * both run store, which reads both controls together and writes them through storeVariablesCommon.
 * The combo is filled from the configuration's recipients at construction and again on each
 * FillAbonentGroupsList call, under the self-update guard. The host is told only when the group or
 * the option actually changed.
 */
#include "TfrmVariablesMain.h"

#include <QLabel>
#include <QVBoxLayout>

#include "StoreOptionButtons.h"
#include "model/Configuration.h"
#include "model/Recipients.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "model/VariableEditRules.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

// The root offers only two choices and no inherit; a stored option without a button shows none
// checked.
TfrmVariablesMain::TfrmVariablesMain(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtAskGroup(new RecipientGroupCombo(this)),
      options_(new StoreOptionButtons(
          {{TStoreOption::soChanged, "rbAfterChange", tr("Save to db every changed value")},
           {TStoreOption::soDoNotSave, "rbDoNotSave", tr("Do not save")}},
          this))
{
    edtAskGroup->setObjectName(QStringLiteral("edtAskGroup"));
    options_->setObjectName(QStringLiteral("storeOptions"));

    auto* label = new QLabel(tr("Who can request and set variables via messages"), this);
    label->setBuddy(edtAskGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edtAskGroup, 0, Qt::AlignLeft);
    layout->addWidget(options_);
    layout->addStretch(1);

    connect(edtAskGroup, &RecipientGroupCombo::groupChosen, this, &TfrmVariablesMain::store);
    connect(options_, &StoreOptionButtons::chosen, this, &TfrmVariablesMain::store);
    installWheelFilter(this);
    // Filled here so the combo already holds the recipients at the first display.
    FillAbonentGroupsList();
}

void TfrmVariablesMain::FillAbonentGroupsList()
{
    // The refill runs under the guard, so it counts as the panel's own update and not as a user
    // choice.
    SelfUpdateGuard guard(selfUpdate_);
    edtAskGroup->fill(host().configuration().recipients());
}

void TfrmVariablesMain::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    fData = node ? node->dataAs<TVariablesCommon>() : nullptr;
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) return;
    // A group that no longer exists shows as the empty group; the record keeps its id until
    // the next store writes what is shown.
    edtAskGroup->showGroup(shownAskGroup(host().configuration().recipients(), fData->AskGroup));
    options_->showOption(fData->StoreOption);
}

void TfrmVariablesMain::store()
{
    if (storingBlocked() || !fData || !shownNode()) return;
    const TVariablesCommon before = *fData;
    // -1 comes back when no group is shown, and any negative id goes to the rules as no group.
    const int shown = edtAskGroup->groupId(-1);
    const std::optional<TStoreOption> option = options_->checkedOption();
    // An empty option makes both flags false, which leaves the outcome to storeVariablesCommon.
    storeVariablesCommon(*fData, shown < 0 ? std::nullopt : std::optional<int>(shown),
                         option == TStoreOption::soChanged, option == TStoreOption::soDoNotSave);
    if (fData->AskGroup != before.AskGroup || fData->StoreOption != before.StoreOption)
        host().configurationChanged(shownNode());
}

}  // namespace telmara
