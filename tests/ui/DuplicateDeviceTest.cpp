// Duplicating a Modbus device from the tree's context menu.

#include <gtest/gtest.h>

#include <QSpinBox>

#include "TagToolsFixture.h"
#include "model/TagRecords.h"
#include "ui/main/DuplicateDeviceDialog.h"

namespace telmara {
namespace {

// The fixture's `modals` answers dialogs as they open, so answerCopies queues its handler for the
// next modal and must be called before the menu item is triggered.
class DuplicateDeviceTest : public test::TagToolsFixture {
protected:
    // Answers the copies dialog with `copies`, recording the spin's offered range.
    void answerCopies(int copies)
    {
        // The handler checks the dialog's type first; on any other modal it records a failure and
        // closes that window instead of answering it.
        modals.onNextModal([this, copies](QWidget* w) {
            auto* dialog = qobject_cast<DuplicateDeviceDialog*>(w);
            if (!dialog) {
                ADD_FAILURE() << "expected the copies dialog, got " << w->metaObject()->className();
                w->close();
                return;
            }
            // The range is read before setValue, so `offered` holds what the dialog proposed, not
            // the test's answer.
            offered = {dialog->copiesSpin()->minimum(), dialog->copiesSpin()->maximum(),
                       dialog->copiesSpin()->value()};
            dialog->copiesSpin()->setValue(copies);
            // A count of zero or less stands for the user cancelling.
            copies > 0 ? dialog->accept() : dialog->reject();
        });
    }

    // Empty until a copies dialog has been answered.
    std::vector<int> offered;  // minimum, maximum, start value
};

TEST_F(DuplicateDeviceTest, CopiesGetTheNextIdsNumberedNamesAndMarkTheChange)
{
    // The channel's first device gets Modbus id 1, which the assertion below pins down before the
    // copies are counted from it.
    TreeNode* pump = add(firstChannel(), CommandId::DevAdd, QStringLiteral("Pump"));
    add(pump, CommandId::ValAdd, QStringLiteral("Level"));
    ASSERT_EQ(pump->dataAs<TDeviceRec>()->ModBusID, 1);
    // Saving first makes isModified() false, so the checks below see only what duplication
    // changed.
    saveWindow();

    // A cancelled question changes nothing.
    answerCopies(0);
    menuItemOn(pump, "miDuplicateDevice")->trigger();
    // With one id taken, the spin offers 1 to 254 copies and starts at 1.
    EXPECT_EQ(offered, (std::vector<int>{1, 254, 1}));
    EXPECT_EQ(firstChannel()->childCount(), 1);
    EXPECT_FALSE(window.isModified());

    answerCopies(3);
    // layoutChanges comes from the fixture; it must grow during the duplication.
    const int changesBefore = layoutChanges;
    menuItemOn(pump, "miDuplicateDevice")->trigger();
    EXPECT_TRUE(modals.allHandled());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
    QStringList devices;
    for (const auto& d : firstChannel()->children())
        devices << QStringLiteral("%1=%2").arg(d->caption()).arg(d->dataAs<TDeviceRec>()->ModBusID);
    // Three copies after "Pump" with id 1 get the next free ids 2, 3 and 4, and names numbered 1
    // to 3 after the original's caption.
    EXPECT_EQ(devices.join(' ').toStdString(), "Pump=1 Pump 1=2 Pump 2=3 Pump 3=4");
    // After duplication the selection moves to the first copy, whose subtree carries the
    // original's Level value.
    TreeNode* first = window.selectedNode();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->caption(), QStringLiteral("Pump 1"));
    EXPECT_EQ(first->firstChild()->firstChild()->caption(), QStringLiteral("Level"));
    EXPECT_TRUE(window.isModified());
    EXPECT_GT(layoutChanges, changesBefore) << "the views were not told of the copies";
}

TEST_F(DuplicateDeviceTest, AFullChannelRefusesWithTheReasonAndChangesNothing)
{
    TreeNode* pump = add(firstChannel(), CommandId::DevAdd, QStringLiteral("Pump"));
    // 254 copies plus the original make 255 devices, leaving no free id.
    answerCopies(254);
    menuItemOn(pump, "miDuplicateDevice")->trigger();
    ASSERT_EQ(firstChannel()->childCount(), 255);
    saveWindow();
    // Byte snapshot of the saved configuration, compared after the refusal.
    const QByteArray before = configBytes();

    // Every id is taken: no question, only the refusal.
    modals.answerMessageBox(QMessageBox::Ok);
    // With no free id the copies dialog is not shown; only a message box appears, answered with
    // Ok.
    menuItemOn(pump, "miDuplicateDevice")->trigger();
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_EQ(modals.texts()[0],
              QStringLiteral("The channel has 0 free Modbus ids, not enough for 1 copies"));
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
    EXPECT_EQ(configBytes(), before);
    EXPECT_FALSE(window.isModified());
    // The refused command leaves the selection on the original device.
    EXPECT_EQ(window.selectedNode(), pump);
}

TEST_F(DuplicateDeviceTest, OfferedOnModbusDevicesOnly)
{
    TreeNode* pump = add(firstChannel(), CommandId::DevAdd, QStringLiteral("Pump"));
    TreeNode* group = add(pump, CommandId::ValGrAdd, QStringLiteral("Tanks"));
    // Each node paired with whether the duplicate item must be visible on its context menu.
    const std::pair<TreeNode*, bool> cases[] = {
        {pump, true},
        {firstChannel(), false},
        {group, false},
        {pump->lastChild(), false},  // the commands folder
    };
    for (const auto& [node, offeredHere] : cases) {
        SCOPED_TRACE(node->caption().toStdString());
        EXPECT_EQ(menuItemOn(node, "miDuplicateDevice")->isVisible(), offeredHere);
    }
}

}  // namespace
}  // namespace telmara
