#pragma once
// A reference field: free text plus a drop-down that lists the tags the field may name as a
// read-only tree, rebuilt each time it opens, with a filter box above the tree. A
// double-click on a tag (or Enter) writes its reference into the field. Used by the action
// fields, variable formulas and command value cells.

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <vector>

#include "model/ActionPicker.h"

class QToolButton;

namespace telmara {

class TagPickerEdit : public QWidget {
    Q_OBJECT
public:
    // What the drop-down shows when it opens: the tags and the owner's own prefix.
    struct Listing {
        std::vector<PickerNode> tree;
        QString defaultPrefix;
    };
    using ListingSource = std::function<Listing()>;

    explicit TagPickerEdit(QWidget* parent = nullptr);

    void setListingSource(ListingSource source) { source_ = std::move(source); }
    // A pick replaces the whole text (one reference per field), or, for texts that hold
    // several references such as a formula, goes in at the cursor in place of the selection.
    void setPickInsertsAtCursor(bool inserts) { insertsAtCursor_ = inserts; }
    QString text() const;
    // Shows `text` without reporting an edit.
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return edit_; }

    // Opens the drop-down, built afresh; returns its tree (owned by the drop-down).
    QTreeWidget* openPicker();
    // The open drop-down's tree and filter box, or null.
    QTreeWidget* picker() const { return tree_; }
    QLineEdit* pickerFilter() const { return filter_; }
    // What a double-click on `item` of the open drop-down does.
    void pickItem(QTreeWidgetItem* item);

    // Where a drop-down of `size` opens for a field at `field` (global coordinates): below
    // the field, or above it when there is more room there, always inside `available`.
    static QRect dropDownGeometry(const QRect& field, QSize size, const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // The user changed the text, by typing or by picking a tag.
    void textEdited(const QString& text);
    // The user picked a tag (after textEdited reported the new text).
    void picked(const QString& text);

private:
    void showFiltered(const QString& filter);

    QLineEdit* edit_;                 // owned by this widget
    QToolButton* button_;             // owned by this widget
    QPointer<QFrame> popup_;          // owned by this widget while open
    QPointer<QLineEdit> filter_;      // owned by the drop-down
    QPointer<QTreeWidget> tree_;      // owned by the drop-down
    std::vector<PickerNode> listed_;  // what the open drop-down lists before filtering
    QString defaultPrefix_;
    ListingSource source_;
    bool insertsAtCursor_ = false;
};

}  // namespace telmara
