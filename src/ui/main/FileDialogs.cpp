#include "FileDialogs.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace telmara {

void showColumnsWhole(QFileDialog& dialog)
{
    dialog.setViewMode(QFileDialog::Detail);
    // The columns follow the files as the folder loads and as the user changes folders.
    if (auto* table = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = table->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        table->setTextElideMode(Qt::ElideMiddle);
    }
    // Room for a name of some forty characters beside the three other columns and the
    // folder list, unless the screen is smaller.
    const QFontMetrics metrics(dialog.font());
    QSize size(metrics.averageCharWidth() * 130, metrics.height() * 32);
    if (const QScreen* screen = dialog.screen()) {
        const QSize available = screen->availableSize() * 9 / 10;
        size = size.boundedTo(available);
    }
    dialog.resize(size.expandedTo(dialog.minimumSizeHint()));
}

}  // namespace telmara
