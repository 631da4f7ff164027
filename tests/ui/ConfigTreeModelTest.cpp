/*
 * Tests ConfigTreeModel, the Qt item model over a configuration's TreeNode tree. It covers the
 * index and parent mapping, the caption and icon roles, change signals, full resets and root
 * swaps. Shape changes are bracketed by beginStructureChange guards, and a QTreeView must keep its
 * expansion, selection and current item across them. Drag and drop carries a node in kNodeMimeType
 * and leaves the decision and the move to the canDrop and drop callbacks. The fixtures build on
 * one another: Tree adds four groups of two variables under Variables, ShownTree puts a view over
 * it, and DragTree installs recording callbacks.
 */
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QMimeData>
#include <QTreeView>
#include <functional>
#include <memory>
#include <set>

#include "model/Configuration.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/TreeImages.h"

namespace telmara {
namespace {

// The node is owned by the unique_ptr until a parent takes it.
std::unique_ptr<TreeNode> group(const QString& caption)
{
    return std::make_unique<TreeNode>(TNodeType::ntVariablesGroup, caption, image::VariablesGroup);
}

// A new configuration whose "Variables" root holds groups G0..G3 of two variables each.
struct Tree {
    // Captions are "G" plus the group number and "v" plus group and position, e.g. the second
    // variable of G2 is "v21".
    Tree()
    {
        config.NewConfiguration();
        for (int g = 0; g < 4; ++g) {
            TreeNode* node = config.fVariables->appendChild(group(QStringLiteral("G%1").arg(g)));
            for (int v = 0; v < 2; ++v) {
                const QString caption = QStringLiteral("v%1%2").arg(g).arg(v);
                node->appendChild(
                    std::make_unique<TreeNode>(TNodeType::ntVariable, caption, image::Variable));
            }
        }
    }
    // Variables holds only the added groups, so g(i) is Gi; a later test counts four of them.
    TreeNode* g(int i) const { return config.fVariables->child(i); }

    Configuration config;
    // Declared after config, so the model is built on a live root and is destroyed before the tree
    // it shows.
    ConfigTreeModel model{config.root()};
};

// The root has 12 top-level children. Every node must round-trip through its index, and its parent
// index must match the index of its parent node. Top-level nodes have the root as parent, which
// maps to the invalid index.
TEST(ConfigTreeModel, IndexesAndParentsMatchTheTreeEverywhere)
{
    Tree t;
    ConfigTreeModel& m = t.model;
    EXPECT_EQ(m.rowCount(), 12);
    TreeNode& root = t.config.root();
    int visited = 0;
    for (TreeNode* n = root.firstChild(); n; n = n->nextWithin(&root), ++visited) {
        SCOPED_TRACE(n->path().join('/').toStdString());
        const QModelIndex index = m.indexFromNode(n);
        ASSERT_TRUE(index.isValid());
        EXPECT_EQ(m.nodeFromIndex(index), n);
        EXPECT_EQ(m.parent(index), m.indexFromNode(n->parent()));
        EXPECT_EQ(m.index(index.row(), 0, m.parent(index)), index);
        EXPECT_EQ(m.rowCount(index), n->childCount());
    }
    EXPECT_GT(visited, 40);

    // There is one column only, and rows past the end or negative give invalid indexes.
    EXPECT_FALSE(m.index(12, 0).isValid());
    EXPECT_FALSE(m.index(0, 1).isValid());
    EXPECT_FALSE(m.index(-1, 0).isValid());
    EXPECT_EQ(m.nodeFromIndex({}), nullptr);
    EXPECT_FALSE(m.indexFromNode(&root).isValid());
    Tree other;
    // Nodes of another tree get no index, and an index of another model maps to no node here.
    EXPECT_FALSE(m.indexFromNode(other.g(0)).isValid());
    EXPECT_EQ(m.nodeFromIndex(other.model.indexFromNode(other.g(0))), nullptr);
}

TEST(ConfigTreeModel, ShowsCaptionAndImageReadOnlyAndReportsChanges)
{
    Tree t;
    TreeNode* gsm = t.config.fGSMSettings;
    const QModelIndex index = t.model.indexFromNode(gsm);
    EXPECT_EQ(index.data().toString(), QStringLiteral("GSM Settings"));
    // Icons are compared by cacheKey, which matches only when both come from the same stored
    // image.
    EXPECT_EQ(index.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
              treeImage(image::GSMSettings).cacheKey());
    EXPECT_FALSE(t.model.flags(index) & Qt::ItemIsEditable);
    EXPECT_FALSE(t.model.setData(index, QStringLiteral("x")));

    std::vector<QModelIndex> changed;
    const auto record = [&](const QModelIndex& from, const QModelIndex&) {
        changed.push_back(from);
    };
    QObject::connect(&t.model, &QAbstractItemModel::dataChanged, record);
    // After nodeChanged, exactly one dataChanged for that node's index follows, and the icon shown
    // reflects the new image.
    gsm->setImageIndex(image::Device);
    t.model.nodeChanged(gsm);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], index);
    EXPECT_EQ(index.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
              treeImage(image::Device).cacheKey());
}

