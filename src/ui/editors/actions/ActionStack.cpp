/*
 * Keeps one action panel for each action of the shown owner, in action order, and keeps panels for
 * reuse instead of destroying them. showActions records the owner and the list, then rebuilds.
 * rebuildPanels first moves every shown panel into the spare pool, then binds a spare panel, or
 * creates a new one, for each action. Adding or deleting changes the action list first, then
 * appends or rebuilds panels, then reports the change to the host for the owner.
 */
#include "ActionStack.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "TfrmSchedEventAction.h"
#include "model/ActionRules.h"
#include "ui/editors/EditorHost.h"
#include "ui/editors/shared/ScrollingContent.h"

namespace telmara {

namespace {
constexpr int kPanelIndent = 16;
}

ActionStack::ActionStack(EditorHost& host, QWidget* parent)
    : QWidget(parent),
      host_(host),
      panelsLayout_(new QVBoxLayout),
      addButton_(new QPushButton(tr("Add action"), this))
{
    addButton_->setObjectName(QStringLiteral("btnAddAction"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPanelIndent, 0, 0, 0);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(addButton_);
    buttonRow->addStretch(1);
    layout->addLayout(buttonRow);
    panelsLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(panelsLayout_);
    layout->addStretch(1);
    // Stays disabled until showActions supplies a list to add to.
    addButton_->setEnabled(false);
    connect(addButton_, &QPushButton::clicked, this, &ActionStack::addAction);
}

TfrmSchedEventAction* ActionStack::panel(int index) const
{
    if (index < 0 || index >= panelCount()) return nullptr;
    return panels_[static_cast<std::size_t>(index)];
}

void ActionStack::setAddButtonText(const QString& text)
{
    addButton_->setText(text);
}

void ActionStack::showActions(TreeNode* owner, SchedEventActions* actions, bool hasInitiator)
{
    // Owner and list are kept only as a pair: a null for either clears both, so addAction never
    // sees one without the other.
    owner_ = actions ? owner : nullptr;
    actions_ = owner ? actions : nullptr;
    hasInitiator_ = hasInitiator;
    addButton_->setEnabled(actions_ != nullptr);
    rebuildPanels();
}

void ActionStack::refresh()
{
    for (const auto& p : panels_)
        if (p) p->UpdateDisplayData();
}

void ActionStack::FillAbonentGroupsList()
{
    // Spare panels fill their group choice again when they are bound.
    for (const auto& p : panels_)
        if (p) p->FillAbonentGroupsList();
}

void ActionStack::releasePanels()
{
    for (const auto& p : panels_) {
        if (!p) continue;
        p->release();
        panelsLayout_->removeWidget(p);
        spare_.push_back(p);
    }
    panels_.clear();
}

void ActionStack::rebuildPanels()
{
    releasePanels();
    if (!actions_) return;
    for (auto& action : *actions_) appendPanel(*action);
}

TfrmSchedEventAction* ActionStack::appendPanel(TSchedEventAction& action)
{
    TfrmSchedEventAction* p = nullptr;
    // A QPointer to a deleted panel reads null, so such entries are dropped here until a live
    // spare turns up.
    while (!p && !spare_.empty()) {
        p = spare_.back();
        spare_.pop_back();
    }
    // A reused panel is only rebound. Naming, the leading-edge setting, the form link and the
    // delete connection are done once, when a panel is first created.
    if (p) {
        p->bind(owner_, &action, hasInitiator_);
    } else {
        p = new TfrmSchedEventAction(host_, owner_, &action, hasInitiator_, this);
        // The name uses the low 32 bits of the panel's address as eight upper-case hex digits; for
        // example, 0x1a2b3c4d gives frmAction1A2B3C4D.
        const auto identity = static_cast<quint32>(reinterpret_cast<quintptr>(p));
        p->setObjectName(QStringLiteral("frmAction") +
                         QStringLiteral("%1").arg(identity, 8, 16, QChar(u'0')).toUpper());
        p->setLeadingEdgeHidden(hasInitiator_);
        action.form = p;
        connect(p, &TfrmSchedEventAction::deleteRequested, this, &ActionStack::deleteAction);
    }
    panelsLayout_->addWidget(p);
    p->show();
    panels_.emplace_back(p);
    return p;
}

void ActionStack::addAction()
{
    if (!actions_ || !owner_) return;
    QString refusal;
    // appendNewAction returns the new action, or returns null and fills refusal, which is then
    // shown as a warning.
    TSchedEventAction* action = appendNewAction(*actions_, *owner_, &refusal);
    if (!action) {
        QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), refusal,
                        QMessageBox::Ok, host_.dialogParent());
        box.exec();
        return;
    }
    // A task has no edge to wait for: its actions never keep "Leading edge only".
    if (hasInitiator_)
        action->ExtraConditionOptions.remove(TExtraConditionOption::ecoOnlyLeadingEdge);
    // Only the new panel is appended; the existing panels keep their bindings.
    scrollIntoView(*appendPanel(*action));
    host_.configurationChanged(owner_);
}

void ActionStack::deleteAction(TSchedEventAction* action)
{
    if (!actions_) return;
    // The action is found by address. A pointer that is not in the list changes nothing and
    // reports nothing.
    for (int i = 0; i < actions_->size(); ++i) {
        if (&(*actions_)[i] != action) continue;
        // The panel that asked is inside its button's click: it is only hidden and kept.
        releasePanels();
        // release runs on every panel before removeAt, so the removal and the index shift it
        // causes happen while no panel is shown.
        actions_->removeAt(i);
        rebuildPanels();
        host_.configurationChanged(owner_);
        return;
    }
}

}  // namespace telmara
