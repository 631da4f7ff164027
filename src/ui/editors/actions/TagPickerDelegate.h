#pragma once
// Edits the text cells of a table with a tag picker field, so a cell that may hold a
// reference (a command's value) offers the tags like an action field does. The cell keeps
// its text; a pick is committed at once, like a confirmed edit.

#include <QStyledItemDelegate>

#include "TagPickerEdit.h"

namespace telmara {

class EditorHost;
class TreeNode;

// The tags that `field` of the node `owner()` returns may name, written short in that node's
// own context. The owner is asked each time the drop-down opens, so it is the node the panel
// shows then, never the tree's selection.
TagPickerEdit::ListingSource ownerTagListing(EditorHost& host,
                                             std::function<const TreeNode*()> owner,
                                             PickerField field);

class TagPickerDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TagPickerDelegate(TagPickerEdit::ListingSource source, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    TagPickerEdit::ListingSource source_;
};

}  // namespace telmara