// A tree view over the tree with "Variables", G1 and G2 expanded and a variable of G2
// selected and current.
struct ShownTree : Tree {
    // The loop also expands G0, which the test below expects as well. The selected node is v21,
    // G2's second variable.
    ShownTree()
    {
        view.setModel(&model);
        view.resize(300, 900);
        for (TreeNode* n : {config.fVariables, g(0), g(1), g(2)})
            view.expand(model.indexFromNode(n));
        selected = g(2)->child(1);
        view.setCurrentIndex(model.indexFromNode(selected));
        // Grabbing paints the view, so it has laid out and walked the model before any change.
        view.grab();
    }
    bool expanded(TreeNode* n) const { return view.isExpanded(model.indexFromNode(n)); }
    QModelIndexList selection() const { return view.selectionModel()->selectedIndexes(); }

    QTreeView view;
    TreeNode* selected = nullptr;
};

struct ShapeChange {
    const char* name;
    std::function<void(ShownTree&)> change;
};

// Gives googletest the change's name when it prints a parameter.
void PrintTo(const ShapeChange& change, std::ostream* out)
{
    *out << change.name;
}

class StructureChangeTest : public ::testing::TestWithParam<ShapeChange> {};

TEST_P(StructureChangeTest, ViewKeepsExpansionSelectionAndCurrentNode)
{
    ShownTree t;
    TreeNode* variables = t.config.fVariables;
    const std::set<TreeNode*> wasExpanded{t.g(0), t.g(1), t.g(2)};
    {
        // The guard's scope brackets the change, and the view's state is checked only after the
        // guard closes.
        auto change = t.model.beginStructureChange();
        GetParam().change(t);
        t.view.grab();  // a repaint in the middle of the change reaches no freed node
    }
    t.view.grab();
    EXPECT_TRUE(t.expanded(variables));
    // nextWithin walks every descendant, so a moved group is still checked, and any node not
    // expanded before must stay collapsed.
    for (TreeNode* n = variables->firstChild(); n; n = n->nextWithin(variables))
        EXPECT_EQ(t.expanded(n), wasExpanded.contains(n)) << n->caption().toStdString();
    const QModelIndex selected = t.model.indexFromNode(t.selected);
    EXPECT_EQ(t.selection(), QModelIndexList{selected});
    EXPECT_EQ(t.view.currentIndex(), selected);
}

