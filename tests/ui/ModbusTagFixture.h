#pragma once
// A configuration with Modbus devices for the value and command editor tests, saved to and
// reopened from a private folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "FakeEditorHost.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"

namespace telmara::test {

// The first node below `root`, in pre-order, that `match` accepts.
inline TreeNode* findNode(const TreeNode& root, const std::function<bool(const TreeNode&)>& match)
{
    for (const auto& child : root.children()) {
        if (match(*child)) return child.get();
        if (TreeNode* found = findNode(*child, match)) return found;
    }
    return nullptr;
}

// The tag node of `type` named `name` inside the device named `device`.
inline TreeNode* tagNode(const TreeNode& root, const QString& device, TNodeType type,
                         const QString& name)
{
    const TreeNode* dev = findNode(root, [&](const TreeNode& n) {
        return n.is(TNodeType::ntDevice) && n.caption() == device;
    });
    if (!dev) return nullptr;
    return findNode(*dev, [&](const TreeNode& n) { return n.is(type) && n.caption() == name; });
}

class ModbusTagFixture : public ::testing::Test {
protected:
    TreeNode* device(const QString& name)
    {
        TreeNode* node = addDevice(host.config, host.config.fCommChannels->firstChild());
        node->dataAs<TBasicDevice>()->Name = name;
        node->setCaption(name);
        return node;
    }
    static TreeNode* valuesFolder(const TreeNode* device) { return device->firstChild(); }
    static TreeNode* commandsFolder(const TreeNode* device) { return device->lastChild(); }

    TreeNode* value(const TreeNode* at, const QString& name)
    {
        return mainTreeAddValue(host.config, at, nullptr, name);
    }
    TreeNode* command(const TreeNode* device, const QString& name)
    {
        return mainTreeAddCmd(host.config, commandsFolder(device), nullptr, name);
    }

    // The configuration as an XML document without its time of saving: equal bytes mean an
    // equal configuration.
    QByteArray savedBytes(Configuration& config)
    {
        const QString path = dir.filePath(QStringLiteral("saved.xml"));
        saveToFile(config, path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        text.remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")));
        return text.toUtf8();
    }
    QByteArray savedBytes() { return savedBytes(host.config); }

    // Saves the configuration and opens the file again.
    std::unique_ptr<Configuration> reopened()
    {
        const QString path = dir.filePath(QStringLiteral("roundtrip.kcf"));
        saveToFile(host.config, path);
        return openFromFile(path);
    }

    QTemporaryDir dir;
    FakeEditorHost host;
};

}  // namespace telmara::test
