#include "WholeCaptions.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QResizeEvent>
#include <QTreeView>

namespace telmara {
namespace {

// Keeps the column at least as wide as the view's viewport as the pane is resized: the
// header sizes the column to its contents within its minimum section size. It lives on the
// viewport and touches only the header, never the view, which may be part way through its
// destruction when the viewport's last events come.
class ViewportWidthFollower : public QObject {
public:
    ViewportWidthFollower(QWidget& viewport, QHeaderView& header)
        : QObject(&viewport), header_(&header)
    {
        viewport.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && header_)
            header_->setMinimumSectionSize(static_cast<QResizeEvent*>(event)->size().width());
        return false;
    }

private:
    QPointer<QHeaderView> header_;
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
    new ViewportWidthFollower(*view.viewport(), *header);
}

}  // namespace telmara
