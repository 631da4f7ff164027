#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTreeView>
#include <functional>
#include <set>

#include "model/Configuration.h"
#include "model/ProgramDefaults.h"
#include "model/SampleConfiguration.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeDelete.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/TfrmMain.h"
#include "ui/main/TreeFilterBox.h"

namespace telmara {
namespace {

using Nodes = std::vector<const TreeNode*>;

class TreeFilterTest : public ::testing::Test {
protected:
    TreeFilterTest()
    {
        path = dir.filePath(QStringLiteral("sample.kcf"));
        Configuration sample{ProgramDefaults{}};
        buildSampleConfiguration(sample, SampleSize{8, 40, 2, 6});
        saveToFile(sample, path);
        window.show();
        EXPECT_TRUE(window.OpenFromFile(path, true));
        QApplication::processEvents();
    }

    Configuration& config() { return window.configuration(); }
    QTreeView& view() { return window.treeView(); }
    QLineEdit& box() { return window.treeFilter().lineEdit(); }

    void type(const QString& text)
    {
        box().setText(text);
        QApplication::processEvents();
    }

    // The rows a user sees, top to bottom: not hidden, every node above them open.
    Nodes visibleRows()
    {
        Nodes rows;
        int top = 0;
        while (top < view().model()->rowCount() && view().isRowHidden(top, {})) ++top;
        for (QModelIndex i = view().model()->index(top, 0); i.isValid(); i = view().indexBelow(i))
            rows.push_back(window.treeModel().nodeFromIndex(i));
        return rows;
    }

    // What a filter must show, found without the filter's code: in tree order every node
    // whose test holds, and every node with such a node below it.
    Nodes expectedRows(const std::function<bool(const TreeNode&)>& matches)
    {
        Nodes rows;
        const std::function<bool(const TreeNode&)> visit = [&](const TreeNode& node) {
            const std::size_t at = rows.size();
            rows.push_back(&node);
            bool below = false;
            for (const auto& child : node.children()) below = visit(*child) || below;
            if (!below && !matches(node)) rows.resize(at);
            return below || matches(node);
        };
        for (const auto& top : config().root().children()) visit(*top);
        return rows;
    }
    Nodes expectedCaptions(const QString& text)
    {
        return expectedRows(
            [&](const TreeNode& n) { return n.caption().contains(text, Qt::CaseInsensitive); });
    }

    std::set<const TreeNode*> expandedNodes()
    {
        std::set<const TreeNode*> open;
        TreeNode& root = config().root();
        for (TreeNode* n = root.firstChild(); n; n = n->nextWithin(&root))
            if (view().isExpanded(window.treeModel().indexFromNode(n))) open.insert(n);
        return open;
    }

