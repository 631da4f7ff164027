#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include "ModalDriver.h"
#include "PersonInput.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/QtPrinters.h"
#include "model/SampleConfiguration.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "ui/editors/EditorPanel.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

TreeNode* channelOn(const Configuration& config, TPortId port)
{
    for (const auto& node : config.fCommChannels->children())
        if (node->dataAs<TCommChannelRec>()->PortId == ord(port)) return node.get();
    return nullptr;
}

// A person focuses `field` with a click, goes to its end and replaces its text by typing.
void retype(QWidget* field, int length, const QString& text)
{
    test::clickInto(field);
    test::pressKey(field, Qt::Key_End);
    test::typeKeys(field, QString(length, QLatin1Char('\b')) + text);
}

// Several TCP/IP channels are told apart in the tree by their address, which the caption
// follows while the user types it; serial channels keep their port's name alone.
TEST(ChannelCaptionInWindow, ATcpChannelsCaptionShowsTheAddressAsItIsTyped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.xml"));
    {
        Configuration sample;
        sample.NewConfiguration();
        buildSampleConfiguration(sample, SampleSize{1, 1, 1, 1});
        saveToFile(sample, path);
    }
    test::ModalDriver modals;
    TfrmMain window{ProgramDefaults{}};
    window.setProgramFolder(dir.path());
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(window.OpenFromFile(path, true));
    const Configuration& config = window.configuration();
    TreeNode* tcp = channelOn(config, TPortId::piTCP);
    TreeNode* serial = channelOn(config, TPortId::piRS485);
    ASSERT_NE(tcp, nullptr);
    ASSERT_NE(serial, nullptr);
    const auto shown = [&window](TreeNode* node) {
        return window.treeModel().indexFromNode(node).data().toString();
    };
    EXPECT_EQ(shown(tcp), "Communication channel TCP/IP (192.168.10.20:502)");
    EXPECT_EQ(shown(serial), "Communication channel RS232/RS485");

    window.selectNode(tcp);
    EditorPanel* panel = window.dock().currentPanel();
    ASSERT_NE(panel, nullptr);
    auto* host = panel->findChild<QLineEdit*>(QStringLiteral("edtTCPHost"));
    auto* port = panel->findChild<QSpinBox*>(QStringLiteral("edtTCPPort"));
    ASSERT_TRUE(host && port);
    retype(host, 13, QStringLiteral("plc.local"));
    EXPECT_EQ(host->text(), "plc.local");
    EXPECT_EQ(shown(tcp), "Communication channel TCP/IP (plc.local:502)");
    retype(port, 3, QStringLiteral("1502"));
    EXPECT_EQ(shown(tcp), "Communication channel TCP/IP (plc.local:1502)");
    EXPECT_EQ(tcp->caption(), shown(tcp));
    EXPECT_EQ(window.selectedNode(), tcp);

    // The caption is part of the configuration, not of the panel: it stays after leaving.
    window.selectNode(serial);
    EXPECT_EQ(shown(tcp), "Communication channel TCP/IP (plc.local:1502)");
    EXPECT_EQ(shown(serial), "Communication channel RS232/RS485");
    EXPECT_TRUE(window.isModified());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
}

}  // namespace
}  // namespace telmara
