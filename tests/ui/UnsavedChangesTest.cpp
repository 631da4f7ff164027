// The main window's unsaved changes: the modified mark in the caption, the "save changes?"
// question before a configuration is replaced or the window closes, and pending name edits
// committed before a save.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <functional>

#include "ModalDriver.h"
#include "UnsavedChangesSupport.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/SampleConfiguration.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

using test::chooseFile;
using test::PendingNamePanel;

int devices(const Configuration& config)
{
    return config.fCommChannels->firstChild()->childCount();
}

// A saved XML document without the time it was saved at.
QString savedDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll())
        .remove(QRegularExpression(QStringLiteral(R"(DateTime="[^"]*")")));
}

// Each test gets a temporary directory as the window's program folder and a shown main window.
// `modals` answers the dialogs a test queues, in the order they open. The destructor checks that
// every queued answer was used and that no dialog opened without one, listing the texts of those
// dialogs one per line.
class UnsavedChanges : public ::testing::Test {
protected:
    // The program folder is set before show(), so the window starts with the temporary directory
    // in place.
    UnsavedChanges()
    {
        window.setProgramFolder(dir.path());
        window.show();
    }
    // Runs after the test body, so a queued answer that no dialog consumed fails the test that
    // queued it.
    ~UnsavedChanges() override
    {
        EXPECT_TRUE(modals.allHandled());
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
    }

    Configuration& config() { return window.configuration(); }
    // Returns the first communication channel; new devices from addDevice() and fileWithDevices()
    // go under it.
    TreeNode* firstChannel() { return config().fCommChannels->firstChild(); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Selects through the view, as a click does.
    void select(TreeNode* node)
    {
        window.selectNode(node);
        QApplication::processEvents();
    }

    // The mark as the user sees it, checked against the window's own flag.
    bool marked()
    {
        // The caption is either the plain caption or the same text with a leading "*". Any other
        // title fails, and so does a star that disagrees with isModified(), so each call checks
        // the caption and the flag together.
        const bool shown = window.windowTitle() == QStringLiteral("*") + mainWindowCaption();
        EXPECT_TRUE(shown || window.windowTitle() == mainWindowCaption())
            << window.windowTitle().toStdString();
        EXPECT_EQ(shown, window.isModified());
        return shown;
    }

    TreeNode* addDevice()
    {
        // Selecting the first channel first makes DevAdd add to that channel whatever was selected
        // before. The returned node is whatever DevAdd left selected.
        select(firstChannel());
        window.runCommand(CommandId::DevAdd);
        return window.selectedNode();
    }

    // A value under the selected device, named `name`.
    TreeNode* addValue(const QString& name)
    {
        // Needs a device or values group selected, since ValAdd adds under the selection. The
        // record's Name and the tree caption are both set so that the record and the tree agree.
        window.runCommand(CommandId::ValAdd);
        TreeNode* value = window.selectedNode();
        value->dataAs<TValueRec>()->Name = name;
        value->setCaption(name);
        return value;
    }

    // A file holding a configuration with `count` devices.
    QString fileWithDevices(const char* name, int count)
    {
        // The configuration is built apart from the window's, so writing the file leaves the
        // window unmarked. Devices are named "Imported 1" to "Imported N".
        Configuration source;
        for (int i = 0; i < count; ++i) {
            TreeNode* device = telmara::addDevice(source, source.fCommChannels->firstChild());
            // This `name` is the device name and hides the file-name parameter only inside the
            // loop; path(name) below uses the parameter again.
            const QString name = QStringLiteral("Imported %1").arg(i + 1);
            device->dataAs<TBasicDevice>()->Name = name;
            device->setCaption(name);
        }
        saveToFile(source, path(name));
        return path(name);
    }

    QTemporaryDir dir;
    TfrmMain window{ProgramDefaults{}};
    test::ModalDriver modals;
};

// The setup makes Pump with a value Level and a values group under it, then a second device with
// its own Level. The cases below run in order on this one configuration, so each case sees what
// the earlier ones left.
TEST_F(UnsavedChanges, EditsAndTreeCommandsMarkTheCaptionAndSaveOrOpenClearIt)
{
    EXPECT_FALSE(marked());
    EXPECT_EQ(window.windowTitle(), mainWindowCaption());
    TreeNode* pump = addDevice();
    TreeNode* level = addValue(QStringLiteral("Level"));
    select(pump);
    window.runCommand(CommandId::ValGrAdd);
    TreeNode* group = window.selectedNode();
    addDevice();
    TreeNode* otherLevel = addValue(QStringLiteral("Level"));
    const QString imported = fileWithDevices("import.xml", 1);
    ConfigTreeModel& model = window.treeModel();
    // Drives drag and drop through the model alone: the source's MIME data is dropped as a move
    // with row -1, which drops onto the target item itself. The source is selected first, as it
    // would be when a drag starts.
    auto dropOn = [&](TreeNode* source, TreeNode* target) {
        select(source);
        std::unique_ptr<QMimeData> mime(model.mimeData({model.indexFromNode(source)}));
        model.dropMimeData(mime.get(), Qt::MoveAction, -1, 0, model.indexFromNode(target));
    };

    // Each case starts right after a successful save, so the mark is clear, then applies its
    // change; `marks` is whether the caption must show the star afterwards.
    const struct {
        const char* name;
        std::function<void()> change;
        bool marks;
    } cases[] = {
        {"add device", [&] { addDevice(); }, true},
        {"add variable",
         [&] {
             select(config().fVariables);
             window.runCommand(CommandId::VarAdd);
         },
         true},
        {"clone",
         [&] {
             select(pump);
             window.runCommand(CommandId::Clone);
         },
         true},
        {"drop into a values group", [&] { dropOn(level, group); }, true},
        {"drop refused: the name exists there",
         [&] {
             // The refusal message is queued before the drop that shows it. The refused drop must
             // leave the mark clear.
             modals.answerMessageBox(QMessageBox::Ok);
             dropOn(otherLevel, pump->firstChild());
         },
         false},
        {"import devices",
         [&] {
             select(firstChannel());
             EXPECT_TRUE(window.importDevices(imported));
         },
         true},
        {"values-group name typed in its panel",
         [&] {
             select(group);
             auto* name =
                 window.dock().currentPanel()->findChild<QLineEdit*>(QStringLiteral("edtName"));
             ASSERT_NE(name, nullptr);
             name->setText(QStringLiteral("Tanks"));
         },
         true},
        {"delete",
         [&] {
             // Deletes the last device on the first channel, keeping pump and group for the cases
             // after it; Yes confirms the deletion.
             select(window.configuration().fCommChannels->firstChild()->lastChild());
             modals.answerMessageBox(QMessageBox::Yes);
             window.runCommand(CommandId::Del);
         },
         true},
        {"delete answered No",
         [&] {
             select(pump);
             // Answering No keeps the device, so nothing changes and the mark stays clear.
             modals.answerMessageBox(QMessageBox::No);
             window.runCommand(CommandId::Del);
         },
         false},
        {"select another node", [&] { select(config().fSystemSettings); }, false},
    };
    // Every case saves to its own file: the first saves "saved1.xml", the second "saved2.xml", and
    // so on.
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path("saved") + QString::number(++saved) + QStringLiteral(".xml");
        ASSERT_TRUE(window.SaveToFile(file));
        EXPECT_FALSE(marked());
        c.change();
        EXPECT_EQ(marked(), c.marks);
    }
    // The name typed in the group's panel reached the tree caption.
    EXPECT_EQ(group->caption(), QStringLiteral("Tanks"));
    // Sets the mark again so the failure checks below start from a marked window.
    addDevice();
    ASSERT_TRUE(marked());

    // A failed save or open keeps the mark; an open that loads clears it.
    modals.answerMessageBox(QMessageBox::Ok);
    // Saving to a directory path fails; the queued Ok answers its error message, and the mark must
    // stay.
    EXPECT_FALSE(window.SaveToFile(dir.path()));
    EXPECT_TRUE(marked());
    // A file whose contents are plain text, so opening it fails after the Ok answers the error.
    QFile bad(path("bad.kcf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an archive");
    bad.close();
    modals.answerMessageBox(QMessageBox::Ok);
    EXPECT_FALSE(window.OpenFromFile(path("bad.kcf"), true));
    EXPECT_TRUE(marked());
    // No answer is queued here, so this open of a valid file must not ask the save question; it
    // loads the file and clears the mark.
    ASSERT_TRUE(window.OpenFromFile(imported, true));
    EXPECT_FALSE(marked());
}

TEST_F(UnsavedChanges, SelectingEveryNodeNeitherMarksNorChangesTheConfiguration)
{
    // The sample is written and opened through the window so the walk runs on a configuration
    // loaded from a file, then saved once as the baseline.
    Configuration sample;
    buildSampleConfiguration(sample, SampleSize{2, 3, 2, 3});
    saveToFile(sample, path("sample.xml"));
    ASSERT_TRUE(window.OpenFromFile(path("sample.xml"), true));
    ASSERT_TRUE(window.SaveToFile(path("before.xml")));

    // Visits every node in tree order. Each selection must reach the view and must not set the
    // mark.
    for (TreeNode* node = config().root().firstChild(); node; node = node->nextInTreeOrder()) {
        SCOPED_TRACE(node->caption().toStdString());
        select(node);
        ASSERT_EQ(window.selectedNode(), node);
        EXPECT_FALSE(marked());
    }
    // Moving the selection off the last node before the second save lets that node's panel act on
    // being left, so the comparison also covers a panel that writes on leaving.
    select(config().root().firstChild());
    EXPECT_FALSE(marked());
    ASSERT_TRUE(window.SaveToFile(path("after.xml")));
    const QString before = savedDocument(path("before.xml"));
    // An unreadable file gives an empty string, so this size check keeps two failed reads from
    // passing as equal documents.
    EXPECT_GT(before.size(), 1000);
    EXPECT_EQ(savedDocument(path("after.xml")), before);
}

// The three ways the configuration can be dropped or replaced; each must ask the save question
// when the configuration is marked.
enum class Replacing { Close, Open, New };

struct QuestionCase {
    Replacing operation;
    QMessageBox::StandardButton answer;
};

class SaveChangesQuestion : public UnsavedChanges,
                            public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(SaveChangesQuestion, SaveSavesThenGoesOnDiscardGoesOnCancelKeepsEverything)
{
    // Answers are queued in the order the dialogs open: the question, then for Save the save-file
    // dialog, then for a confirmed Open the open-file dialog.
    const auto [operation, answer] = GetParam();
    const QString other = fileWithDevices("other.xml", 2);
    addDevice();
    ASSERT_TRUE(marked());
    // Kept to compare by address: after Cancel the window must still hold this same Configuration
    // object.
    Configuration* before = &config();
    const QString saved = path("saved.kcf");

    modals.answerMessageBox(answer);
    if (answer == QMessageBox::Save) modals.onNextModal(chooseFile(saved));
    if (answer != QMessageBox::Cancel && operation == Replacing::Open)
        modals.onNextModal(chooseFile(other));
    switch (operation) {
        case Replacing::Close:
            window.close();
            break;
        case Replacing::Open:
            window.runCommand(CommandId::Open);
            break;
        case Replacing::New:
            window.newConfiguration();
            break;
    }
    // Exactly one message box was shown, and it was the save question.
    ASSERT_EQ(modals.texts(), QStringList{QStringLiteral("The configuration has been modified.\n"
                                                         "Do you want to save your changes?")});
    EXPECT_EQ(modals.titles(), QStringList{QApplication::applicationDisplayName()});

    // A file exists only when the answer was Save; it holds the single device added above.
    EXPECT_EQ(QFile::exists(saved), answer == QMessageBox::Save);
    if (answer == QMessageBox::Save) {
        EXPECT_EQ(devices(*openFromFile(saved)), 1);
    }
    // Cancel must leave everything as it was: same object, one device, the mark still set, the
    // window still open.
    if (answer == QMessageBox::Cancel) {
        EXPECT_EQ(&config(), before);
        EXPECT_EQ(devices(config()), 1);
        EXPECT_TRUE(marked());
        EXPECT_TRUE(window.isVisible());
        return;
    }
    switch (operation) {
        case Replacing::Close:
            EXPECT_FALSE(window.isVisible());
            break;
        case Replacing::Open:
            // A new Configuration object replaced the old one; the file opened is `other`, which
            // has two devices, and it is unmarked.
            EXPECT_NE(&config(), before);
            EXPECT_EQ(devices(config()), 2);
            EXPECT_EQ(window.currentFile(), other);
            EXPECT_FALSE(marked());
            break;
        case Replacing::New:
            EXPECT_NE(&config(), before);
            // New gives an empty first channel, no current file, an empty first status field and
            // no mark.
            EXPECT_EQ(devices(config()), 0);
            EXPECT_TRUE(window.currentFile().isEmpty());
            EXPECT_TRUE(window.statusText(0).isEmpty());
            EXPECT_FALSE(marked());
            break;
    }
}

// Builds names such as "OpenDiscard". The operation is looked up by its enumerator's position, so
// the array must follow the order of Replacing; any answer that is neither Save nor Discard is
// named "Cancel".
std::string questionCaseName(const ::testing::TestParamInfo<QuestionCase>& info)
{
    const char* operations[] = {"Close", "Open", "New"};
    const char* answer = info.param.answer == QMessageBox::Save      ? "Save"
                         : info.param.answer == QMessageBox::Discard ? "Discard"
                                                                     : "Cancel";
    return std::string(operations[static_cast<int>(info.param.operation)]) + answer;
}

// Every operation is paired with every answer: three times three gives nine cases.
INSTANTIATE_TEST_SUITE_P(EachOperationAndAnswer, SaveChangesQuestion,
                         ::testing::Values(QuestionCase{Replacing::Close, QMessageBox::Save},
                                           QuestionCase{Replacing::Close, QMessageBox::Discard},
                                           QuestionCase{Replacing::Close, QMessageBox::Cancel},
                                           QuestionCase{Replacing::Open, QMessageBox::Save},
                                           QuestionCase{Replacing::Open, QMessageBox::Discard},
                                           QuestionCase{Replacing::Open, QMessageBox::Cancel},
                                           QuestionCase{Replacing::New, QMessageBox::Save},
                                           QuestionCase{Replacing::New, QMessageBox::Discard},
                                           QuestionCase{Replacing::New, QMessageBox::Cancel}),
                         questionCaseName);

// An unmarked window asks nothing before New. Once marked, answering Save and then rejecting the
// file dialog must stop the close, keeping the window, the mark and the added device.
TEST_F(UnsavedChanges, NothingUnsavedAsksNothingAndACancelledSaveDialogKeepsTheWindow)
{
    // Unchanged: close and new go on without a question.
    window.newConfiguration();
    EXPECT_TRUE(modals.texts().isEmpty());

    addDevice();
    modals.answerMessageBox(QMessageBox::Save);
    // Rejects whatever modal opens next, which here is the save-file dialog; the cast expects that
    // widget to be a QDialog.
    modals.onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(marked());
    EXPECT_EQ(devices(config()), 1);
}

// A variable node with no record makes the save write a partial file and report it. The close must
// then stop, since not everything reached the file.
TEST_F(UnsavedChanges, ASaveThatLeavesItemsOutKeepsTheMarkAndTheWindow)
{
    // A variable without its record cannot be written: the file gets everything else.
    {
        // `change` is held to the end of the block, so the model sees the append inside its
        // structure change; the block must close before configurationChanged().
        auto change = window.treeModel().beginStructureChange();
        config().fVariables->appendChild(std::make_unique<TreeNode>(
            TNodeType::ntVariable, QStringLiteral("Lost"), image::Variable));
    }
    window.configurationChanged(config().fVariables);
    modals.answerMessageBox(QMessageBox::Save);
    modals.onNextModal(chooseFile(path("partial.xml")));
    // Answers the error message shown after the partial save; texts() then holds the question
    // first and that message second.
    modals.answerMessageBox(QMessageBox::Ok);
    EXPECT_FALSE(window.close());
    ASSERT_EQ(modals.texts().size(), 2);
    EXPECT_EQ(modals.texts()[1], QStringLiteral("variable without record"));
    EXPECT_TRUE(QFile::exists(path("partial.xml")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(marked());
}

// Command-line switches open, save and close a marked window without the save question, and the
// opened file replaces the marked configuration. A bare path argument also opens without asking.
TEST_F(UnsavedChanges, StartUpSwitchesNeverAsk)
{
    const QString in = fileWithDevices("in.xml", 2);
    addDevice();
    ASSERT_TRUE(marked());
    const CommandLineOutcome outcome = window.processCommandLine(
        {QStringLiteral("-openfile:") + in, QStringLiteral("-savefile:") + path("out.kcf"),
         QStringLiteral("-close")});
    EXPECT_TRUE(outcome.close);
    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(modals.texts().isEmpty());
    EXPECT_EQ(devices(config()), 2);
    EXPECT_FALSE(marked());

    addDevice();
    // Argument with no switch: the window opens `in`, dropping the device just added, and asks
    // nothing.
    EXPECT_FALSE(window.processCommandLine({in}).failed);
    EXPECT_TRUE(modals.texts().isEmpty());
    EXPECT_EQ(devices(config()), 2);
}

TEST_F(UnsavedChanges, APendingNameIsCommittedBeforeSaveAndClose)
{
    PendingNamePanel* panel = nullptr;
    // Device panels become PendingNamePanel so the test can count commits; every other kind gets
    // nullptr from this factory.
    window.setPanelFactory([&](PanelKind kind, QWidget* parent) -> EditorPanel* {
        if (kind != PanelKind::Device) return nullptr;
        panel = new PendingNamePanel(window, parent);
        return panel;
    });
    TreeNode* device = addDevice();
    // The save leaves the window unmarked. By this point adding the device has shown its panel.
    ASSERT_TRUE(window.SaveToFile(path("start.xml")));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->shownNode(), device);

    // Typed, not yet committed: the save button takes no focus from the field.
    panel->nameEdit->setText(QStringLiteral("Pump"));
    EXPECT_FALSE(marked());
    modals.onNextModal(chooseFile(path("saved.xml")));
    // The Save command must commit the pending name exactly once before writing, so both the tree
    // and the saved file hold "Pump".
    window.runCommand(CommandId::Save);
    EXPECT_EQ(panel->commits, 1);
    EXPECT_EQ(device->caption(), QStringLiteral("Pump"));
    // Goes from the channels folder to the first channel, then to its first device.
    EXPECT_EQ(openFromFile(path("saved.xml"))->fCommChannels->firstChild()->firstChild()->caption(),
              QStringLiteral("Pump"));
    EXPECT_FALSE(marked());  // committed before the save, so the save covers it

    // A name typed just before closing makes the change that the question is about.
    panel->nameEdit->setText(QStringLiteral("Tank"));
    // The pending "Tank" is committed before the question, so the question has a change to ask
    // about; Cancel then keeps the window marked.
    modals.answerMessageBox(QMessageBox::Cancel);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(modals.texts().size(), 1);
    EXPECT_EQ(device->caption(), QStringLiteral("Tank"));
    EXPECT_TRUE(marked());

    // A refused name stops the close before any question.
    panel->nameEdit->setText(QString());
    modals.answerMessageBox(QMessageBox::Ok);
    EXPECT_FALSE(window.close());
    ASSERT_EQ(modals.texts().size(), 2);
    EXPECT_EQ(modals.texts()[1], PendingNamePanel::refusal());
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace telmara
