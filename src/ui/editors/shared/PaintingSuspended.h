#pragma once
// Suspends painting of a widget for its lifetime, so a refill is drawn once. Painting is
// deferred to the event loop anyway: this pays only where a refill runs the loop. Switching
// it off and on walks every child twice, which is most of a display of a large panel.

#include <QWidget>

namespace telmara {

class PaintingSuspended {
public:
    explicit PaintingSuspended(QWidget& widget)
        : widget_(widget), wasEnabled_(widget.updatesEnabled())
    {
        widget_.setUpdatesEnabled(false);
    }
    ~PaintingSuspended() { widget_.setUpdatesEnabled(wasEnabled_); }
    PaintingSuspended(const PaintingSuspended&) = delete;
    PaintingSuspended& operator=(const PaintingSuspended&) = delete;

private:
    QWidget& widget_;  // not owned
    bool wasEnabled_;
};

}  // namespace telmara
