#include "TagPickerDelegate.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>

#include "ui/editors/EditorHost.h"

namespace telmara {

TagPickerEdit::ListingSource ownerTagListing(EditorHost& host,
                                             std::function<const TreeNode*()> owner,
                                             PickerField field)
{
    return [&host, owner = std::move(owner), field] {
        TagPickerEdit::Listing listing;
        if (const TreeNode* node = owner()) {
            listing.defaultPrefix = defaultReferencePrefix(*node);
            listing.tree = buildPickerTree(host.configuration(), field, TTaskType::tsUnknown,
                                           listing.defaultPrefix);
        }
        return listing;
    };
}

TagPickerDelegate::TagPickerDelegate(TagPickerEdit::ListingSource source, QObject* parent)
    : QStyledItemDelegate(parent), source_(std::move(source))
{
}

QWidget* TagPickerDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                         const QModelIndex& /*index*/) const
{
    auto* editor = new TagPickerEdit(parent);  // owned by the view while the cell is edited
    editor->setObjectName(QStringLiteral("cellTagPicker"));
    editor->setAutoFillBackground(true);
    editor->setListingSource(source_);
    // The view's signals are not const; the delegate itself is not changed by emitting them.
    auto* self = const_cast<TagPickerDelegate*>(this);
    const auto finish = [self, editor] {
        Q_EMIT self->commitData(editor);
        Q_EMIT self->closeEditor(editor, QAbstractItemDelegate::NoHint);
    };
    connect(editor, &TagPickerEdit::picked, self, finish);
    // The field, not the editor, has the focus: leaving it for anything but the editor's own
    // drop-down ends the edit as leaving a plain cell editor does.
    connect(editor->lineEdit(), &QLineEdit::editingFinished, self, [editor, finish] {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == editor) return;
        finish();
    });
    return editor;
}

void TagPickerDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* picker = qobject_cast<TagPickerEdit*>(editor);
    if (!picker) return QStyledItemDelegate::setEditorData(editor, index);
    picker->setText(index.data(Qt::EditRole).toString());
    picker->lineEdit()->selectAll();
}

void TagPickerDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const
{
    auto* picker = qobject_cast<TagPickerEdit*>(editor);
    if (!picker) return QStyledItemDelegate::setModelData(editor, model, index);
    model->setData(index, picker->text(), Qt::EditRole);
}

}  // namespace telmara
