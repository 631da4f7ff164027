/*
 * Keeps editor panels in a stack of widgets: one scroll area per panel kind, plus an empty page
 * shown when there is nothing to show. ensurePanel builds a panel through the factory on first
 * request and records it in panels_; showPanel, currentPanel and currentKind find it again by kind
 * or by the stack's current widget. Discarding removes the page and deletes its scroll area, which
 * takes the panel with it.
 */
#include "PanelDock.h"

#include <QScrollArea>
#include <QScrollBar>

#include "ui/editors/EditorPanel.h"

namespace telmara {
namespace {

void styleScrollBars(QScrollArea& area)
{
    area.setFrameShape(QFrame::NoFrame);
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.verticalScrollBar()->setTracking(true);
    area.horizontalScrollBar()->setTracking(true);
}

}  // namespace

PanelDock::PanelDock(Factory factory, QWidget* parent)
    : QStackedWidget(parent), factory_(std::move(factory)), empty_(new QWidget(this))
{
    addWidget(empty_);
    setCurrentWidget(empty_);
}

EditorPanel* PanelDock::panel(PanelKind kind) const
{
    const auto it = panels_.find(kind);
    return it == panels_.end() ? nullptr : it->second.panel;
}

EditorPanel* PanelDock::ensurePanel(PanelKind kind)
{
    if (EditorPanel* existing = panel(kind))
        return existing;
    // The scroll area exists first so the factory can parent the panel to it; when the factory
    // gives nothing, it is deleted and nothing is recorded, so a later call asks the factory
    // again.
    auto* scroll = new QScrollArea(this);
    styleScrollBars(*scroll);
    EditorPanel* created = factory_(kind, scroll);
    if (!created) {
        delete scroll;
        return nullptr;
    }
    scroll->setWidget(created);
    addWidget(scroll);
    panels_[kind] = Slot{created, scroll};
    return created;
}

void PanelDock::showPanel(PanelKind kind)
{
    const auto it = panels_.find(kind);
    // A kind never created shows the empty page instead of failing.
    if (it == panels_.end())
        return showNothing();
    setCurrentWidget(it->second.scroll);
}

void PanelDock::showNothing()
{
    setCurrentWidget(empty_);
}

EditorPanel* PanelDock::currentPanel() const
{
    for (const auto& [kind, slot] : panels_)
        if (slot.scroll == currentWidget())
            return slot.panel;
    return nullptr;
}

PanelKind PanelDock::currentKind() const
{
    for (const auto& [kind, slot] : panels_)
        if (slot.scroll == currentWidget())
            return kind;
    // The empty page counts as None.
    return PanelKind::None;
}

void PanelDock::discard(PanelKind kind)
{
    const auto it = panels_.find(kind);
    if (it == panels_.end())
        return;
    if (currentWidget() == it->second.scroll)
        showNothing();
    removeWidget(it->second.scroll);
    delete it->second.scroll;
    panels_.erase(it);
}

void PanelDock::discardAll()
{
    showNothing();
    while (!panels_.empty())
        discard(panels_.begin()->first);
}

void PanelDock::forEachPanel(const std::function<void(PanelKind, EditorPanel&)>& visit) const
{
    for (const auto& [kind, slot] : panels_)
        visit(kind, *slot.panel);
}

}  // namespace telmara
