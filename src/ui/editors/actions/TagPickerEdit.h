#pragma once
// A reference field of an action: free text plus a drop-down that lists the tags the field
// may name as a read-only tree, rebuilt each time it opens. A double-click on a tag writes
// its reference into the field.

#include <QPointer>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <vector>

#include "model/ActionPicker.h"

class QLineEdit;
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
    QString text() const;
    // Shows `text` without reporting an edit.
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return edit_; }

    // Opens the drop-down, built afresh; returns its tree (owned by the drop-down).
    QTreeWidget* openPicker();
    // The open drop-down's tree, or null.
    QTreeWidget* picker() const { return popup_; }
    // What a double-click on `item` of the open drop-down does.
    void pickItem(QTreeWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // The user changed the text, by typing or by picking a tag.
    void textEdited(const QString& text);

private:
    QLineEdit* edit_;              // owned by this widget
    QToolButton* button_;          // owned by this widget
    QPointer<QTreeWidget> popup_;  // owned by this widget while open
    QString defaultPrefix_;
    ListingSource source_;
};

}  // namespace telmara
