#pragma once
// The configuration tree as an item model for the main window's tree view. The tree itself
// is the data: rows are the children of a node in their stored order, and each index carries
// its TreeNode. The tree is changed by model code that knows nothing about views, so every
// structural change is announced by the code that starts it, through beginStructureChange
// or resetAll.

#include <QAbstractItemModel>
#include <functional>
#include <vector>

namespace telmara {

class TreeNode;

class ConfigTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The format of a dragged node; only this model's own drags are accepted.
    static constexpr const char* kNodeMimeType = "application/x-telmara-node";

    // Shows the children of `root` (the configuration's invisible root) as top-level rows.
    explicit ConfigTreeModel(TreeNode& root, QObject* parent = nullptr);
    ~ConfigTreeModel() override;

    TreeNode& root() const { return *root_; }
    // Shows another tree, as after swapping in a freshly loaded configuration.
    void setRoot(TreeNode& root);

    // Null for an invalid index (nothing selected).
    TreeNode* nodeFromIndex(const QModelIndex& index) const;
    // Invalid for null and for the invisible root. `node` must lie in the shown tree.
    QModelIndex indexFromNode(TreeNode* node) const;

    // Keeps the views' expansion, selection and current node across a change of the
    // tree's shape (insert, remove, move, sort). Create it before touching the tree and let
    // it go when the tree is whole again; a node removed meanwhile leaves its views'
    // indexes invalid. Guards may nest; only the outermost one speaks to the views. While
    // one lives the model shows nothing, so a view that repaints meanwhile never reaches a
    // freed node; select new nodes after it ends.
    class [[nodiscard]] StructureChange {
    public:
        StructureChange(const StructureChange&) = delete;
        StructureChange& operator=(const StructureChange&) = delete;
        ~StructureChange();

    private:
        friend class ConfigTreeModel;
        explicit StructureChange(ConfigTreeModel& model);

        ConfigTreeModel& model_;
        bool outermost_;
        QModelIndexList persistent_;
        // The node each persistent index stood for; compared, never dereferenced.
        std::vector<const TreeNode*> nodes_;
    };
    [[nodiscard]] StructureChange beginStructureChange();

    // Forgets every view state: for a tree rebuilt from scratch. `rebuild`, when given, runs
    // between the views letting go of the old nodes and meeting the new ones, so nothing
    // reaches a freed node even if the rebuild lets events run.
    void resetAll(const std::function<void()>& rebuild = {});

    // How many structure changes and resets began so far: a change of the tree's shape
    // between two edits of one node keeps them apart in the undo history.
    int structureChanges() const { return structureChanges_; }

    // Caption or image of `node` changed.
    void nodeChanged(TreeNode* node);

    // Drag and drop is decided and carried out by the window: `canDrop` tells whether
    // `source` may be dropped on `target`, `drop` moves it (inside its own structure
    // change). A drop between rows targets the node the rows belong to.
    std::function<bool(TreeNode* source, TreeNode* target)> canDrop;
    std::function<bool(TreeNode* source, TreeNode* target)> drop;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Always false: the move is done by `drop`, and the view must not remove rows itself.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    TreeNode& nodeOrRoot(const QModelIndex& index) const;
    bool settled() const { return changeDepth_ == 0; }
    // The dragged node named by `data`, if it came from this model and still lies in the
    // tree; else null.
    TreeNode* draggedNode(const QMimeData* data) const;

    TreeNode* root_;
    int changeDepth_ = 0;
    int structureChanges_ = 0;
    // Tells this model's drags apart from any other model's, in this process or another.
    quint64 identity_;
};

}  // namespace telmara
