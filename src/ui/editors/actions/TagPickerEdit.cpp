/*
 * A line edit with a drop-down button that opens a popup tree of tags to pick a reference from.
 * openPicker asks the listing source for a fresh tree and default prefix on each opening. It
 * builds a self-deleting popup with a filter field and a tree, expands the tree to the node the
 * current text names, and places the popup beside the field. Filter text rebuilds the tree through
 * filterPickerTree. A double-click or Enter calls pickItem, which writes the reference, closes the
 * popup, and emits textEdited and then picked.
 */
#include "TagPickerEdit.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/main/TreeImages.h"

namespace telmara {

namespace {

// Item data roles: whether the item may be picked, and the prefix its reference is written with.
constexpr int kPickableRole = Qt::UserRole;
constexpr int kPrefixRole = Qt::UserRole + 1;
// Default popup size; openPicker widens it to at least the field's width.
constexpr QSize kDropDownSize{320, 330};
// Below this height a drop-down squeezed into the room beside its field is of no use: it
// covers the field instead.
constexpr int kLeastUsefulHeight = 150;

// Turns picker nodes into tree items recursively: top-level nodes go directly on the tree, and
// children go under their parent's item.
void addItems(const std::vector<PickerNode>& nodes, QTreeWidgetItem* parent, QTreeWidget* tree)
{
    for (const PickerNode& n : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, n.text);
        if (n.image >= 0) item->setIcon(0, treeImage(n.image));
        item->setData(0, kPickableRole, n.pickable);
        item->setData(0, kPrefixRole, n.prefix);
        addItems(n.children, item, tree);
    }
}

// Depth-first search for the first pickable item; a top-level item is never returned, which
// matches the rule pickItem applies.
QTreeWidgetItem* firstPickable(QTreeWidgetItem* item)
{
    if (item->parent() && item->data(0, kPickableRole).toBool()) return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = firstPickable(item->child(i))) return found;
    return nullptr;
}

}  // namespace

TagPickerEdit::TagPickerEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this))
{
    edit_->setObjectName(QStringLiteral("edit"));
    button_->setObjectName(QStringLiteral("dropDown"));
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setToolTip(tr("Choose a tag"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    // Focus given to the widget goes to the line edit. The button takes no focus, so clicking it
    // leaves the focus in the field.
    setFocusProxy(edit_);
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textEdited, this, &TagPickerEdit::textEdited);
    connect(button_, &QToolButton::clicked, this, [this] { openPicker(); });
}

QString TagPickerEdit::text() const
{
    return edit_->text();
}

void TagPickerEdit::setText(const QString& text)
{
    // An equal text is not set again, so the existing cursor and selection stay as they are.
    if (edit_->text() != text) edit_->setText(text);
}

// Opens below the field unless the popup does not fit there and there is more room above. For
// example, with the field bottom at 900 and the available area ending at 1079, below is 179, which
// is less than 330; with above at 850, the popup opens above at field.top() - 330. If the chosen
// side has at least 150 pixels but less than the height, the height shrinks to fit; below 150
// pixels the full height is kept.
QRect TagPickerEdit::dropDownGeometry(const QRect& field, QSize size, const QRect& available)
{
    const int below = available.bottom() - field.bottom();
    const int above = field.top() - available.top();
    const bool opensAbove = size.height() > below && above > below;
    const int room = opensAbove ? above : below;
    // boundedTo keeps the popup no larger than the available area, which also keeps each clamp's
    // lower bound at or below its upper bound.
    QSize fitted = size.boundedTo(available.size());
    if (fitted.height() > room && room >= kLeastUsefulHeight) fitted.setHeight(room);
    QRect placed(
        QPoint(field.left(), opensAbove ? field.top() - fitted.height() : field.bottom() + 1),
        fitted);
    // Inside the screen at last, even if that covers the field.
    placed.moveLeft(
        std::clamp(placed.left(), available.left(), available.right() - fitted.width() + 1));
    placed.moveTop(
        std::clamp(placed.top(), available.top(), available.bottom() - fitted.height() + 1));
    return placed;
}

QTreeWidget* TagPickerEdit::openPicker()
{
    // Any open popup is closed before a new listing is fetched.
    if (popup_) popup_->close();
    // The listing is fetched on every opening, so it reflects that moment. With no source set, the
    // tree is empty.
    Listing listing = source_ ? source_() : Listing{};
    defaultPrefix_ = listing.defaultPrefix;
    listed_ = std::move(listing.tree);

    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("tagPickerDropDown"));
    // The popup deletes itself when closed.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto* filter = new QLineEdit(popup);
    filter->setObjectName(QStringLiteral("tagFilter"));
    filter->setPlaceholderText(tr("Filter"));
    filter->setClearButtonEnabled(true);
    auto* tree = new QTreeWidget(popup);
    tree->setObjectName(QStringLiteral("tagPicker"));
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(filter);
    layout->addWidget(tree, 1);
    popup_ = popup;
    filter_ = filter;
    tree_ = tree;

    // Fills the unfiltered tree before looking for the node that the current text names.
    showFiltered({});
    // The path is a list of child indexes from the top level down. Each step expands its item; a
    // missing index stops the walk with wanted null, so nothing is selected.
    const std::vector<int> path =
        wantedNodePath(listed_, splitReference(edit_->text(), defaultPrefix_));
    QTreeWidgetItem* wanted = nullptr;
    for (int i : path) {
        wanted = wanted ? wanted->child(i) : tree->topLevelItem(i);
        if (!wanted) break;
        wanted->setExpanded(true);
    }
    if (wanted) {
        tree->setCurrentItem(wanted);
        tree->scrollToItem(wanted);
    }
    // The filter field and the tree also get this event filter, so Enter and the arrow keys
    // pressed there reach eventFilter.
    filter->installEventFilter(this);
    tree->installEventFilter(this);
    connect(filter, &QLineEdit::textChanged, this, &TagPickerEdit::showFiltered);
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { pickItem(item); });

    // The field rectangle in global coordinates. Without a screen, a rectangle of the default
    // popup size at the field's corner serves as the available area.
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* screen = this->screen();
    const QRect available =
        screen ? screen->availableGeometry() : QRect(field.topLeft(), kDropDownSize);
    popup->setGeometry(dropDownGeometry(
        field, QSize(std::max(width(), kDropDownSize.width()), kDropDownSize.height()), available));
    popup->show();
    filter->setFocus(Qt::PopupFocusReason);
    return tree;
}

