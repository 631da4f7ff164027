/*
 * Drives the main window through its commands, selection, context menu, drag and drop,
 * command-line switches and help, and checks the tree, dock panel, actions and message boxes that
 * result. Each test gets a fresh fixture: a temporary folder used as the program folder, a shown
 * window, a modal driver that answers or records boxes, and a URL opener that records every URL
 * and returns a settable answer. A test queues box answers on the driver before the command that
 * raises them, then reads the recorded texts. Selection always goes through the window followed by
 * event processing, so command states and the dock are current before any check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>

#include "ModalDriver.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "ui/dialogs/TfrmSelectProduct.h"
#include "ui/editors/TfrmInfo.h"
#include "ui/editors/groups/TfrmValuesGroup.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/MainToolStrips.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

// One window per test; gtest builds a new fixture for each test, so trees, answers and recorded
// URLs never carry over.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        // The opener is read at call time, so a test can flip urlOpenerAnswer after construction
        // and the next Help or Info command sees the new answer.
        window.setUrlOpener([this](const QUrl& url) {
            openedUrls << url;
            return urlOpenerAnswer;
        });
        // Pointing the program folder at the temporary folder lets the manual test place a file
        // there and have Help find it.
        window.setProgramFolder(dir.path());
        window.show();
    }

    Configuration& config() { return window.configuration(); }
    // A new configuration starts with one channel under the channels folder, which the
    // command-state test relies on as "the only channel".
    TreeNode* firstChannel() { return config().fCommChannels->firstChild(); }

    // Selects through the view, as a click does.
    void select(TreeNode* node)
    {
        window.selectNode(node);
        // Lets queued selection handling run, so action visibility and the dock panel follow the
        // new node before the caller checks them.
        QApplication::processEvents();
    }

    // Checks visibility rather than enabled state, because the strips hide commands that do not
    // apply to the selection.
    bool shown(CommandId id) const { return window.strips().action(id)->isVisible(); }
    bool enabled(CommandId id) const { return window.strips().action(id)->isEnabled(); }

    // Each add command selects the node it creates, which is how the new device and then its value
    // are found; the value lands in the device's first child, its values folder. The record name
    // and the tree caption are separate, so both are set.
    TreeNode* addDeviceWithValue(const QString& device, const QString& value)
    {
        select(firstChannel());
        window.runCommand(CommandId::DevAdd);
        TreeNode* dev = window.selectedNode();
        dev->dataAs<TBasicDevice>()->Name = device;
        dev->setCaption(device);
        window.runCommand(CommandId::ValAdd);
        TreeNode* val = window.selectedNode();
        val->dataAs<TValueRec>()->Name = value;
        val->setCaption(value);
        return dev;
    }

    // Builds a path inside the temporary folder for files the tests write or expect.
    QString path(const char* name) const { return QDir(dir.path()).filePath(QString::fromUtf8(name)); }

    // Declared before the window so the folder exists when its path is passed in, and destroyed
    // after the window.
    QTemporaryDir dir;
    TfrmMain window{ProgramDefaults{}};
    test::ModalDriver modals;
    QList<QUrl> openedUrls;
    // False makes the opener report failure, which the manual test expects to turn into a message
    // box.
    bool urlOpenerAnswer = true;
};

// The build number the build should have used: the configured one, else the commit count of
// the checkout the sources are (counted here again, independently), else 0.
// The commit count of the checkout the sources are, or nothing outside a checkout.
std::optional<int> gitCommitCount()
{
    // Runs git against the source folder with no timeout; a failed start, crash or nonzero exit
    // yields an empty string.
    const auto git = [](const QStringList& args) {
        QProcess process;
        process.start(QStringLiteral("git"),
                      QStringList{QStringLiteral("-C"), QStringLiteral(TELMARA_SOURCE_DIR)} + args);
        const bool ok = process.waitForFinished(-1) &&
                        process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        return ok ? QString::fromUtf8(process.readAllStandardOutput()).trimmed() : QString();
    };
    // The top of the repository must be the source folder itself, so sources nested inside some
    // other repository do not count that repository's commits.
    const QString top = git({QStringLiteral("rev-parse"), QStringLiteral("--show-toplevel")});
    if (top.isEmpty() ||
        QFileInfo(top).canonicalFilePath() !=
            QFileInfo(QStringLiteral(TELMARA_SOURCE_DIR)).canonicalFilePath())
        return std::nullopt;
    bool ok = false;
    // An empty or non-numeric answer leaves ok false and gives no count.
    const int count = git({QStringLiteral("rev-list"), QStringLiteral("--count"),
                           QStringLiteral("HEAD")})
                          .toInt(&ok);
    return ok ? std::optional<int>(count) : std::nullopt;
}

TEST_F(MainWindowTest, CaptionCarriesTheProgramVersionAndBuildNumber)
{
    // The caption is this prefix followed by the build number; with a version of 3.1 and a caption
    // ending "version 3.1.57", mid() gives "57" and the build is 57.
    const QString prefix = QStringLiteral("Telmara (KA50/GH-R/PX1/PX2)  version " TELMARA_VERSION ".");
    const QString caption = window.windowTitle();
    ASSERT_TRUE(caption.startsWith(prefix)) << caption.toStdString();
    bool numeric = false;
    const int build = caption.mid(prefix.size()).toInt(&numeric);
    ASSERT_TRUE(numeric) << caption.toStdString();
    // The application display name must match the caption exactly.
    EXPECT_EQ(QApplication::applicationDisplayName(), caption);

    // A configured build number wins; only without one is the git count used, and outside a
    // checkout the build must be 0.
    const QString configured = QStringLiteral(TELMARA_CONFIGURED_BUILD_NUMBER);
    if (!configured.isEmpty()) {
        EXPECT_EQ(build, configured.toInt());
    } else if (const std::optional<int> commits = gitCommitCount()) {
        // Counted when the program was built; commits made since then only add to git's count.
        EXPECT_GT(build, 0);
        EXPECT_LE(build, *commits);
    } else {
        EXPECT_EQ(build, 0);
    }
}

TEST_F(MainWindowTest, CommandStatesFollowTheSelection)
{
    select(firstChannel());
    EXPECT_TRUE(shown(CommandId::DevAdd));
    EXPECT_FALSE(shown(CommandId::Del));  // the only channel
    EXPECT_TRUE(shown(CommandId::Import));

    // A second channel makes Del available on both channels, not just the new one.
    window.runCommand(CommandId::AddCommChannel);
    TreeNode* second = window.selectedNode();
    ASSERT_TRUE(second && second->is(TNodeType::ntCommChannel));
    EXPECT_TRUE(shown(CommandId::Del));
    select(firstChannel());
    EXPECT_TRUE(shown(CommandId::Del));

    // The protocol is set on the record directly, before the device is added, so the device is
    // created under a channel of that protocol.
    second->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolSNMPAgent;
    select(second);
    window.runCommand(CommandId::DevAdd);
    TreeNode* device = window.selectedNode();
    ASSERT_TRUE(device && device->is(TNodeType::ntDevice));
    // The device's last child is the folder where commands are added; once a command is added
    // there, value and value-group commands are hidden while command add stays shown.
    select(device->lastChild());
    window.runCommand(CommandId::CmdAdd);
    EXPECT_TRUE(window.selectedNode()->is(TNodeType::ntCommand));
    EXPECT_FALSE(shown(CommandId::ValAdd));
    EXPECT_FALSE(shown(CommandId::ValGrAdd));
    EXPECT_TRUE(shown(CommandId::CmdAdd));

    // Entries under the system tags folder cannot be deleted, cloned or given commands, but
    // variables can be added.
    select(config().fSystemTags->firstChild());
    EXPECT_FALSE(shown(CommandId::Del));
    EXPECT_FALSE(shown(CommandId::Clone));
    EXPECT_FALSE(shown(CommandId::CmdAdd));
    EXPECT_TRUE(shown(CommandId::VarAdd));
    // Any box raised without a queued answer is recorded as unexpected.
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join('\n').toStdString();
}

TEST_F(MainWindowTest, DockShowsThePanelOfTheNodeKind)
{
    TreeNode* device = addDeviceWithValue(QStringLiteral("Pump"), QStringLiteral("Level"));
    // The device's first child is its values folder, edited by the values group panel.
    select(device->firstChild());
    EXPECT_NE(qobject_cast<TfrmValuesGroup*>(window.dock().currentPanel()), nullptr);

    // The scheduler and the channels folder share one info panel; selecting another folder swaps
    // its text, not the panel.
    select(config().fScheduler);
    auto* info = qobject_cast<TfrmInfo*>(window.dock().currentPanel());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->infoText().startsWith(QStringLiteral("The device allows you to perform")));
    select(config().fCommChannels);
    EXPECT_EQ(window.dock().currentPanel(), info);
    EXPECT_TRUE(info->infoText().contains(QStringLiteral("several available interfaces")));

    // Inputs have no editor: the dock area is empty.
    select(config().fGPIOInputs);
    EXPECT_EQ(window.dock().currentPanel(), nullptr);
}

TEST_F(MainWindowTest, ContextMenuShowsOnlyItsItems)
{
    select(config().fCommChannels);
    // The request is emitted at the centre of the folder's row to act like a right click on it.
    const QRect rect = window.treeView().visualRect(window.treeModel().indexFromNode(
        config().fCommChannels));
    QMenu* menu = window.strips().contextMenu();
    Q_EMIT window.treeView().customContextMenuRequested(rect.center());
    EXPECT_TRUE(window.strips().menuItem(CommandId::AddCommChannel)->isVisible());
    EXPECT_FALSE(window.strips().menuItem(CommandId::DevAdd)->isVisible());
    EXPECT_FALSE(window.strips().menuItem(CommandId::ImportFromMib)->isVisible());
    // Checks the menu item's object name, which identifies it independently of its caption.
    EXPECT_EQ(window.strips().menuItem(CommandId::Del)->objectName(), QStringLiteral("mibtnDel"));
    // Hides the menu the request popped up.
    menu->hide();
}

TEST_F(MainWindowTest, DeleteIsRefusedWhileAnotherNodeRefersToTheTag)
{
    TreeNode* device = addDeviceWithValue(QStringLiteral("Pump"), QStringLiteral("Level"));
    TreeNode* level = device->firstChild()->firstChild();
    select(config().fVariables);
    window.runCommand(CommandId::VarAdd);
    TreeNode* variable = window.selectedNode();
    // The variable's set-variable action refers to the value through its bracketed device.value
    // expression, which is what blocks the delete.
    TSchedEventAction& action = variable->dataAs<TVariableRec>()->Actions.append();
    action.ActionType = TTaskType::tsSetVariable;
    action.ValueToSet = QStringLiteral("[Pump.Level] * 2");

    select(level);
    // Answers are used in order: Yes confirms the delete, Ok closes the refusal that lists the
    // referring nodes.
    modals.answerMessageBox(QMessageBox::Yes);
    modals.answerMessageBox(QMessageBox::Ok);
    window.runCommand(CommandId::Del);
    ASSERT_EQ(modals.texts().size(), 2);
    EXPECT_EQ(modals.texts()[0], QStringLiteral("Are you sure you want to delete the value \"Level\"?"));
    EXPECT_TRUE(modals.texts()[1].startsWith(
        QStringLiteral("The node \"Level\" can not be deleted because It is used in the following nodes:")));
    EXPECT_TRUE(modals.texts()[1].contains(QStringLiteral("Variables->Variable")));
    // The refused value is still in its folder.
    EXPECT_EQ(device->firstChild()->childCount(), 1);

    // Without the reference the value goes and its sibling position is selected.
    variable->dataAs<TVariableRec>()->Actions.clear();
    select(level);
    modals.answerMessageBox(QMessageBox::Yes);
    window.runCommand(CommandId::Del);
    EXPECT_EQ(device->firstChild()->childCount(), 0);
    // With the last value gone, selection falls back to its parent values folder.
    EXPECT_EQ(window.selectedNode(), device->firstChild());
}

TEST_F(MainWindowTest, CloneAndDragRearrangeTheTree)
{
    TreeNode* device = addDeviceWithValue(QStringLiteral("Pump"), QStringLiteral("Level"));
    select(device);
    window.runCommand(CommandId::Clone);
    TreeNode* copy = window.selectedNode();
    ASSERT_NE(copy, device);
    // The clone gets a default device caption rather than the source's name, while its children
    // keep theirs.
    EXPECT_EQ(copy->caption(), QStringLiteral("Device 1"));
    EXPECT_EQ(copy->firstChild()->firstChild()->caption(), QStringLiteral("Level"));

    // Drag the copy's value onto the first device's values folder.
    TreeNode* moved = copy->firstChild()->firstChild();
    select(moved);
    ConfigTreeModel& model = window.treeModel();
    const QModelIndex source = model.indexFromNode(moved);
    // The mime data is owned here; the model only reads it.
    std::unique_ptr<QMimeData> mime(model.mimeData({source}));
    const QModelIndex target = model.indexFromNode(device->firstChild());
    // A value of that name exists there: the move is refused with a message.
    modals.answerMessageBox(QMessageBox::Ok);
    // The drop is accepted as possible here; the clash with the existing "Level" is found only
    // when dropping, which shows the message and leaves the value in the copy.
    EXPECT_TRUE(model.canDropMimeData(mime.get(), Qt::MoveAction, -1, 0, target));
    model.dropMimeData(mime.get(), Qt::MoveAction, -1, 0, target);
    EXPECT_EQ(modals.texts().size(), 1);
    EXPECT_EQ(copy->firstChild()->childCount(), 1);

    // After the rename there is no clash, so the same kind of drop moves the value.
    moved->dataAs<TValueRec>()->Name = QStringLiteral("Flow");
    moved->setCaption(QStringLiteral("Flow"));
    select(moved);
    std::unique_ptr<QMimeData> again(model.mimeData({model.indexFromNode(moved)}));
    model.dropMimeData(again.get(), Qt::MoveAction, -1, 0, model.indexFromNode(device->firstChild()));
    EXPECT_EQ(copy->firstChild()->childCount(), 0);
    EXPECT_EQ(device->firstChild()->childCount(), 2);
    // The moved value now points at the first device's record, not the copy's.
    EXPECT_EQ(moved->dataAs<TValueRec>()->DeviceRef, device->data());
    EXPECT_EQ(window.selectedNode(), moved);

    // A command never lands in a values folder.
    EXPECT_FALSE(model.canDropMimeData(again.get(), Qt::MoveAction, -1, 0,
                                       model.indexFromNode(config().fScheduler)));
}

TEST_F(MainWindowTest, MessagesOfTreeChangesWaitUntilTheTreeIsWhole)
{
    // A box shown inside a change would paint an empty tree and let the port watch act on a
    // tree that is not whole: the model shows its rows and loading has ended when it appears.
    TreeNode* pump = addDeviceWithValue(QStringLiteral("Pump"), QStringLiteral("Level"));
    TreeNode* tank = addDeviceWithValue(QStringLiteral("Tank"), QStringLiteral("Level"));
    QFile bad(path("bad.kcf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an archive");
    bad.close();
    ConfigTreeModel& model = window.treeModel();

    // Each case triggers one message box: a refused drop and a failed import.
    const struct {
        const char* name;
        std::function<void()> trigger;
    } cases[] = {
        {"drop refused: the name exists there",
         [&] {
             TreeNode* level = tank->firstChild()->firstChild();
             select(level);
             std::unique_ptr<QMimeData> mime(model.mimeData({model.indexFromNode(level)}));
             model.dropMimeData(mime.get(), Qt::MoveAction, -1, 0,
                                model.indexFromNode(pump->firstChild()));
         }},
        {"import of a damaged file",
         [&] {
             select(firstChannel());
             EXPECT_FALSE(window.importDevices(path("bad.kcf")));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int rowsShown = -1;
        bool loading = true;
        QString text;
        // The handler runs when the box appears, records the row count and loading state at that
        // moment, then closes the box.
        modals.onNextModal([&](QWidget* w) {
            rowsShown = model.rowCount();
            loading = window.isLoading();
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box) text = box->text();
            qobject_cast<QDialog*>(w)->reject();
        });
        c.trigger();
        EXPECT_TRUE(modals.allHandled());
        EXPECT_FALSE(text.isEmpty());
        // Rows the model shows must equal the root's children, so the tree was whole when the box
        // appeared.
        EXPECT_EQ(rowsShown, config().root().childCount());
        EXPECT_FALSE(loading);
    }
    // Neither case changed the tree: the refused drop left each device with its one value.
    EXPECT_EQ(tank->firstChild()->childCount(), 1);
    EXPECT_EQ(pump->firstChild()->childCount(), 1);
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
}

TEST_F(MainWindowTest, SwitchesConvertAnXmlDocumentIntoAContainer)
{
    Configuration source;
    source.NewConfiguration();
    addDevice(source, source.fCommChannels->firstChild());
    // The upper-case extension is part of the check on how the switches handle the XML form.
    saveToFile(source, path("in.XML"));

    // The switches mix dash and slash prefixes, colon and equals separators, and different letter
    // cases; all must be accepted.
    const CommandLineOutcome outcome = window.processCommandLine(
        {QStringLiteral("-openfile:") + path("in.XML"), QStringLiteral("/SaveFile=") + path("out.kcf"),
         QStringLiteral("-close")});
    EXPECT_TRUE(outcome.close);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(window.configuration().fCommChannels->firstChild()->childCount(), 1);
    // The output name alone makes it a container even though the input was XML.
    EXPECT_EQ(fileFormOf(path("out.kcf")), FileForm::Container);
    auto reread = openFromFile(path("out.kcf"));
    EXPECT_EQ(reread->fCommChannels->firstChild()->childCount(), 1);
    // The status bar shows the saved file in native separators.
    EXPECT_EQ(window.statusText(0), QDir::toNativeSeparators(path("out.kcf")));

    // A lone argument naming no file does nothing.
    EXPECT_FALSE(window.processCommandLine({path("missing.kcf")}).close);
    EXPECT_TRUE(modals.unexpected().isEmpty());
}

TEST_F(MainWindowTest, AFileThatFailsToLoadKeepsTheConfiguration)
{
    TreeNode* device = addDeviceWithValue(QStringLiteral("Pump"), QStringLiteral("Level"));
    QFile bad(path("bad.kcf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an archive");
    bad.close();

    // One box reports the failed open; the old configuration stays, so the device is still in
    // place.
    modals.answerMessageBox(QMessageBox::Ok);
    EXPECT_FALSE(window.OpenFromFile(path("bad.kcf"), false));
    EXPECT_EQ(modals.texts().size(), 1);
    EXPECT_EQ(firstChannel()->firstChild(), device);

    // A failed open stops the switches from saving something else over the output. No one
    // can answer a box on a platform without a screen, nor once "close" ends the program:
    // the switches report on standard error and end by themselves.
    for (const QStringList& tail : {QStringList{}, QStringList{QStringLiteral("-close")}}) {
        const CommandLineOutcome outcome = window.processCommandLine(
            QStringList{QStringLiteral("-openfile=") + path("bad.kcf"),
                        QStringLiteral("-savefile=") + path("out.xml")} +
            tail);
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.close, !tail.isEmpty());
        EXPECT_FALSE(QFile::exists(path("out.xml")));
    }
    // Runs any deferred work; no further box may appear from the failed switch runs.
    QApplication::processEvents();
    EXPECT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
    EXPECT_EQ(firstChannel()->firstChild(), device);
}

TEST_F(MainWindowTest, ManualAsksForAModelWhenTheConfigurationHasNone)
{
    // With no model set, Help shows the product choice dialog; rejecting it must open nothing.
    modals.onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmSelectProduct*>(w);
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        // The dialog lists exactly these products, in this order.
        EXPECT_EQ(names, (QStringList{"PX1-ZEL", "GH-R-ZEL", "PX2-ZEL"}));
        dialog->reject();
    });
    window.runCommand(CommandId::Help);
    EXPECT_TRUE(modals.allHandled());
    EXPECT_TRUE(openedUrls.isEmpty());

    // Once a model is set, Help opens the manual named after it in the program folder, so an empty
    // file is enough.
    config().systemSettings()->ModemModel = TModemModel::TModem_PX2_ZEL;
    QFile manual(path("px2-zel.pdf"));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    window.runCommand(CommandId::Help);
    ASSERT_EQ(openedUrls.size(), 1);
    EXPECT_EQ(openedUrls[0].toLocalFile(), path("px2-zel.pdf"));

    urlOpenerAnswer = false;
    // When the opener reports failure, Help shows one box naming the reader the manual needs.
    modals.answerMessageBox(QMessageBox::Ok);
    window.runCommand(CommandId::Help);
    EXPECT_EQ(modals.texts().value(0),
              QStringLiteral("To open the .pdf file with the manual, Acrobat Reader must be installed."));
}

TEST_F(MainWindowTest, StatusAndDeviceStatusPage)
{
    // Info opens the local status page through the opener rather than a real browser.
    window.runCommand(CommandId::Info);
    ASSERT_EQ(openedUrls.size(), 1);
    EXPECT_EQ(openedUrls[0], QUrl(QStringLiteral("http://127.0.0.1:8181")));

    window.setModemStatusText(QStringLiteral("Connected to:PX1-ZEL"));
    modals.answerMessageBox(QMessageBox::Ok);
    auto* field = window.findChild<QWidget*>(QStringLiteral("statusModem"));
    ASSERT_NE(field, nullptr);
    // Invokes the field's clicked signal by name; the click copies the modem status text to the
    // clipboard and confirms it in a box with no title.
    QMetaObject::invokeMethod(field, "clicked");
    EXPECT_EQ(modals.texts().value(0), QStringLiteral("Copied to the buffer."));
    EXPECT_EQ(modals.titles().value(0), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Connected to:PX1-ZEL"));
}

}  // namespace
}  // namespace telmara
