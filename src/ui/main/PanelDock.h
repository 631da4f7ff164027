#pragma once
// The dock area of the main window: shows one editor panel at a time, each in a scroll
// area that fills the dock. Panels are created on first use through the factory and kept.

#include <QStackedWidget>
#include <functional>
#include <map>

#include "PanelChoice.h"

class QScrollArea;

namespace telmara {

class EditorPanel;

class PanelDock : public QStackedWidget {
    Q_OBJECT
public:
    // Makes the panel of a kind, or null when the program has no panel for it yet.
    using Factory = std::function<EditorPanel*(PanelKind, QWidget* parent)>;

    explicit PanelDock(Factory factory, QWidget* parent = nullptr);

    // The existing panel of `kind`, or null.
    EditorPanel* panel(PanelKind kind) const;
    // The panel of `kind`, created when needed; null when there is none for the kind.
    EditorPanel* ensurePanel(PanelKind kind);
    // Brings the panel of `kind` to the front (it must exist).
    void showPanel(PanelKind kind);
    // Hides every panel: the dock area is empty.
    void showNothing();
    // The panel shown, or null.
    EditorPanel* currentPanel() const;
    PanelKind currentKind() const;

    // Destroys a panel (or every panel); it is created again when next needed.
    void discard(PanelKind kind);
    void discardAll();

    void forEachPanel(const std::function<void(PanelKind, EditorPanel&)>& visit) const;

private:
    struct Slot {
        EditorPanel* panel;   // owned by the scroll area
        QScrollArea* scroll;  // owned by this stack
    };

    Factory factory_;
    std::map<PanelKind, Slot> panels_;
    QWidget* empty_;  // owned by this stack
};

}  // namespace telmara