void TagPickerEdit::showFiltered(const QString& filter)
{
    if (!tree_) return;
    tree_->clear();
    addItems(filterPickerTree(listed_, filter), nullptr, tree_);
    // With an empty or blank filter, the tree stays collapsed and no current item is set.
    if (filter.trimmed().isEmpty()) return;
    // Everything that passed the filter is in view, and Enter picks the first tag of it.
    tree_->expandAll();
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem* first = firstPickable(tree_->topLevelItem(i))) {
            tree_->setCurrentItem(first);
            return;
        }
    }
}

bool TagPickerEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keys of a drop-down: F4 or Alt+Down opens it, Enter picks the current tag.
    if (watched == edit_ && (key->key() == Qt::Key_F4 ||
                             (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier))) {
        openPicker();
        return true;
    }
    const bool inDropDown = tree_ && (watched == tree_ || watched == filter_);
    // Enter is consumed even when pickItem rejects the current item, so it never reaches the tree
    // or the filter field.
    if (inDropDown && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        pickItem(tree_->currentItem());
        return true;
    }
    // From the filter, the arrows walk the tree.
    if (inDropDown && watched == filter_ &&
        (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
        tree_->setFocus(Qt::PopupFocusReason);
        // The tree gets the focus and then a copy of the key, so the first arrow press already
        // moves the selection.
        QKeyEvent moved(QEvent::KeyPress, key->key(), key->modifiers());
        QCoreApplication::sendEvent(tree_, &moved);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TagPickerEdit::pickItem(QTreeWidgetItem* item)
{
    // Only tag leaves below the top level can be named in a reference.
    if (!item || !item->parent() || !item->data(0, kPickableRole).toBool()) return;
    const QString reference =
        referenceText(item->data(0, kPrefixRole).toString(), item->text(0), defaultPrefix_);
    if (popup_) popup_->close();
    // In insert mode, the reference replaces the selection or goes in at the cursor; otherwise it
    // replaces the whole text.
    if (insertsAtCursor_) {
        edit_->insert(reference);  // in place of the selection, at the cursor
    } else {
        edit_->setText(reference);
    }
    const QString text = edit_->text();
    // A pick emits textEdited just as typing does, so listeners of typed changes also see picks;
    // picked follows with the same text.
    Q_EMIT textEdited(text);
    Q_EMIT picked(text);
}

}  // namespace telmara
