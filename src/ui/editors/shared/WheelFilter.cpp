/*
 * Installs one shared event filter on each spin box and combo box under a root widget. The filter
 * swallows wheel events for any of them that lacks focus and leaves the event unaccepted, so the
 * enclosing scroll area scrolls instead. The filter is created once as a named direct child of the
 * root and is found again by that name on later calls.
 */
#include "WheelFilter.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>

namespace telmara {

namespace {

class WheelFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // A focused control keeps the wheel, so the user can still step its value deliberately.
        if (!widget || widget->hasFocus()) return false;
        // Swallowed but not accepted: the event travels on to the scroll area.
        event->ignore();
        return true;
    }
};

const char* const kFilterName = "wheelFilter";

template <typename W>
void filter(QWidget* root, QObject* wheelFilter)
{
    for (W* w : root->findChildren<W*>()) {
        // StrongFocus takes focus by tab and click but not by wheel.
        w->setFocusPolicy(Qt::StrongFocus);
        w->installEventFilter(wheelFilter);  // installing twice keeps one entry
    }
}

}  // namespace

void installWheelFilter(QWidget* root)
{
    if (!root) return;
    const QString name = QString::fromLatin1(kFilterName);
    QObject* wheelFilter = root->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    if (!wheelFilter) {
        wheelFilter = new WheelFilter(root);  // owned by root
        wheelFilter->setObjectName(name);
    }
    filter<QAbstractSpinBox>(root, wheelFilter);
    filter<QComboBox>(root, wheelFilter);
}

}  // namespace telmara
