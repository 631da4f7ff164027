#include "PendingInput.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "ui/editors/EditorPanel.h"

namespace telmara {

namespace {

// The cell editor that `focus` belongs to, when it lies inside a view's viewport: the
// viewport's direct child on the way up from the focus widget.
QWidget* openCellEditor(QWidget* focus, QWidget& container, QAbstractItemView*& view)
{
    for (QWidget* w = focus; w && w != &container; w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        if (!parent) break;
        if (auto* owner = qobject_cast<QAbstractItemView*>(parent->parentWidget());
            owner && parent == owner->viewport()) {
            view = owner;
            return w;
        }
    }
    return nullptr;
}

QAbstractSpinBox* spinBoxOf(QWidget* focus, QWidget& container)
{
    // The spin box itself or its line edit holds the focus, depending on how it was entered.
    for (QWidget* w = focus; w && w != &container; w = w->parentWidget())
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin;
    return nullptr;
}

}  // namespace

void confirmFocusedField(QWidget& container)
{
    // focusWidget() is kept per window even while another window is active, so this also
    // works when the command comes from a dialog or the window lost the focus.
    QPointer<QWidget> focus = container.focusWidget();
    if (!focus || focus == &container || !container.isAncestorOf(focus)) return;

    QAbstractItemView* view = nullptr;
    if (QWidget* editor = openCellEditor(focus, container, view)) {
        if (auto* spin = spinBoxOf(focus, *editor)) spin->interpretText();
        // The view's own slots, as its delegate would call them when the editor loses the
        // focus: the text reaches the model (and whoever stores from it), then the editor
        // closes so that no stale text can be confirmed again later.
        QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection,
                                  Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(
            view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        return;
    }
    if (QPointer<QAbstractSpinBox> spin = spinBoxOf(focus, container)) {
        // interpretText() reports a changed value (valueChanged, timeChanged); fields that
        // store on editingFinished hear of it as if the focus had left them.
        spin->interpretText();
        if (spin) Q_EMIT spin->editingFinished();
    }
}

void commitPendingInput(EditorPanel& panel)
{
    // A panel showing nothing has nowhere to store a number; its fields are disabled anyway.
    if (panel.shownNode()) confirmFocusedField(panel);
    panel.FinishEnteringName();
}

}  // namespace telmara