    void pressShortcut(QKeySequence::StandardKey key)
    {
        for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
            if (shortcut->key() == QKeySequence(key)) {
                Q_EMIT shortcut->activated();
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no shortcut for the key";
    }

    TreeNode* deviceNamed(const QString& name)
    {
        TreeNode& root = config().root();
        for (TreeNode* n = root.firstChild(); n; n = n->nextWithin(&root))
            if (n->is(TNodeType::ntDevice) && n->caption() == name) return n;
        return nullptr;
    }

    QTemporaryDir dir;
    QString path;
    TfrmMain window{ProgramDefaults{}};
};

TEST_F(TreeFilterTest, ShowsMatchesWithTheNodesAboveThemAndGivesBackTheExpansion)
{
    // The user's own expansion: the first channel and one device in it open, another device
    // opened and then hidden by closing its channel.
    TreeNode* chiller = deviceNamed(QStringLiteral("Chiller"));
    TreeNode* ups = deviceNamed(QStringLiteral("UPS"));
    ASSERT_TRUE(chiller && ups);
    view().expand(window.treeModel().indexFromNode(chiller->parent()));
    view().expand(window.treeModel().indexFromNode(chiller));
    view().expand(window.treeModel().indexFromNode(ups->parent()));
    view().expand(window.treeModel().indexFromNode(ups));
    view().collapse(window.treeModel().indexFromNode(ups->parent()));
    QApplication::processEvents();
    const Nodes before = visibleRows();
    const auto openBefore = expandedNodes();

    // Case-insensitive, in every device, with the folders above opened.
    type(QStringLiteral("voltage l2"));
    EXPECT_TRUE(window.treeFilter().isFiltering());
    const Nodes shown = visibleRows();
    EXPECT_EQ(shown, expectedCaptions(QStringLiteral("voltage l2")));
    EXPECT_GE(std::count_if(shown.begin(), shown.end(),
                            [](const TreeNode* n) { return n->is(TNodeType::ntValue); }),
              24);

    // Narrowing to one match, then to none.
    type(QStringLiteral("Chiller"));
    EXPECT_EQ(visibleRows(), expectedCaptions(QStringLiteral("Chiller")));
    ASSERT_FALSE(visibleRows().empty());
    EXPECT_EQ(visibleRows().back(), chiller);
    type(QStringLiteral("no such caption"));
    EXPECT_TRUE(visibleRows().empty());

    // Spaces alone filter nothing; clearing gives back the rows and every open node, the
    // device under the closed channel included.
    type(QStringLiteral("   "));
    EXPECT_FALSE(window.treeFilter().isFiltering());
    EXPECT_EQ(visibleRows(), before);
    type(QStringLiteral("Flow"));
    box().clear();
    QApplication::processEvents();
    EXPECT_EQ(visibleRows(), before);
    EXPECT_EQ(expandedNodes(), openBefore);
}

TEST_F(TreeFilterTest, TheMenuChoosesTheFieldsSearched)
{
    TreeFilterBox& filter = window.treeFilter();
    const auto address = [](const TreeNode& n) {
        const auto* value = n.dataAs<TValueRec>();
        return value && QString::number(value->Adress).contains(QStringLiteral("104"));
    };
    type(QStringLiteral("104"));
    EXPECT_TRUE(visibleRows().empty());  // no caption holds it
    filter.fieldAction(TreeFilterBox::Field::ModbusAddress)->setChecked(true);
    QApplication::processEvents();
    const Nodes byAddress = visibleRows();
    EXPECT_EQ(byAddress, expectedRows(address));
    EXPECT_EQ(std::count_if(byAddress.begin(), byAddress.end(),
                            [](const TreeNode* n) { return n->is(TNodeType::ntValue); }),
              8);

    // The last chosen field cannot be taken away: the filter always searches something.
    filter.fieldAction(TreeFilterBox::Field::Caption)->setChecked(false);
    filter.fieldAction(TreeFilterBox::Field::ModbusAddress)->setChecked(false);
    QApplication::processEvents();
    EXPECT_TRUE(filter.fieldAction(TreeFilterBox::Field::ModbusAddress)->isChecked());
    EXPECT_EQ(visibleRows(), byAddress);
}

TEST_F(TreeFilterTest, F3SelectsTheMatchesInTurnAndCtrlFGoesToTheBox)
{
    const QString text = QStringLiteral("Voltage L2");
    Nodes matches;
    TreeNode& root = config().root();
    for (TreeNode* n = root.firstChild(); n; n = n->nextWithin(&root))
        if (n->caption().contains(text)) matches.push_back(n);
    ASSERT_EQ(matches.size(), 24u);

    // With an empty box F3 only takes the user to it.
    window.activateWindow();
    TreeNode* before = window.selectedNode();
    view().setFocus();
    pressShortcut(QKeySequence::FindNext);
    EXPECT_EQ(window.selectedNode(), before);
    EXPECT_EQ(QApplication::focusWidget(), &box());

    view().setFocus();
    pressShortcut(QKeySequence::Find);
    EXPECT_EQ(QApplication::focusWidget(), &box());
    type(text);
    window.selectNode(nullptr);
    for (std::size_t i = 0; i < matches.size() + 2; ++i) {
        pressShortcut(QKeySequence::FindNext);
        ASSERT_EQ(window.selectedNode(), matches[i % matches.size()]) << i;
    }
    // Enter in the box does the same.
    Q_EMIT box().returnPressed();
    EXPECT_EQ(window.selectedNode(), matches[2]);
}

TEST_F(TreeFilterTest, StaysRightWhenTheTreeChanges)
{
    const QString text = QStringLiteral("Voltage L2");
    type(text);
    TreeNode* chiller = deviceNamed(QStringLiteral("Chiller"));
    ASSERT_TRUE(chiller);

    // A value added through the window is hidden: its caption does not match.
    window.selectNode(chiller->firstChild());
    window.runCommand(CommandId::ValAdd);
    TreeNode* added = window.selectedNode();
    ASSERT_TRUE(added && added->is(TNodeType::ntValue));
    Nodes rows = visibleRows();
    EXPECT_EQ(rows, expectedCaptions(text));
    EXPECT_EQ(std::count(rows.begin(), rows.end(), added), 0);

    // Renamed to a matching caption it appears.
    added->dataAs<TValueRec>()->Name = QStringLiteral("Voltage L2 spare");
    added->setCaption(QStringLiteral("Voltage L2 spare"));
    window.nodeCaptionChanged(added);
    QApplication::processEvents();
    rows = visibleRows();
    EXPECT_EQ(rows, expectedCaptions(text));
    EXPECT_EQ(std::count(rows.begin(), rows.end(), added), 1);

    // A whole device removed inside a structure change, then a rebuild of the model.
    TreeNode* channel = chiller->parent();
    window.changeTreeStructure(*channel, [&] { removeNode(config(), *chiller); });
    QApplication::processEvents();
    EXPECT_EQ(visibleRows(), expectedCaptions(text));
    window.treeModel().resetAll();
    QApplication::processEvents();
    EXPECT_EQ(visibleRows(), expectedCaptions(text));

    // Another configuration opened: the filter in the box applies to it at once.
    EXPECT_TRUE(window.OpenFromFile(path, true));
    QApplication::processEvents();
    rows = visibleRows();
    EXPECT_EQ(rows, expectedCaptions(text));
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const TreeNode* n) { return n->is(TNodeType::ntValue); }),
              24);
    box().clear();
    QApplication::processEvents();
    EXPECT_EQ(visibleRows(), expectedRows([](const TreeNode& n) { return n.isTopLevel(); }));
}

}  // namespace
}  // namespace telmara
