// Saving over the file in use: a file opened at start-up by a name relative to the working
// folder stays that file, Ctrl+S rewrites it without asking, and the save button's dialog
// proposes it in its own folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "ModalDriver.h"
#include "UnsavedChangesSupport.h"
#include "model/Configuration.h"
#include "model/SettingsRecords.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "ui/main/MainToolStrips.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

// Makes `folder` the working folder for its lifetime.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString& folder) : previous_(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(folder));
    }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString previous_;
};

QString ownNumberIn(const QString& path)
{
    return openFromFile(path)->fGSMSettings->dataAs<TGSMSettings>()->SelfNumber;
}

class SaveInPlace : public ::testing::Test {
protected:
    SaveInPlace()
    {
        window.setProgramFolder(programFolder.path());
        window.show();
    }
    ~SaveInPlace() override
    {
        EXPECT_TRUE(modals.allHandled());
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
        // Nothing was written where the dialogs start.
        EXPECT_TRUE(QDir(programFolder.path()).isEmpty());
    }

    QString startFile(const char* name)
    {
        const QString path = startFolder.filePath(QString::fromUtf8(name));
        saveToFile(window.configuration(), path);
        return path;
    }

    // Brings the window to the front, as a click into it does after a dialog closed:
    // shortcuts reach only the active window.
    void activate()
    {
        window.activateWindow();
        const QDeadlineTimer deadline(10000);
        while (QApplication::activeWindow() != &window && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(QApplication::activeWindow(), &window);
    }

    // Clicks into the GSM settings' own number field and types `text` at its end.
    void typeOwnNumber(const QString& text)
    {
        activate();
        window.selectNode(window.configuration().fGSMSettings);
        QApplication::processEvents();
        QWidget* panel = window.dock().currentPanel();
        auto* field =
            panel ? panel->findChild<QLineEdit*>(QStringLiteral("edtSelfNumber")) : nullptr;
        ASSERT_NE(field, nullptr);
        const QPoint at = field->rect().center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, QPointF(at), field->mapToGlobal(QPointF(at)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(field, &click);
        }
        field->setFocus(Qt::MouseFocusReason);
        field->end(false);
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &key);
        }
    }

    // Ctrl+S pressed in the widget that has the focus.
    void pressCtrlS()
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier);
        QApplication::sendEvent(focus, &release);
        QApplication::processEvents();
    }

    QTemporaryDir startFolder;
    QTemporaryDir programFolder;
    TfrmMain window{ProgramDefaults{}};
    test::ModalDriver modals;
};

TEST_F(SaveInPlace, AFileOpenedByARelativeNameIsTheOneSaved)
{
    const QString file = startFile("site.kcf");
    {
        const WorkingFolder started(startFolder.path());
        ASSERT_FALSE(window.processCommandLine({QStringLiteral("-openfile:site.kcf")}).failed);
    }
    // The working folder is another one again: the name was resolved at start-up.
    EXPECT_EQ(QFileInfo(window.currentFile()).canonicalFilePath(),
              QFileInfo(file).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(window.currentFile()).isAbsolute());

    // The save button asks, starting at the file itself.
    modals.onNextModal([&file](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(),
                  QFileInfo(file).canonicalPath());
        ASSERT_EQ(dialog->selectedFiles().size(), 1);
        EXPECT_EQ(QFileInfo(dialog->selectedFiles().constFirst()).canonicalFilePath(),
                  QFileInfo(file).canonicalFilePath());
        dialog->reject();
    });
    window.strips().action(CommandId::Save)->trigger();
    ASSERT_TRUE(modals.allHandled());

    typeOwnNumber(QStringLiteral("+15550100"));
    EXPECT_TRUE(window.isModified());
    pressCtrlS();
    EXPECT_FALSE(window.isModified());
    EXPECT_EQ(ownNumberIn(file), QStringLiteral("+15550100"));
}

TEST_F(SaveInPlace, CtrlSAsksForANameOnlyWhileThereIsNoFile)
{
    const QString file = startFolder.filePath(QStringLiteral("new.xml"));
    typeOwnNumber(QStringLiteral("1"));
    modals.onNextModal(test::chooseFile(file));
    pressCtrlS();
    ASSERT_TRUE(modals.allHandled());
    EXPECT_EQ(ownNumberIn(file), QStringLiteral("1"));

    typeOwnNumber(QStringLiteral("2"));
    pressCtrlS();
    EXPECT_FALSE(window.isModified());
    EXPECT_EQ(ownNumberIn(file), QStringLiteral("12"));
}

}  // namespace
}  // namespace telmara
