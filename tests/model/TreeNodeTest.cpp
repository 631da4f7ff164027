/*
 * Tests the TreeNode container. It covers pre-order walks across the tree and within a subtree,
 * parent links and paths, and insert, take and reorder keeping sibling indexes consistent. It also
 * covers owned versus borrowed record data, and pins looked up by index. Freeing is checked on
 * very deep and mixed trees, which must not recurse per level.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <stdexcept>

#include "model/GpioRecords.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"

using namespace telmara;

namespace {

// The parent keeps ownership; the raw pointer appendChild returns is only a handle.
TreeNode* add(TreeNode& parent, const char* caption)
{
    return parent.appendChild(std::make_unique<TreeNode>(TNodeType::ntValuesGroup, caption, 4));
}

QStringList captionsOf(const TreeNode& node)
{
    QStringList captions;
    for (const auto& c : node.children()) captions << c->caption();
    return captions;
}

// root
//   a
//     a1
//       a11
//     a2
//   b
class TreeNodeTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so each node's parent exists before add is
    // called on it.
    TreeNode root{TNodeType::ntNone, {}, -1};
    TreeNode* a = add(root, "a");
    TreeNode* a1 = add(*a, "a1");
    TreeNode* a11 = add(*a1, "a11");
    TreeNode* a2 = add(*a, "a2");
    TreeNode* b = add(root, "b");
};

}  // namespace

TEST_F(TreeNodeTest, WalksInPreOrderThroughTheTreeOrWithinASubtree)
{
    QStringList all;
    // nextInTreeOrder runs pre-order through all nodes and gives null after the last one, b.
    for (TreeNode* n = root.firstChild(); n; n = n->nextInTreeOrder()) all << n->caption();
    EXPECT_EQ(all, (QStringList{"a", "a1", "a11", "a2", "b"}));

    QStringList inA;
    // nextWithin stops on leaving the given subtree: a1 leads to its child a11, while a11 and the
    // leaf b have nothing further within.
    for (TreeNode* n = a->firstChild(); n; n = n->nextWithin(a)) inA << n->caption();
    EXPECT_EQ(inA, (QStringList{"a1", "a11", "a2"}));
    EXPECT_EQ(a1->nextWithin(a1), a11);
    EXPECT_EQ(a11->nextWithin(a1), nullptr);
    EXPECT_EQ(b->nextWithin(b), nullptr);

    EXPECT_EQ(a->parent(), nullptr);  // the invisible root is not a parent
    EXPECT_EQ(a11->parent(), a1);
    // The path lists captions from the top visible node down, without the invisible root.
    EXPECT_EQ(a11->path(), (QStringList{"a", "a1", "a11"}));
    EXPECT_TRUE(a11->isWithin(a));
    EXPECT_FALSE(b->isWithin(a));
    EXPECT_EQ(a2->previousSibling(), a1);
    EXPECT_EQ(a2->nextSibling(), nullptr);
}

TEST_F(TreeNodeTest, KeepsPositionsAcrossInsertAndTake)
{
    // Inserting at index 0 shifts the others, so a2 moves from index 1 to index 2.
    TreeNode* first = a->insertChild(0, std::make_unique<TreeNode>(TNodeType::ntValue, "a0", 5));
    EXPECT_EQ(captionsOf(*a), (QStringList{"a0", "a1", "a2"}));
    EXPECT_EQ(a2->indexInParent(), 2);
    EXPECT_EQ(first->nextSibling(), a1);

    // takeChild hands back ownership and detaches the node (no parent, index -1), and reindexes
    // what remains.
    std::unique_ptr<TreeNode> taken = a->takeChild(1);
    EXPECT_EQ(taken.get(), a1);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(taken->indexInParent(), -1);
    EXPECT_EQ(a2->indexInParent(), 1);
    // An out-of-range index yields null rather than throwing, while appending null throws.
    EXPECT_EQ(a->takeChild(5), nullptr);
    EXPECT_THROW(a->appendChild(nullptr), std::invalid_argument);
}

TEST_F(TreeNodeTest, SetChildOrderReordersOrRefusesWithoutLosingChildren)
{
    TreeNode* a3 = add(*a, "a3");
    // The order must be a permutation of exactly the current children.
    a->setChildOrder({a3, a1, a2});
    EXPECT_EQ(captionsOf(*a), (QStringList{"a3", "a1", "a2"}));
    EXPECT_EQ(a2->indexInParent(), 2);
    EXPECT_EQ(a2->previousSibling(), a1);

    const std::vector<std::vector<TreeNode*>> refused = {
        {a1, a2},           // too short
        {a1, a1, a2},       // a repeat
        {a1, a2, b},        // not a child
        {a1, a2, nullptr},  // null
        {a11, a1, a2},      // a grandchild
    };
    // Each bad order throws before anything changes, so the children and their own subtrees stay
    // intact.
    for (const auto& order : refused) {
        EXPECT_THROW(a->setChildOrder(order), std::invalid_argument);
        EXPECT_EQ(captionsOf(*a), (QStringList{"a3", "a1", "a2"}));
    }
    EXPECT_EQ(a1->firstChild(), a11);
}

TEST(TreeNode, RecordIsOwnedOrBorrowed)
{
    // The owner holds a TGPIOSettings record; dataAs of any other record type returns null.
    TreeNode owner(TNodeType::ntGPIOSettings, "io", 27);
    owner.setOwnedData(std::make_unique<TGPIOSettings>());
    auto* gpio = owner.dataAs<TGPIOSettings>();
    ASSERT_NE(gpio, nullptr);
    EXPECT_EQ(owner.dataAs<TValueRec>(), nullptr);

    TreeNode* pinNode =
        owner.appendChild(std::make_unique<TreeNode>(TNodeType::ntInput, "Input4", 28));
    // The pin node borrows the owner's record and keeps only an index; pin() returns null while
    // the pin array is too short for that index.
    pinNode->setBorrowedData(gpio);
    pinNode->setPinIndex(1);
    EXPECT_FALSE(pinNode->ownsData());
    EXPECT_EQ(pinNode->pin(), nullptr);  // no pin 1 yet

    // The pin is found by index, so growing the array does not leave the node dangling.
    gpio->gpio.resize(2);
    gpio->gpio[1].NameAsInput = "Input4";
    // Growing to 500 may reallocate the array, yet lookup by index still finds element 1.
    gpio->gpio.resize(500);
    ASSERT_NE(pinNode->pin(), nullptr);
    EXPECT_EQ(pinNode->pin()->NameAsInput, "Input4");
    EXPECT_EQ(owner.pin(), nullptr);  // only pin nodes have a pin
}

// Groups nest to any depth; freeing a long chain must not recurse once per level.
TEST(TreeNode, FreesAVeryDeepChain)
{
    // Each of the 300000 levels holds an owned record; a destructor that recursed per level would
    // use one stack frame per level.
    auto root = std::make_unique<TreeNode>(TNodeType::ntNone, QString(), -1);
    TreeNode* tip = root.get();
    for (int i = 0; i < 300000; ++i) {
        tip = tip->appendChild(std::make_unique<TreeNode>(TNodeType::ntValuesGroup, "g", 4));
        tip->setOwnedData(std::make_unique<TValuesGroupRec>());
    }
    root.reset();
    SUCCEED();
}

namespace {

// Counts frees through a shared counter, so the test can tell how many records were destroyed.
struct CountedRecord : Record {
    explicit CountedRecord(int& freed) : freed_(freed) {}
    ~CountedRecord() override { ++freed_; }
    int& freed_;
};

}  // namespace

// Freeing walks the parent links instead of a work list, so it needs no memory of its own
// (it runs while a std::bad_alloc unwinds a half-built tree); every node of any shape is
// freed exactly once.
TEST(TreeNode, FreesEveryNodeOfAMixedTreeOnce)
{
    int freed = 0;
    int made = 0;
    auto root = std::make_unique<TreeNode>(TNodeType::ntNone, QString(), -1);
    auto addCounted = [&](TreeNode* parent) {
        TreeNode* node =
            parent->appendChild(std::make_unique<TreeNode>(TNodeType::ntValuesGroup, "g", 4));
        node->setOwnedData(std::make_unique<CountedRecord>(freed));
        ++made;
        return node;
    };
    // Branch k is a 200-level chain with k leaves beside each link, so it has 1 + 200(k+1) nodes;
    // over five branches that is 5 + 3000 = 3005.
    for (int branch = 0; branch < 5; ++branch) {
        TreeNode* tip = addCounted(root.get());
        for (int depth = 0; depth < 200; ++depth) {
            for (int leaf = 0; leaf < branch; ++leaf) addCounted(tip);
            tip = addCounted(tip);
        }
    }
    TreeNode* kept = root->firstChild();
    // kept is branch 0's top node, whose only child starts the remaining 200-link chain; taking it
    // frees nothing yet.
    std::unique_ptr<TreeNode> taken = kept->takeChild(kept->childCount() - 1);
    const int freedBefore = freed;
    // Clearing the root frees the other 2805 nodes, leaving the taken chain alive until its reset.
    root->removeAllChildren();
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(freedBefore, 0);
    EXPECT_LT(freed, made);
    taken.reset();
    EXPECT_EQ(freed, made);
}
