// The recent files: the list's order and bound, and the open button's drop-down in the window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "ModalDriver.h"
#include "model/Configuration.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "ui/main/MainToolStrips.h"
#include "ui/main/ProgramSettings.h"
#include "ui/main/RecentFiles.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

// The table expects each added file to come first with no duplicate. The last row adds b spelled
// through "x/..", and the expected {b, a} shows that the path is normalised before it is compared.
TEST(RecentFilesList, TheLatestComesFirstOnceAndTheListKeepsEight)
{
    const QString a = QStringLiteral("/data/a.kcf");
    const QString b = QStringLiteral("/data/b.kcf");
    struct Case {
        const char* name;
        QStringList files;
        QString added;
        QStringList expected;
    };
    const Case cases[] = {
        {"into an empty list", {}, a, {a}},
        {"before the others", {a}, b, {b, a}},
        {"a listed file moves up", {a, b}, b, {b, a}},
        {"the same file by another spelling", {a, b}, QStringLiteral("/data/x/../b.kcf"), {b, a}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withRecentFile(c.files, c.added), c.expected);
    }

    // Ten files, 0 to 9, are added in turn and each goes to the front. The list then reads 9, 8, …
    // 2: eight entries, with 0 and 1 dropped off the end once the bound is reached.
    QStringList files;
    for (int i = 0; i < 10; ++i)
        files = withRecentFile(files, QStringLiteral("/data/%1.kcf").arg(i));
    // ASSERT stops the test on a wrong size before first() and last() are read.
    ASSERT_EQ(files.size(), kMaxRecentFiles);
    EXPECT_EQ(files.first(), QStringLiteral("/data/9.kcf"));
    EXPECT_EQ(files.last(), QStringLiteral("/data/2.kcf"));

    // A relative name is kept as the absolute one it stood for when opened.
    EXPECT_EQ(withRecentFile({}, QStringLiteral("rel.kcf")),
              QStringList{QDir::current().absoluteFilePath(QStringLiteral("rel.kcf"))});
    EXPECT_EQ(withoutRecentFile({a, b}, a), QStringList{b});
}

// The stored recent list is cleared before and after each test, so files noted in one test never
// appear in another.
class RecentFilesWindow : public testing::Test {
protected:
    RecentFilesWindow()
    {
        ProgramSettings::setRecentFiles({});
        window.show();
    }
    ~RecentFilesWindow() override { ProgramSettings::setRecentFiles({}); }

    // Saves a default configuration in the temporary directory, so the returned path names a real
    // file that the window can open.
    QString file(const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        Configuration config{ProgramDefaults{}};
        saveToFile(config, path);
        return path;
    }
    // Refills the menu before reading it, because the tests note or delete files between reads and
    // the menu must show the current state.
    QList<QAction*> listed()
    {
        window.fillRecentFilesMenu();
        return window.recentFilesMenu()->actions();
    }

    // Members are built in declaration order and destroyed in reverse, so the directory and its
    // files outlive the window.
    QTemporaryDir dir;
    TfrmMain window{ProgramDefaults{}};
    test::ModalDriver modals;
};

TEST_F(RecentFilesWindow, TheOpenButtonListsTheFilesAndGreysThoseThatAreGone)
{
    QToolBar* strip = window.strips().toolBar(Strip::FileAndModem);
    auto* button =
        qobject_cast<QToolButton*>(strip->widgetForAction(window.strips().action(CommandId::Open)));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->menu(), window.recentFilesMenu());
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);

    // With nothing noted, the menu still holds one entry, disabled, rather than being empty.
    ASSERT_EQ(listed().size(), 1);  // a disabled "nothing yet" entry
    EXPECT_FALSE(listed().first()->isEnabled());

    const QString kept = file("kept.kcf");
    const QString gone = file("gone.kcf");
    // gone is noted last, so it leads the list. It is deleted only after being noted, so its
    // greying comes from the check made when the menu is filled.
    window.noteRecentFile(kept);
    window.noteRecentFile(gone);
    ASSERT_TRUE(QFile::remove(gone));
    const QList<QAction*> items = listed();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->data().toString(), gone);
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(items[1]->data().toString(), kept);
    EXPECT_TRUE(items[1]->isEnabled());
    // Each action's data holds the path as noted, while its text ends with that path in native
    // separators.
    EXPECT_TRUE(items[1]->text().endsWith(QDir::toNativeSeparators(kept)));
}

TEST_F(RecentFilesWindow, ChoosingAFileOpensItAfterTheUnsavedChangesQuestion)
{
    const QString first = file("first.kcf");
    const QString second = file("second.kcf");
    window.noteRecentFile(first);
    window.noteRecentFile(second);

    // Index 1 is first, because second was noted later and leads the list. Opening first moves it
    // back to the front.
    listed()[1]->trigger();
    EXPECT_EQ(window.currentFile(), first);
    EXPECT_EQ(ProgramSettings::recentFiles(), (QStringList{first, second}));

    // Unsaved changes are offered first; Cancel keeps them and the file in use.
    window.selectNode(window.configuration().fCommChannels->firstChild());
    window.runCommand(CommandId::DevAdd);
    ASSERT_TRUE(window.isModified());
    modals.answerMessageBox(QMessageBox::Cancel);
    window.openRecentFile(second);
    EXPECT_EQ(window.currentFile(), first);
    EXPECT_TRUE(window.isModified());
    modals.answerMessageBox(QMessageBox::Discard);
    window.openRecentFile(second);
    EXPECT_EQ(window.currentFile(), second);
    EXPECT_FALSE(window.isModified());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
}

TEST_F(RecentFilesWindow, AFileGoneSinceTheMenuWasShownIsTakenOffTheListWithAMessage)
{
    const QString kept = file("kept.kcf");
    const QString gone = file("gone.kcf");
    window.noteRecentFile(kept);
    window.noteRecentFile(gone);
    // The action is fetched while its file still exists, so it is enabled. Deleting the file
    // afterwards stands for a file that vanished after the menu was shown.
    QAction* item = listed().first();
    ASSERT_TRUE(item->isEnabled());
    ASSERT_TRUE(QFile::remove(gone));

    modals.answerMessageBox(QMessageBox::Ok);
    item->trigger();
    // Triggering shows exactly one message naming the path, drops the path from the stored list
    // and leaves no file open.
    ASSERT_EQ(modals.texts().size(), 1);
    EXPECT_TRUE(modals.texts().first().contains(QDir::toNativeSeparators(gone)));
    EXPECT_EQ(ProgramSettings::recentFiles(), QStringList{kept});
    EXPECT_TRUE(window.currentFile().isEmpty());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
}

}  // namespace
}  // namespace telmara
