#pragma once
// A shown main window with Modbus devices built through its own commands, the items of its
// tree context menu, and the configuration's bytes for comparing before and after.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>

#include "ModalDriver.h"
#include "UnsavedChangesSupport.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/MainToolStrips.h"
#include "ui/main/TfrmMain.h"

namespace telmara::test {

class TagToolsFixture : public ::testing::Test {
protected:
    TagToolsFixture()
    {
        window.setProgramFolder(dir.path());
        window.show();
        QObject::connect(&window.treeModel(), &QAbstractItemModel::layoutChanged,
                         [this] { ++layoutChanges; });
    }

    Configuration& config() { return window.configuration(); }
    TreeNode* firstChannel() { return config().fCommChannels->firstChild(); }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    void select(TreeNode* node)
    {
        window.selectNode(node);
        QApplication::processEvents();
    }

    // Runs the add command `id` on `at` and names the node it adds.
    TreeNode* add(TreeNode* at, CommandId id, const QString& name)
    {
        select(at);
        window.runCommand(id);
        TreeNode* node = window.selectedNode();
        EXPECT_NE(node, at);
        if (auto* device = node->dataAs<TBasicDevice>()) device->Name = name;
        if (auto* value = node->dataAs<TValueRec>()) value->Name = name;
        if (auto* command = node->dataAs<TCommandRec>()) command->Name = name;
        if (auto* group = node->dataAs<TValuesGroupRec>()) group->Name = name;
        node->setCaption(name);
        return node;
    }

    // The context menu's item `name` as the menu shows it on `node`.
    QAction* menuItemOn(TreeNode* node, const char* name)
    {
        select(node);
        const QRect rect = window.treeView().visualRect(window.treeModel().indexFromNode(node));
        Q_EMIT window.treeView().customContextMenuRequested(rect.center());
        QMenu* menu = window.strips().contextMenu();
        auto* item = menu->findChild<QAction*>(QString::fromLatin1(name));
        menu->hide();
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    // The configuration as an XML document without its time of saving.
    QByteArray configBytes()
    {
        const QString file = path(QStringLiteral("compare.xml"));
        saveToFile(config(), file);
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(in.readAll());
        text.remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")));
        return text.toUtf8();
    }

    // Saves through the window, so the modified mark goes.
    void saveWindow()
    {
        ASSERT_TRUE(window.SaveToFile(path(QStringLiteral("saved.xml"))));
        ASSERT_FALSE(window.isModified());
    }

    QTemporaryDir dir;
    TfrmMain window{ProgramDefaults{}};
    ModalDriver modals;
    // How often the tree model told its views that the tree's structure changed.
    int layoutChanges = 0;
};

}  // namespace telmara::test