// The four changes insert a new first group, remove G0, reverse the groups, and move G2, which
// holds the selection, into G3 as its first child.
INSTANTIATE_TEST_SUITE_P(
    ConfigTreeModel, StructureChangeTest,
    ::testing::Values(
        ShapeChange{"InsertBefore",
                    [](ShownTree& t) { t.config.fVariables->insertChild(0, group("New")); }},
        ShapeChange{"RemoveAnExpandedSibling",
                    [](ShownTree& t) { t.config.fVariables->takeChild(0); }},
        ShapeChange{"ReverseSiblings",
                    [](ShownTree& t) {
                        TreeNode* v = t.config.fVariables;
                        v->setChildOrder({v->child(3), v->child(2), v->child(1), v->child(0)});
                    }},
        ShapeChange{"MoveTheSelectedNodesParent",
                    [](ShownTree& t) {
                        TreeNode* g3 = t.g(3);
                        g3->insertChild(0, t.config.fVariables->takeChild(2));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigTreeModel, RemovedSelectedNodeLeavesOnlyInvalidIndexes)
{
    ShownTree t;
    const QPersistentModelIndex held = t.model.indexFromNode(t.selected);
    const QPersistentModelIndex parentHeld = t.model.indexFromNode(t.g(2));
    {
        // Removing G2 also removes the selected variable under it.
        auto change = t.model.beginStructureChange();
        t.config.fVariables->takeChild(2);
    }
    EXPECT_FALSE(held.isValid());
    EXPECT_FALSE(parentHeld.isValid());
    EXPECT_TRUE(t.selection().isEmpty());
    EXPECT_FALSE(t.view.currentIndex().isValid());
    t.view.grab();
    // Three of the four groups remain.
    EXPECT_EQ(t.model.rowCount(t.model.indexFromNode(t.config.fVariables)), 3);
}

TEST(ConfigTreeModel, NestedChangesAnnounceOnce)
{
    Tree t;
    int before = 0, after = 0;
    QObject::connect(&t.model, &QAbstractItemModel::layoutAboutToBeChanged, [&] { ++before; });
    QObject::connect(&t.model, &QAbstractItemModel::layoutChanged, [&] { ++after; });
    {
        // Only the outermost guard announces: the inner one closing emits nothing, and the outer
        // one sends each layout signal once.
        auto outer = t.model.beginStructureChange();
        {
            auto inner = t.model.beginStructureChange();
        }
        EXPECT_EQ(after, 0);
    }
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
}

TEST(ConfigTreeModel, ReloadAndSwapForgetViewStateWithoutReachingOldNodes)
{
    ShownTree t;
    // resetAll runs the reload between its reset signals; the paint inside must not reach the old
    // nodes.
    t.model.resetAll([&] {
        t.config.NewConfiguration();
        t.view.grab();
    });
    EXPECT_TRUE(t.selection().isEmpty());
    EXPECT_EQ(t.model.rowCount(), 12);
    t.view.grab();

    Tree other;
    t.view.setCurrentIndex(t.model.indexFromNode(t.config.fScheduler));
    // Swapping in another tree's root makes its nodes indexable and the old tree's nodes not.
    t.model.setRoot(other.config.root());
    EXPECT_EQ(&t.model.root(), &other.config.root());
    EXPECT_TRUE(t.model.indexFromNode(other.g(1)).isValid());
    EXPECT_FALSE(t.model.indexFromNode(t.config.fScheduler).isValid());
    t.view.grab();
}

// Drag and drop with the window's callbacks recording what they were asked.
struct DragTree : Tree {
    DragTree()
    {
        // Records each question and answers with allow, so tests can make the window refuse.
        model.canDrop = [this](TreeNode* source, TreeNode* target) {
            asked.emplace_back(source, target);
            return allow;
        };
        model.drop = [this](TreeNode* source, TreeNode* target) {
            dropped.emplace_back(source, target);
            return true;
        };
    }
    // The caller owns what mimeData returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> drag(TreeNode* n) const
    {
        return std::unique_ptr<QMimeData>(model.mimeData({model.indexFromNode(n)}));
    }
    QModelIndex at(TreeNode* n) const { return model.indexFromNode(n); }

    bool allow = true;
    std::vector<std::pair<TreeNode*, TreeNode*>> asked, dropped;
};

TEST(ConfigTreeModel, DragCarriesTheNodeAndTheWindowDecidesAndMoves)
{
    DragTree t;
    TreeNode* source = t.g(0)->child(0);
    TreeNode* target = t.g(3);
    const auto mime = t.drag(source);
    ASSERT_TRUE(mime);
    EXPECT_EQ(t.model.mimeTypes(), QStringList{ConfigTreeModel::kNodeMimeType});
    EXPECT_TRUE(mime->hasFormat(ConfigTreeModel::kNodeMimeType));

    // A drop onto G3 and a drop between two of its children both ask canDrop with G3 as target.
    EXPECT_TRUE(t.model.canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, t.at(target)));
    // Between two children of G3 the drop lands on G3 as well.
    EXPECT_TRUE(t.model.canDropMimeData(mime.get(), Qt::MoveAction, 1, 0, t.at(target)));
    // The test expects dropMimeData to return false even though the drop callback ran.
    EXPECT_FALSE(t.model.dropMimeData(mime.get(), Qt::MoveAction, -1, -1, t.at(target)));
    const std::pair<TreeNode*, TreeNode*> expected{source, target};
    // Three questions: one per canDropMimeData call and one inside dropMimeData.
    EXPECT_EQ(t.asked, (std::vector{expected, expected, expected}));
    EXPECT_EQ(t.dropped, std::vector{expected});

    t.allow = false;
    EXPECT_FALSE(t.model.canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, t.at(target)));
    EXPECT_FALSE(t.model.dropMimeData(mime.get(), Qt::MoveAction, -1, -1, t.at(target)));
    EXPECT_EQ(t.dropped.size(), 1u);

    EXPECT_EQ(t.model.supportedDragActions(), Qt::MoveAction);
    EXPECT_EQ(t.model.supportedDropActions(), Qt::MoveAction);
    // The model refuses removeRows, so G3 keeps its two children.
    EXPECT_FALSE(t.model.removeRows(0, 1, t.at(target)));
    EXPECT_EQ(target->childCount(), 2);
    EXPECT_EQ(t.model.mimeData({}), nullptr);
}

// Every case gets a fresh DragTree and must be refused before either callback is asked.
TEST(ConfigTreeModel, RefusesDropsItCannotTraceToALiveNodeOfItsOwn)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QMimeData>(DragTree&)> mime;
        Qt::DropAction action = Qt::MoveAction;
        bool onViewport = false;
    };
    const auto raw = [](QByteArray bytes) {
        auto mime = std::make_unique<QMimeData>();
        mime->setData(ConfigTreeModel::kNodeMimeType, bytes);
        return mime;
    };
    const std::vector<Case> cases{
        {"another model of the same tree",
         [](DragTree& t) {
             // A second model over the same tree makes the data, so a node of the right tree is
             // not enough.
             ConfigTreeModel second(t.config.root());
             return std::unique_ptr<QMimeData>(second.mimeData({second.indexFromNode(t.g(1))}));
         }},
        {"another configuration",
         [](DragTree&) {
             DragTree other;
             return other.drag(other.g(1));
         }},
        {"node gone since the drag began",
         [](DragTree& t) {
             auto mime = t.drag(t.g(1)->child(0));
             // The node is taken out and freed inside a structure change, so the data refers to a
             // node that no longer exists.
             auto change = t.model.beginStructureChange();
             t.g(1)->takeChild(0);
             return mime;
         }},
        {"plain text",
         [](DragTree&) {
             auto mime = std::make_unique<QMimeData>();
             mime->setText(QStringLiteral("G1"));
             return mime;
         }},
        {"truncated",
         [&](DragTree& t) {
             // The model's own data cut to 20 bytes, and in the next case padded by one byte, must
             // both be refused.
             return raw(t.drag(t.g(1))->data(ConfigTreeModel::kNodeMimeType).left(20));
         }},
        {"padded",
         [&](DragTree& t) {
             return raw(t.drag(t.g(1))->data(ConfigTreeModel::kNodeMimeType) + "x");
         }},
        {"copy instead of move", [](DragTree& t) { return t.drag(t.g(1)); }, Qt::CopyAction},
        {"onto no node", [](DragTree& t) { return t.drag(t.g(1)); }, Qt::MoveAction, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragTree t;
        const auto mime = c.mime(t);
        // An invalid index stands for a drop onto the view's empty area.
        const QModelIndex target = c.onViewport ? QModelIndex() : t.at(t.g(3));
        EXPECT_FALSE(t.model.canDropMimeData(mime.get(), c.action, -1, -1, target));
        EXPECT_FALSE(t.model.dropMimeData(mime.get(), c.action, -1, -1, target));
        EXPECT_TRUE(t.asked.empty());
        EXPECT_TRUE(t.dropped.empty());
    }
}

}  // namespace
}  // namespace telmara
