// Saving a controller configuration from the main window while its pins are shown and one
// is selected: the tree view and the selection must still stand for live nodes afterwards.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include "ModalDriver.h"
#include "model/Configuration.h"
#include "model/GpioRecords.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"
#include "model/TreeNode.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

TPinConfig input(int socket, int number)
{
    TPinConfig pin;
    pin.selectedConfig = TGPIOConfigType::gpioInput;
    pin.canActAsInput = true;
    pin.modemSocketIx = static_cast<std::uint8_t>(socket);
    pin.modemPinIx = static_cast<std::uint8_t>(number);
    pin.NameAsInput = QStringLiteral("in%1_%2").arg(socket).arg(number);
    return pin;
}

// Every row the view can reach, with the caption it shows.
QStringList shownCaptions(const QAbstractItemModel& model, const QModelIndex& parent = {})
{
    QStringList captions;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        captions << index.data().toString();
        captions << shownCaptions(model, index);
    }
    return captions;
}

TEST(ControllerSave, TheShownAndSelectedPinsStayLiveAfterSaving)
{
    QTemporaryDir dir;
    test::ModalDriver modals;
    TfrmMain window{ProgramDefaults{}};
    window.setProgramFolder(dir.path());
    window.show();

    // Pins in the order the user configured them, not in hardware order.
    Configuration& config = window.configuration();
    {
        auto change = window.treeModel().beginStructureChange();
        config.systemSettings()->ModemModel = TModemModel::TGH_R_ZEL;
        auto gpio = buildGpioSettings(TModemModel::TGH_R_ZEL);
        gpio->gpio = {input(11, 2), input(0, 5), input(10, 1), input(0, 1)};
        config.replaceGpioSettings(std::move(gpio));
    }
    window.treeView().expandAll();
    TreeNode* selected = config.fGPIOInputs->lastChild()->lastChild();
    ASSERT_TRUE(selected && selected->is(TNodeType::ntInput));
    const QString selectedName = selected->pin()->NameAsInput;
    window.selectNode(selected);
    QApplication::processEvents();
    const QStringList shownBefore = shownCaptions(window.treeModel());

    for (const char* name : {"controller.kcf", "controller.xml"}) {
        EXPECT_TRUE(window.SaveToFile(QDir(dir.path()).filePath(QString::fromLatin1(name))));
        // Painting reaches every shown node and the selection's node.
        window.treeView().viewport()->repaint();
        QApplication::processEvents();
        EXPECT_EQ(window.selectedNode(), selected) << name;
        EXPECT_EQ(window.selectedNode()->pin()->NameAsInput, selectedName) << name;
        EXPECT_EQ(shownCaptions(window.treeModel()), shownBefore) << name;
    }
    QStringList order;
    for (const TPinConfig& pin : config.gpioSettings()->gpio) order << pin.NameAsInput;
    EXPECT_EQ(order, (QStringList{"in11_2", "in0_5", "in10_1", "in0_1"}));
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
}

}  // namespace
}  // namespace telmara
