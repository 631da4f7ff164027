#include "TagPickerEdit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "ui/main/TreeImages.h"

namespace telmara {

namespace {

constexpr int kPickableRole = Qt::UserRole;
constexpr int kPrefixRole = Qt::UserRole + 1;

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
    if (edit_->text() != text) edit_->setText(text);
}

QTreeWidget* TagPickerEdit::openPicker()
{
    if (popup_) popup_->close();
    const Listing listing = source_ ? source_() : Listing{};
    defaultPrefix_ = listing.defaultPrefix;

    auto* tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("tagPicker"));
    tree->setWindowFlags(Qt::Popup);
    tree->setAttribute(Qt::WA_DeleteOnClose);
    tree->setHeaderHidden(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    addItems(listing.tree, nullptr, tree);

    const std::vector<int> path =
        wantedNodePath(listing.tree, splitReference(edit_->text(), listing.defaultPrefix));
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
    tree->installEventFilter(this);
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { pickItem(item); });

    tree->resize(std::max(width(), 320), 300);
    tree->move(mapToGlobal(QPoint(0, height())));
    popup_ = tree;
    tree->show();
    return tree;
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
    if (watched == popup_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        pickItem(popup_->currentItem());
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
    edit_->setText(reference);
    Q_EMIT textEdited(reference);
}

}  // namespace telmara
