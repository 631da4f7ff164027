/*
 * Builds the read-only grid that the group panels fill row by row. The constructor takes the
 * columns from the header titles and turns off editing and header clicks. Callers then append a
 * row and set each cell as text or as a check box that cannot be toggled. paintEvent draws a
 * greyed placeholder in the middle of the viewport whenever the table has no rows.
 */
#include "GroupTable.h"

#include <QHeaderView>
#include <QPainter>
#include <memory>

namespace telmara {

GroupTable::GroupTable(const QStringList& headers, QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(static_cast<int>(headers.size()));
    setHorizontalHeaderLabels(headers);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    // Rows are as high as one line of the current font plus six pixels, so they follow the font
    // instead of a fixed height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
}

QString GroupTable::placeholderText()
{
    return QStringLiteral("<No data to display>");
}

int GroupTable::appendRow()
{
    const int row = rowCount();
    insertRow(row);
    return row;
}

void GroupTable::setCellText(int row, int column, const QString& text)
{
    auto item = std::make_unique<QTableWidgetItem>(text);
    // Without Qt::ItemIsEditable or Qt::ItemIsUserCheckable the cell can be selected but never
    // changed from the table.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, column, item.release());  // the table owns its items
}

void GroupTable::setCellCheck(int row, int column, bool checked)
{
    auto item = std::make_unique<QTableWidgetItem>();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    setItem(row, column, item.release());  // the table owns its items
}

void GroupTable::paintEvent(QPaintEvent* event)
{
    QTableWidget::paintEvent(event);
    // The normal table paint runs first, so the header and grid stay drawn. The placeholder goes
    // over them only when rowCount is 0, as after clearRows.
    if (rowCount() > 0) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect(), Qt::AlignCenter, placeholderText());
}

}  // namespace telmara
