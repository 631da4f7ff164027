// The main window as people read it: whole captions in the tree with their tool tips, the
// tree pane's width kept between runs, the filter's "Search in" button and the columns of
// the file dialogs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <memory>

#include "ModalDriver.h"
#include "model/Configuration.h"
#include "model/SampleConfiguration.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/MainToolStrips.h"
#include "ui/main/ProgramSettings.h"
#include "ui/main/TfrmMain.h"

namespace telmara {
namespace {

void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const QPointF global = widget->mapToGlobal(QPointF(pos));
    QMouseEvent event(type, QPointF(pos), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Spins the event loop until `done` holds; false when it did not within ten seconds.
template <typename Done>
bool waitFor(Done done)
{
    const QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class MainWindowLayout : public ::testing::Test {
protected:
    MainWindowLayout()
    {
        // What other tests left in the program settings does not decide the widths here.
        QSettings().remove(QLatin1String(ProgramSettings::kTreePaneWidth));
        sample = dir.filePath(QStringLiteral("sample.kcf"));
        Configuration config{ProgramDefaults{}};
        buildSampleConfiguration(config, SampleSize{3, 4, 1, 2});
        saveToFile(config, sample);
    }
    ~MainWindowLayout() override
    {
        QSettings().remove(QLatin1String(ProgramSettings::kTreePaneWidth));
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u'\n').toStdString();
    }

    std::unique_ptr<TfrmMain> openWindow()
    {
        auto window = std::make_unique<TfrmMain>(ProgramDefaults{});
        window->setProgramFolder(dir.path());
        window->show();
        EXPECT_TRUE(window->OpenFromFile(sample, true));
        QApplication::processEvents();
        return window;
    }

    static QSplitter& splitterOf(TfrmMain& window)
    {
        return *window.findChild<QSplitter*>(QStringLiteral("mainSplitter"));
    }

    // Drags the handle between the tree and the editor by `dx` pixels, as a mouse does.
    static void dragSplitter(TfrmMain& window, int dx)
    {
        QSplitterHandle* handle = splitterOf(window).handle(1);
        const QPoint from = handle->rect().center();
        sendMouse(handle, QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(handle, QEvent::MouseMove, from + QPoint(dx / 2, 0), Qt::LeftButton);
        sendMouse(handle, QEvent::MouseMove, from + QPoint(dx, 0), Qt::LeftButton);
        sendMouse(handle, QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    QString sample;
    test::ModalDriver modals;
};

TEST_F(MainWindowLayout, CaptionsAreShownWholeWithAScrollBarAndTheirToolTip)
{
    const std::unique_ptr<TfrmMain> window = openWindow();
    QTreeView& view = window->treeView();
    view.expandAll();
    // As narrow as the pane goes: the channels' captions are far wider.
    splitterOf(*window).setSizes({1, 2000});
    QApplication::processEvents();
    ASSERT_LT(view.viewport()->width(), 200);

    QModelIndex widest;
    int widestText = 0;
    for (QModelIndex i = view.model()->index(0, 0); i.isValid(); i = view.indexBelow(i)) {
        const QString caption = i.data().toString();
        const int text = view.fontMetrics().horizontalAdvance(caption);
        // The item's cell holds its image and its whole caption.
        EXPECT_GE(view.visualRect(i).width(), text + view.iconSize().width())
            << caption.toStdString();
        EXPECT_EQ(i.data(Qt::ToolTipRole).toString(), caption);
        if (text > widestText) {
            widestText = text;
            widest = i;
        }
    }
    ASSERT_TRUE(widest.isValid());
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());

    // Resting the mouse on the item shows its caption in full.
    view.scrollTo(widest);
    const QPoint at = view.visualRect(widest).topLeft() + QPoint(4, 4);
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), widest.data().toString());
    QToolTip::hideText();

    // In a pane wider than every caption, a row still takes clicks along its whole width.
    splitterOf(*window).setSizes({900, 400});
    QApplication::processEvents();
    ASSERT_GT(view.viewport()->width(), widestText + 100);
    view.scrollTo(widest);
    EXPECT_GE(view.header()->sectionSize(0), view.viewport()->width());
    EXPECT_EQ(
        view.indexAt(QPoint(view.viewport()->width() - 2, view.visualRect(widest).center().y())),
        widest);
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
}

TEST_F(MainWindowLayout, TheTreePaneKeepsTheWidthTheUserGaveIt)
{
    std::unique_ptr<TfrmMain> window = openWindow();
    const int start = splitterOf(*window).sizes().constFirst();
    EXPECT_EQ(start, ProgramSettings::kDefaultTreePaneWidth);
    dragSplitter(*window, 150);
    const int dragged = splitterOf(*window).sizes().constFirst();
    EXPECT_GT(dragged, start + 100);
    EXPECT_EQ(window->treeView().parentWidget()->width(), dragged);

    // The next window, as after a restart of the program, opens with that width.
    window.reset();
    window = openWindow();
    EXPECT_EQ(splitterOf(*window).sizes().constFirst(), dragged);
    EXPECT_EQ(window->treeView().parentWidget()->width(), dragged);
}

TEST_F(MainWindowLayout, SearchInShowsItsTextBesideTheArrowAndOpensItsMenuAtOnce)
{
    const std::unique_ptr<TfrmMain> window = openWindow();
    auto* button = window->findChild<QToolButton*>(QStringLiteral("treeFilterFields"));
    ASSERT_NE(button, nullptr);
    // Room for the text and an arrow of the size of an icon beside it.
    const int text = button->fontMetrics().horizontalAdvance(button->text());
    EXPECT_GE(button->width(), text + button->iconSize().width());
    EXPECT_GE(button->width(), button->sizeHint().width());

    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    bool shown = false;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&shown, menu] {
        shown = true;
        // Closed from the loop the menu runs: a press opens it modally.
        QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
    });
    sendMouse(button, QEvent::MouseButtonPress, button->rect().center(), Qt::LeftButton);
    EXPECT_TRUE(shown);
}

TEST_F(MainWindowLayout, TheSaveDialogShowsItsColumnsWhole)
{
    const std::unique_ptr<TfrmMain> window = openWindow();
    bool checked = false;
    modals.onNextModal([&checked](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        auto* table = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* files = dialog->findChild<QFileSystemModel*>();
        ASSERT_TRUE(table && files);
        // The folder is read in the background; the columns follow what it holds.
        EXPECT_TRUE(
            waitFor([&] { return table->isVisible() && files->rowCount(table->rootIndex()) > 0; }));
        QApplication::processEvents();
        const QHeaderView* header = table->header();
        int total = 0;
        for (int column = 0; column < 4; ++column) {
            EXPECT_FALSE(header->isSectionHidden(column)) << column;
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
            EXPECT_GE(header->sectionSize(column),
                      static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(column))
                << column;
            total += header->sectionSize(column);
        }
        // Nothing to scroll sideways to.
        EXPECT_LE(total, table->viewport()->width());
        checked = true;
        dialog->reject();
    });
    window->strips().action(CommandId::Save)->trigger();
    EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace telmara
