/*
 * Edits one system value: its do-not-save option, when its actions run, and the actions
 * themselves, which an ActionStack shows and edits. The form and the stack sit on an inner panel
 * inside a scroll area, and the add button is kept outside, below it. UpdateDisplayData fills the
 * form under the selfUpdate_ guard and hands the record's Actions to the stack. storeOptions
 * writes the two options together.
 */
#include "TfrmSystemValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "SystemTagLabels.h"
#include "model/SystemTagRules.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/actions/ActionStack.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {

TfrmSystemValue::TfrmSystemValue(EditorHost& host, QWidget* parent)
    : EditorPanel(host, parent),
      scrlSystemValue(new QScrollArea(this)),
      pnlSystemValue(new QWidget),
      lblNameInSystem(new QLabel(pnlSystemValue)),
      lblComment(new QLabel(pnlSystemValue)),
      edtDoNotSaveValue(new QCheckBox(
          tr("Do not save the tag in database, despite the configuration of the parent group"),
          pnlSystemValue)),
      cmbWhen(new QComboBox(pnlSystemValue)),
      actions_(new ActionStack(host, pnlSystemValue)),
      btnAddEvent(new QPushButton(tr("Add action"), this))
{
    scrlSystemValue->setObjectName(QStringLiteral("scrlSystemValue"));
    pnlSystemValue->setObjectName(QStringLiteral("pnlSystemValue"));
    edtDoNotSaveValue->setObjectName(QStringLiteral("edtDoNotSaveValue"));
    cmbWhen->setObjectName(QStringLiteral("cmbWhen"));
    actions_->setObjectName(QStringLiteral("actions"));
    btnAddEvent->setObjectName(QStringLiteral("btnAddEvent"));
    // The item positions are the indexes that actionsWhenIndex returns and that
    // storeSystemValueOptions receives.
    cmbWhen->addItems({tr("The actions will be executed when the value changes"),
                       tr("The action will be performed on any update of the value")});

    auto* form = new QFormLayout;
    addNameAndComment(*form, *lblNameInSystem, *lblComment);
    form->addRow(edtDoNotSaveValue);
    form->addRow(tr("Configuration of actions"), cmbWhen);

    auto* inner = new QVBoxLayout(pnlSystemValue);
    inner->addLayout(form);
    inner->addWidget(actions_);  // indents its action panels itself
    inner->addStretch(1);

    scrlSystemValue->setFrameShape(QFrame::NoFrame);
    scrlSystemValue->setWidgetResizable(true);
    scrlSystemValue->setWidget(pnlSystemValue);  // takes ownership

    // The button stays at the bottom edge while the inner panel scrolls; it adds through
    // the stack's own button, which would otherwise scroll away above the actions.
    actions_->addButton()->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAddEvent);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scrlSystemValue, 1);
    layout->addLayout(buttons);

    // Unlike clicked, toggled also fires on the setChecked in UpdateDisplayData, as
    // currentIndexChanged does on setCurrentIndex. So both can reach storeOptions during a refill,
    // which runs inside the selfUpdate_ guard.
    connect(edtDoNotSaveValue, &QCheckBox::toggled, this, &TfrmSystemValue::storeOptions);
    connect(cmbWhen, &QComboBox::currentIndexChanged, this, &TfrmSystemValue::storeOptions);
    // The visible button forwards its click to the stack's hidden add button, so adding follows
    // the stack's own path.
    connect(btnAddEvent, &QPushButton::clicked, actions_->addButton(), &QPushButton::click);
    installWheelFilter(this);
}

void TfrmSystemValue::UpdateDisplayData(TreeNode* node)
{
    SelfUpdateGuard guard(selfUpdate_);
    fData = node ? node->dataAs<TSystemValueRec>() : nullptr;
    lblNameInSystem->setText(fData ? systemTagNameInSystem(fData->Name) : QString());
    lblComment->setText(fData ? fData->Comment : QString());
    edtDoNotSaveValue->setChecked(fData && fData->Options.contains(TTagOption::toDoNotSaveToDB));
    // Without a record the combo falls back to the first item, and the options are disabled.
    cmbWhen->setCurrentIndex(fData ? actionsWhenIndex(*fData) : 0);
    for (QWidget* w : std::initializer_list<QWidget*>{edtDoNotSaveValue, cmbWhen, btnAddEvent})
        w->setEnabled(fData != nullptr);
    // The stack gets the node and its Actions list, or nulls so that it shows no actions.
    actions_->showActions(fData ? node : nullptr, fData ? &fData->Actions : nullptr, false);
    setShownNode(node);
}

void TfrmSystemValue::FillAbonentGroupsList()
{
    SelfUpdateGuard guard(selfUpdate_);
    actions_->FillAbonentGroupsList();
}

void TfrmSystemValue::storeOptions()
{
    if (storingBlocked() || !fData) return;
    if (storeSystemValueOptions(*fData, edtDoNotSaveValue->isChecked(), cmbWhen->currentIndex()))
        host().configurationChanged(shownNode());
}

}  // namespace telmara
