#include "WholeCaptions.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

namespace telmara {
namespace {

// Keeps the column at least as wide as the view's viewport as the pane is resized: the
// header sizes the column to its contents within its minimum section size.
class ViewportWidthFollower : public QObject {
public:
    explicit ViewportWidthFollower(QTreeView& view) : QObject(&view), view_(view)
    {
        view.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_.viewport() && event->type() == QEvent::Resize)
            view_.header()->setMinimumSectionSize(view_.viewport()->width());
        return false;
    }

private:
    QTreeView& view_;
};

}  // namespace

void showCaptionsWhole(QTreeView& view)
{
    view.setTextElideMode(Qt::ElideNone);
    QHeaderView* header = view.header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    new ViewportWidthFollower(view);
}

}  // namespace telmara
