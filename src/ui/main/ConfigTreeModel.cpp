/*
 * Exposes a TreeNode tree to Qt views as a one-column item model whose indexes carry node
 * pointers. While a StructureChange or resetAll is active, changeDepth_ is above zero, and index,
 * parent, rowCount and data answer as if the model were empty. When the outermost guard ends, it
 * maps the saved persistent indexes onto the nodes still in the tree, found by address, and then
 * signals layoutChanged. A drag carries the process id, this model's identity and the node's
 * address. A drop is accepted only when all three match a node still in the tree and the window's
 * canDrop agrees; the move itself is left to drop.
 */
#include "ConfigTreeModel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <atomic>
#include <memory>
#include <unordered_map>

#include "TreeImages.h"
#include "model/TreeNode.h"

namespace telmara {

namespace {

quint64 nextIdentity()
{
    // One counter is shared by every model in the process, so identities start at 1 and no two
    // models share one. It is atomic, so models made on different threads still differ.
    static std::atomic<quint64> counter{0};
    return ++counter;
}

// A dragged node travels as: process id, model identity, node address.
struct DragPayload {
    qint64 process = 0;
    quint64 model = 0;
    quint64 node = 0;
};
// Three 64-bit fields, each written by QDataStream as 8 bytes, give 24; a payload of any other
// size is refused before reading.
constexpr qsizetype kPayloadSize = 3 * 8;

QByteArray encode(const DragPayload& payload)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << payload.process << payload.model << payload.node;
    return bytes;
}

bool decode(const QByteArray& bytes, DragPayload& payload)
{
    if (bytes.size() != kPayloadSize) return false;
    QDataStream in(bytes);
    in >> payload.process >> payload.model >> payload.node;
    // A damaged stream leaves a status other than Ok, and the payload is then refused.
    return in.status() == QDataStream::Ok;
}

quint64 addressOf(const TreeNode* node)
{
    // The address serves only as a number to compare with the addresses of nodes in the tree; it
    // is never turned back into a pointer.
    return reinterpret_cast<quintptr>(node);
}

}  // namespace

ConfigTreeModel::ConfigTreeModel(TreeNode& root, QObject* parent)
    : QAbstractItemModel(parent), root_(&root), identity_(nextIdentity())
{
}

ConfigTreeModel::~ConfigTreeModel() = default;

void ConfigTreeModel::setRoot(TreeNode& root)
{
    resetAll([&] { root_ = &root; });
}

TreeNode* ConfigTreeModel::nodeFromIndex(const QModelIndex& index) const
{
    // An index from another model carries a pointer this model cannot interpret, so it yields
    // null, like an invalid index.
    if (!index.isValid() || index.model() != this) return nullptr;
    return static_cast<TreeNode*>(index.internalPointer());
}

QModelIndex ConfigTreeModel::indexFromNode(TreeNode* node) const
{
    if (!node || node == root_) return {};
    // A node of another tree (a configuration swapped out) must not get an index here.
    const TreeNode* top = node;
    while (top->parent()) top = top->parent();
    if (root_->child(top->indexInParent()) != top) return {};
    // The row is the node's place among its siblings; the column is always 0 because the model has
    // one column.
    return createIndex(node->indexInParent(), 0, node);
}

TreeNode& ConfigTreeModel::nodeOrRoot(const QModelIndex& index) const
{
    TreeNode* node = nodeFromIndex(index);
    // The invalid index stands for the invisible root, so top-level rows are its children.
    return node ? *node : *root_;
}

ConfigTreeModel::StructureChange::StructureChange(ConfigTreeModel& model)
    : model_(model), outermost_(model.changeDepth_ == 0)
{
    // Only the outermost guard counts the change, warns the views and records each persistent
    // index with its node before the tree is touched.
    if (outermost_) {
        ++model_.structureChanges_;
        Q_EMIT model_.layoutAboutToBeChanged();
        persistent_ = model_.persistentIndexList();
        nodes_.reserve(static_cast<std::size_t>(persistent_.size()));
        for (const QModelIndex& index : persistent_) nodes_.push_back(model_.nodeFromIndex(index));
    }
    // This is raised for nested guards too; while the depth is above zero the model reports no
    // rows, so a view that repaints meanwhile reaches no node.
    ++model_.changeDepth_;
}

ConfigTreeModel::StructureChange::~StructureChange()
{
    --model_.changeDepth_;
    // Nested guards only lower the depth. The outermost one remaps after the depth is back to
    // zero, so the model answers again by the time layoutChanged goes out.
    if (!outermost_) return;
    // The remembered nodes may have been freed: find them among the live ones by address.
    std::unordered_map<const TreeNode*, TreeNode*> live;
    // Null entries come from indexes that named no node; they are not searched for.
    for (const TreeNode* wanted : nodes_) {
        if (wanted) live.emplace(wanted, nullptr);
    }
    std::size_t missing = live.size();
    TreeNode* root = model_.root_;
    // One walk over the whole tree in nextWithin order, stopped early once every remembered node
    // has been found.
    for (TreeNode* n = root->firstChild(); n && missing > 0; n = n->nextWithin(root)) {
        if (auto found = live.find(n); found != live.end()) {
            found->second = n;
            --missing;
        }
    }
    QModelIndexList updated;
    updated.reserve(persistent_.size());
    for (qsizetype i = 0; i < persistent_.size(); ++i) {
        const TreeNode* wanted = nodes_[static_cast<std::size_t>(i)];
        // A remembered node that the walk did not find maps to null, and its persistent index
        // becomes invalid.
        TreeNode* node = wanted ? live[wanted] : nullptr;
        updated.push_back(
            node ? model_.createIndex(node->indexInParent(), persistent_[i].column(), node)
                 : QModelIndex());
    }
    // Expansion and selection follow their indexes to the nodes' new rows before layoutChanged
    // tells the views to repaint.
    model_.changePersistentIndexList(persistent_, updated);
    Q_EMIT model_.layoutChanged();
}

