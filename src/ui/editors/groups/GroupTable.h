#pragma once
// The read-only overview table of the group panels: whole-row selection, alternating row
// colours, and a centred placeholder while it has no rows.

#include <QTableWidget>

namespace telmara {

class GroupTable : public QTableWidget {
    Q_OBJECT
public:
    GroupTable(const QStringList& headers, QWidget* parent = nullptr);

    static QString placeholderText();

    // Appends an empty row and returns its index.
    int appendRow();
    void setCellText(int row, int column, const QString& text);
    // A check box that shows `checked` and cannot be toggled.
    void setCellCheck(int row, int column, bool checked);
    void clearRows() { setRowCount(0); }
    // Fits the columns to the new rows (the header keeps each column wide enough for its
    // title).
    void fitColumns() { resizeColumnsToContents(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace telmara
