/*
 * Editor panel for a TSnmpDevice node. The constructor builds the form and connects each line edit
 * and the group combo to store. store writes one field through assignField and tells the host only
 * when that field changed. UpdateDisplayData binds fData to the node's record and shows its fields
 * under a SelfUpdateGuard. FillAbonentGroupsList refills the group combo from the configuration's
 * recipients and then shows the stored group again, so a refill does not lose the selection.
 */
#include "TfrmSnmpDevice.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/Configuration.h"
#include "model/Recipients.h"
#include "model/TagNameCommit.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/AssignField.h"
#include "ui/editors/shared/NameCommitter.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

// A false return from write, as when assignField finds the same value, leaves the configuration
// unmarked.
template <typename Write>
void TfrmSnmpDevice::store(Write write)
{
    TreeNode* node = shownNode();
    if (storingBlocked() || !fData || !node) return;
    if (write(*fData)) host().configurationChanged(node);
}

// nameCommitter_ can be built in the initializer list from edtName because edtName is declared
// earlier in the class and is therefore constructed first.
TfrmSnmpDevice::TfrmSnmpDevice(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      edtName(new QLineEdit(this)),
      edtSnmpContextName(new QLineEdit(this)),
      edtSnmpEngineId(new QLineEdit(this)),
      edtAskGroup(new RecipientGroupCombo(this)),
      nameCommitter_(newNameCommitter(*edtName, namerule::device,
                                      [this] { return fData ? &fData->Name : nullptr; }))
{
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(255);
    edtSnmpContextName->setObjectName(QStringLiteral("edtSnmpContextName"));
    edtSnmpEngineId->setObjectName(QStringLiteral("edtSnmpEngineId"));
    edtAskGroup->setObjectName(QStringLiteral("edtAskGroup"));

    auto* names = new QFormLayout;
    auto* nameLabel = new QLabel(tr("Name"), this);
    nameLabel->setBuddy(edtName);
    names->addRow(nameLabel, edtName);

    auto* v3 = new QGroupBox(tr("SNMP v3"), this);
    auto* v3Form = new QFormLayout(v3);
    v3Form->addRow(tr("Context name"), edtSnmpContextName);
    auto* engineLabel = new QLabel(tr("Context Engine ID"), v3);
    engineLabel->setBuddy(edtSnmpEngineId);
    auto* engineRow = new QHBoxLayout;
    engineRow->addWidget(edtSnmpEngineId, 1);
    engineRow->addWidget(new QLabel(tr("(Hexadecimal string) "), v3));
    v3Form->addRow(engineLabel, engineRow);

    auto* askLabel =
        new QLabel(tr("The following group can query values and set variables in messages:"), this);
    askLabel->setBuddy(edtAskGroup);
    auto* askRow = new QHBoxLayout;
    askRow->addWidget(edtAskGroup);
    askRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addWidget(v3);
    layout->addWidget(askLabel);
    layout->addLayout(askRow);
    layout->addStretch(1);
    edtName->setMinimumWidth(260);

    connect(edtSnmpContextName, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only on typing, so the setText calls in UpdateDisplayData never store.
        // text is captured by reference because store calls the lambda before returning.
        store([&text](TSnmpDevice& d) { return assignField(d.SnmpContext, text); });
    });
    connect(edtSnmpEngineId, &QLineEdit::textEdited, this, [this](const QString& text) {
        store([&text](TSnmpDevice& d) { return assignField(d.SnmpEngineId, text); });
    });
    // Only the user's choice writes the group: a stored id whose group is gone stays until
    // then (the document writer resets ids without a group).
    connect(edtAskGroup, &RecipientGroupCombo::groupChosen, this, [this](int id) {
        store([id](TSnmpDevice& d) { return assignField(d.AskGroup, id); });
    });
    redisplayAfterCommit(nameCommitter_);
    installWheelFilter(this);
    // No record is bound yet, so this call only fills the list and showGroup shows nothing.
    FillAbonentGroupsList();
}

void TfrmSnmpDevice::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    fData = node ? node->dataAs<TSnmpDevice>() : nullptr;
    // A node with another record type leaves no shown node, so store refuses to write.
    setShownNode(fData ? node : nullptr);
    setEnabled(fData != nullptr);
    if (!fData) return;
    edtName->setText(fData->Name);
    edtSnmpContextName->setText(fData->SnmpContext);
    edtSnmpEngineId->setText(fData->SnmpEngineId);
    // The group is shown last, after the combo was filled by FillAbonentGroupsList.
    showGroup();
}

void TfrmSnmpDevice::showGroup()
{
    // Without a record, the combo keeps whatever it was showing.
    if (fData) edtAskGroup->showGroupOrEmpty(fData->AskGroup);
}

void TfrmSnmpDevice::FinishEnteringName()
{
    nameCommitter_->commit();
}

void TfrmSnmpDevice::FillAbonentGroupsList()
{
    SelfUpdateGuard guard(selfUpdate_);
    // The combo is refilled first and then the stored group is shown again, because filling the
    // combo replaces its entries.
    edtAskGroup->fill(host().configuration().recipients());
    showGroup();
}

}  // namespace telmara
