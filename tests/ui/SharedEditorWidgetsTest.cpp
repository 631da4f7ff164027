/*
 * Tests the shared editor widgets: a spin box over the whole 64-bit range, a double spin box that
 * keeps its exact stored value, the recipient group combo, and the wheel filter and name
 * committer. Small helpers send key presses and wheel events directly to widgets. The tests hold a
 * common rule that showing or refilling a value reports nothing and only a finished user edit is
 * reported. The name committer fixture ties a line edit to a device node through a fake editor
 * host and a modal driver that answers its message boxes.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <limits>

#include "FakeEditorHost.h"
#include "ModalDriver.h"
#include "model/QtPrinters.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "ui/editors/shared/ExactDoubleSpinBox.h"
#include "ui/editors/shared/Int64SpinBox.h"
#include "ui/editors/shared/NameCommitter.h"
#include "ui/editors/shared/RecipientGroupCombo.h"
#include "ui/editors/shared/WheelFilter.h"

namespace telmara {
namespace {

// Extremes of qint64, used to check that the spin holds the full range.
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

void pressKey(QWidget& w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // Only a press is sent, which is enough for Return and arrow keys to act.
    QApplication::sendEvent(&w, &press);
}

// Types `text` into the spin's editor and presses Return, as a user finishing an edit.
void typeAndFinish(QAbstractSpinBox& spin, const QString& text)
{
    // The spin box's own line edit receives the text, as if it were typed there.
    spin.findChild<QLineEdit*>()->setText(text);
    pressKey(spin, Qt::Key_Return);
}

// True when a widget took the wheel; a wheel left unaccepted travels on to the scroll area
// (for real, spontaneous wheel events).
bool wheelOver(QWidget& w)
{
    const QPointF at(w.width() / 2.0, w.height() / 2.0);
    // Angle delta -120 is one notch of the wheel downwards.
    QWheelEvent wheel(at, w.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &wheel);
    // Events sent with sendEvent are not spontaneous, so they do not travel on to the scroll area;
    // acceptance is read instead.
    return wheel.isAccepted();
}

TEST(Int64SpinBox, HoldsTheWholeRangeAndReportsOnlyFinishedEdits)
{
    Int64SpinBox spin;
    std::vector<qint64> committed;
    QObject::connect(&spin, &Int64SpinBox::valueCommitted,
                     [&](qint64 v) { committed.push_back(v); });
    spin.setRange(kMin, kMax);
    // setValue shows a value without emitting valueCommitted.
    spin.setValue(kMax);
    EXPECT_EQ(spin.value(), kMax);
    EXPECT_TRUE(committed.empty()) << "showing a value is no edit";

    // The typed minimum commits kMin, the first reported value.
    typeAndFinish(spin, QString::number(kMin));
    EXPECT_EQ(spin.value(), kMin);
    // No commit, since the value does not change at the bottom of the range.
    spin.stepBy(-1);  // already at the bottom: nothing happens
    spin.setSingleStep(kMax);
    // With a step of kMax, kMin + 3 * kMax overflows and the spin stops at kMax, which counts as
    // an edit and commits.
    spin.stepBy(3);  // kMin + 3 * kMax leaves the 64-bit range: saturates
    EXPECT_EQ(spin.value(), kMax);
    pressKey(spin, Qt::Key_Return);  // leaving an unchanged value reports nothing
    // Exactly the two real changes: the typed minimum and the saturated step.
    EXPECT_EQ(committed, (std::vector<qint64>{kMin, kMax}));
}

TEST(Int64SpinBox, TypedTextOutsideTheRangeIsClampedAndNewRangeClampsSilently)
{
    Int64SpinBox spin;
    spin.setRange(1, 255);
    spin.setValue(7);
    std::vector<qint64> committed;
    QObject::connect(&spin, &Int64SpinBox::valueCommitted,
                     [&](qint64 v) { committed.push_back(v); });

    // Typed 300 is clamped to the maximum 255 and then committed.
    typeAndFinish(spin, QStringLiteral("300"));
    EXPECT_EQ(spin.value(), 255);
    spin.setRange(1, 100);
    // Narrowing the range clamps the value to 100 without a commit.
    EXPECT_EQ(spin.value(), 100);
    EXPECT_EQ(committed, (std::vector<qint64>{255}));
}

TEST(ExactDoubleSpinBox, KeepsTheStoredValueUntilTheUserEditsIt)
{
    ExactDoubleSpinBox spin;
    spin.setDecimals(2);
    spin.setRange(0, 100);
    int edits = 0;
    QObject::connect(&spin, &ExactDoubleSpinBox::valueEdited, [&] { ++edits; });

    spin.setValue(1.23456789);
    // Exact comparison: the value is kept in full although only two decimals are shown.
    EXPECT_EQ(spin.value(), 1.23456789);
    spin.setDecimals(0);
    // Neither fewer decimals nor a range that excludes 1.23456789 changes an unedited value.
    spin.setRange(5, 6);
    EXPECT_EQ(spin.value(), 1.23456789) << "range and decimals keep an unedited value";

    spin.setRange(0, 100);
    spin.setValue(12345.5);  // outside the range: shown as stored
    EXPECT_EQ(spin.value(), 12345.5);
    // Only the text is rounded for display: with 0 decimals 12345.5 shows as "12346".
    EXPECT_EQ(spin.text(), QStringLiteral("12346"));
    EXPECT_EQ(edits, 0);

    spin.setDecimals(2);
    spin.setValue(0.125);
    // Changing the editor's text counts as a user edit and replaces the stored value.
    spin.findChild<QLineEdit*>()->setText(QStringLiteral("2.50"));
    EXPECT_EQ(spin.value(), 2.5);
    EXPECT_TRUE(spin.isEdited());
    EXPECT_GE(edits, 1);
    spin.setValue(0.125);
    EXPECT_EQ(spin.value(), 0.125) << "a new value starts unedited";
}

// Fixture with two groups, 2 "Pumps" and 3 "Night", recording every id the combo reports as
// chosen.
class GroupCombo : public ::testing::Test {
protected:
    GroupCombo()
    {
        recipients.AppendAbonentGroup(2, QStringLiteral("Pumps"), {});
        recipients.AppendAbonentGroup(3, QStringLiteral("Night"), {});
        QObject::connect(&combo, &RecipientGroupCombo::groupChosen,
                         [this](int id) { chosen.push_back(id); });
    }

    Recipients recipients;
    RecipientGroupCombo combo;
    std::vector<int> chosen;
};

TEST_F(GroupCombo, RefillKeepsTheShownGroupAndUnknownIdsShowNone)
{
    combo.fill(recipients);
    // Four entries for two groups, so two entries exist that no group supplies.
    ASSERT_EQ(combo.count(), 4);
    EXPECT_TRUE(combo.showGroup(3));
    recipients.deleteGroup(2);
    // A refill after group 2 is deleted keeps showing group 3, found by its id.
    combo.fill(recipients);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Night"));
    // The argument of groupId is returned only when no entry is shown: here 3 is shown, so 3 comes
    // back.
    EXPECT_EQ(combo.groupId(0), 3);

    EXPECT_FALSE(combo.showGroup(7));
    // An unknown id leaves no entry shown, and groupId then returns its argument.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.groupId(0), 0);
    EXPECT_EQ(combo.groupId(-1), -1);
    combo.fill(recipients);
    EXPECT_EQ(combo.currentIndex(), -1) << "a refill does not pick the first group";

    recipients.deleteGroup(3);
    combo.showGroup(1);
    // Id 1 can still be shown after every group is deleted, so it is one of the entries no group
    // supplies.
    combo.fill(recipients);
    EXPECT_EQ(combo.groupId(-1), 1);
    EXPECT_TRUE(chosen.empty()) << "filling and showing are no choice";
}

TEST_F(GroupCombo, ReportsTheUsersChoice)
{
    combo.fill(recipients);
    combo.showGroup(1);
    // From id 1 the Down key moves to group 2, a user choice that is reported.
    pressKey(combo, Qt::Key_Down);
    EXPECT_EQ(chosen, std::vector<int>{2});
}

TEST(WheelFilter, PassingWheelScrollsThePanelInsteadOfChangingControls)
{
    QScrollArea area;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* spin = new QSpinBox(content);
    spin->setRange(0, 100);
    spin->setValue(50);
    auto* combo = new RecipientGroupCombo(content);
    Recipients recipients;
    combo->fill(recipients);
    combo->showGroup(0);
    auto* edit = new QLineEdit(content);
    layout->addWidget(edit);
    layout->addWidget(spin);
    layout->addWidget(combo);
    // Spacing makes the content taller than the area, so a passed-on wheel would scroll it.
    layout->addSpacing(2000);
    area.setWidget(content);
    area.resize(300, 200);
    area.show();
    installWheelFilter(content);
    QApplication::setActiveWindow(&area);
    // The focus starts in the line edit, so the spin and combo are unfocused.
    edit->setFocus();

    // Both unfocused controls leave the wheel unaccepted and keep their values.
    EXPECT_FALSE(wheelOver(*spin));
    EXPECT_FALSE(wheelOver(*combo));
    EXPECT_EQ(spin->value(), 50);
    EXPECT_EQ(combo->currentIndex(), 0);
    // StrongFocus, unlike WheelFocus, keeps the wheel from giving the spin the focus.
    EXPECT_EQ(spin->focusPolicy(), Qt::StrongFocus);

    spin->setFocus();
    ASSERT_TRUE(spin->hasFocus());
    wheelOver(*spin);
    EXPECT_NE(spin->value(), 50) << "a focused spin still follows the wheel";
}

class NameCommit : public ::testing::Test {
protected:
    NameCommit()
    {
        // Two devices, "Pump" and "Boiler", on the first channel; the field edits Pump.
        TreeNode* channel = host.config.fCommChannels->firstChild();
        pump = addDevice(host.config, channel);
        rename(pump, QStringLiteral("Pump"));
        rename(addDevice(host.config, channel), QStringLiteral("Boiler"));
        field.setText(QStringLiteral("Pump"));
        QObject::connect(&committer, &NameCommitter::committed,
                         [this](TreeNode* n) { committedNodes.push_back(n); });
    }

    static void rename(TreeNode* device, const QString& name)
    {
        // Both the record name and the tree caption are set, as a stored rename would leave them.
        device->dataAs<TBasicDevice>()->Name = name;
        device->setCaption(name);
    }
    QString& storedName() { return pump->dataAs<TBasicDevice>()->Name; }
    // As the user types: the field counts as edited.
    void type(const QString& text)
    {
        field.setText(text);
        // Only a modified field is committed; see the test where an unedited field is never
        // written back.
        field.setModified(true);
    }

    test::FakeEditorHost host;
    test::ModalDriver driver;
    TreeNode* pump = nullptr;
    QLineEdit field;
    // The target lambda yields the node and the name string to write, and the last lambda blocks
    // commits while the host is loading.
    NameCommitter committer{host, field, namerule::device,
                            [this] {
                                return NameCommitter::Target{pump, &storedName()};
                            },
                            [this] { return host.isLoading(); }};
    std::vector<TreeNode*> committedNodes;
};

TEST_F(NameCommit, CommitsOnceAndReportsTheChange)
{
    type(QStringLiteral(" Well "));
    driver.answerMessageBox(QMessageBox::Ok);
    // The refused commit answers its box and returns false, and nothing is stored.
    EXPECT_FALSE(committer.commit()) << "spaces around a device name are refused";
    type(QStringLiteral("Well"));
    // Leaving the field commits "Well" through the committer.
    Q_EMIT field.editingFinished();
    // The field was already committed, so a second commit finds nothing to do.
    EXPECT_FALSE(committer.commit()) << "the window's second commit is a no-op";

    EXPECT_EQ(storedName(), QStringLiteral("Well"));
    EXPECT_EQ(pump->caption(), QStringLiteral("Well"));
    EXPECT_EQ(host.changes, std::vector<TreeNode*>{pump});
    EXPECT_EQ(host.changedCaptions, std::vector<TreeNode*>{pump});
    EXPECT_EQ(committedNodes, std::vector<TreeNode*>{pump});
    // Exactly one message was shown, for the refused spaces.
    EXPECT_EQ(driver.texts(),
              QStringList{QStringLiteral("Identificator must not begin/end with spaces")});
    EXPECT_TRUE(driver.unexpected().isEmpty()) << driver.unexpected().join(u'\n').toStdString();
}

TEST_F(NameCommit, RefusalShowsTheMessageOnceAndPutsTheStoredNameBack)
{
    // An all-capital spelling of the other device's name is refused.
    type(QStringLiteral("BOILER"));
    bool reentered = true;
    driver.onNextModal([&](QWidget* box) {
        // The box took the focus: the field's own commit runs meanwhile and must not.
        reentered = committer.commit();
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    EXPECT_FALSE(committer.commit());

    EXPECT_FALSE(reentered);
    // After the refusal the field shows the stored name again.
    EXPECT_EQ(field.text(), QStringLiteral("Pump"));
    EXPECT_EQ(storedName(), QStringLiteral("Pump"));
    EXPECT_TRUE(host.changes.empty());
    EXPECT_TRUE(committedNodes.empty());
    EXPECT_TRUE(driver.allHandled());
}

TEST_F(NameCommit, AFieldTheUserDidNotEditIsNeverWrittenBack)
{
    // The stored name changes while the field still shows "Pump" and has not been edited.
    rename(pump, QStringLiteral("Well"));  // changed elsewhere while the field shows "Pump"
    EXPECT_FALSE(committer.commit());
    EXPECT_EQ(storedName(), QStringLiteral("Well"));
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(NameCommit, NothingIsCommittedWhileStoringIsBlocked)
{
    // While loading, commits are blocked even for a typed, modified field.
    host.loading = true;
    type(QStringLiteral("Well"));
    EXPECT_FALSE(committer.commit());
    EXPECT_EQ(storedName(), QStringLiteral("Pump"));
    EXPECT_TRUE(host.changes.empty());
}

}  // namespace
}  // namespace telmara