ConfigTreeModel::StructureChange ConfigTreeModel::beginStructureChange()
{
    return StructureChange(*this);
}

void ConfigTreeModel::resetAll(const std::function<void()>& rebuild)
{
    beginResetModel();
    // A reset counts as a structure change for the undo history and raises the depth, so queries
    // made during the rebuild see an empty model.
    ++structureChanges_;
    ++changeDepth_;
    // Ending the reset in a destructor lowers the depth and ends the reset even when the rebuild
    // throws.
    struct EndReset {
        ConfigTreeModel& model;
        ~EndReset()
        {
            --model.changeDepth_;
            model.endResetModel();
        }
    } end{*this};
    if (rebuild) rebuild();
}

void ConfigTreeModel::nodeChanged(TreeNode* node)
{
    const QModelIndex index = indexFromNode(node);
    // A null node or the invisible root gets no index, and no signal is sent for it.
    if (index.isValid())
        Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::DecorationRole, Qt::ToolTipRole});
}

QModelIndex ConfigTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only column 0 exists; a row for which child gives no node yields an invalid index.
    if (!settled() || column != 0) return {};
    TreeNode* child = nodeOrRoot(parent).child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex ConfigTreeModel::parent(const QModelIndex& child) const
{
    TreeNode* node = settled() ? nodeFromIndex(child) : nullptr;
    TreeNode* parentNode = node ? node->parent() : nullptr;
    // A node without a parent yields an invalid index.
    return parentNode ? createIndex(parentNode->indexInParent(), 0, parentNode) : QModelIndex();
}

int ConfigTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column-0 items have children, as Qt's tree views expect.
    if (!settled() || parent.column() > 0) return 0;
    return nodeOrRoot(parent).childCount();
}

int ConfigTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant ConfigTreeModel::data(const QModelIndex& index, int role) const
{
    const TreeNode* node = settled() ? nodeFromIndex(index) : nullptr;
    if (!node) return {};
    switch (role) {
        case Qt::DisplayRole:
        // The whole caption also where the pane shows only a part of it.
        case Qt::ToolTipRole:
            return node->caption();
        case Qt::DecorationRole:
            return treeImage(node->imageIndex());
        default:
            return {};
    }
}

Qt::ItemFlags ConfigTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags dragAndDrop = Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // Every valid item can be dragged and dropped on; whether a particular drop is allowed is
    // decided in canDropMimeData.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | dragAndDrop;
}

QStringList ConfigTreeModel::mimeTypes() const
{
    return {QString::fromLatin1(kNodeMimeType)};
}

QMimeData* ConfigTreeModel::mimeData(const QModelIndexList& indexes) const
{
    // Only the first index that names a node is carried, so each drag holds one node.
    for (const QModelIndex& index : indexes) {
        const TreeNode* node = nodeFromIndex(index);
        if (!node) continue;
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromLatin1(kNodeMimeType),
                      encode({QCoreApplication::applicationPid(), identity_, addressOf(node)}));
        return data.release();  // the drag takes it over
    }
    return nullptr;
}

TreeNode* ConfigTreeModel::draggedNode(const QMimeData* data) const
{
    const QString format = QString::fromLatin1(kNodeMimeType);
    DragPayload payload;
    if (!data || !data->hasFormat(format) || !decode(data->data(format), payload)) return nullptr;
    // A payload from another process or another model is refused even when its format matches,
    // because its address would mean nothing here.
    if (payload.process != QCoreApplication::applicationPid() || payload.model != identity_)
        return nullptr;
    // The address is only compared: the node may have gone since the drag began.
    for (TreeNode* n = root_->firstChild(); n; n = n->nextWithin(root_)) {
        // This search walks the whole tree and runs on every drop check.
        if (addressOf(n) == payload.node) return n;
    }
    return nullptr;
}

bool ConfigTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                      const QModelIndex& parent) const
{
    // Only moves are accepted, only once the window has set canDrop, and never in the middle of a
    // structure change.
    if (action != Qt::MoveAction || !canDrop || !settled()) return false;
    // Between rows the drop lands on the node the rows belong to; the view's own root is no
    // node, so nothing lands there.
    TreeNode* source = draggedNode(data);
    TreeNode* target = nodeFromIndex(parent);
    return source && target && canDrop(source, target);
}

bool ConfigTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                   int column, const QModelIndex& parent)
{
    // The check runs again at drop time because the tree may have changed since the last
    // drag-over.
    if (drop && canDropMimeData(data, action, row, column, parent))
        drop(draggedNode(data), nodeFromIndex(parent));
    return false;
}

Qt::DropActions ConfigTreeModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions ConfigTreeModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

bool ConfigTreeModel::removeRows(int, int, const QModelIndex&)
{
    // Refusing removal keeps a view from deleting the source row after a move; the tree changes
    // only through drop.
    return false;
}

}  // namespace telmara
