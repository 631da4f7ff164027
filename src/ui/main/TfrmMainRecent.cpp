// The main window's recent files: the open button's drop-down menu.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "MainToolStrips.h"
#include "Messages.h"
#include "ProgramSettings.h"
#include "RecentFiles.h"
#include "TfrmMain.h"

namespace telmara {

// Must run after the toolbars exist, because it looks up the button of the open action on the file
// and modem strip. If that action has a button, the menu is attached in MenuButtonPopup mode: a
// click opens a file and the arrow drops the list.
void TfrmMain::setupRecentFiles()
{
    recentMenu_ = new QMenu(this);
    recentMenu_->setObjectName(QStringLiteral("mnuRecentFiles"));
    // Filled when shown: another window of the program may have changed the list meanwhile.
    connect(recentMenu_, &QMenu::aboutToShow, this, &TfrmMain::fillRecentFilesMenu);
    QAction* open = strips_->action(CommandId::Open);
    if (auto* button = qobject_cast<QToolButton*>(
            strips_->toolBar(Strip::FileAndModem)->widgetForAction(open))) {
        button->setMenu(recentMenu_);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void TfrmMain::fillRecentFilesMenu()
{
    recentMenu_->clear();
    // The stored list may hold more entries than kMaxRecentFiles, but only that many are shown.
    const QStringList files = ProgramSettings::recentFiles().mid(0, kMaxRecentFiles);
    if (files.isEmpty()) {
        recentMenu_->addAction(tr("No recent files"))->setEnabled(false);
        return;
    }
    int number = 0;
    for (const QString& file : files) {
        // Entries are numbered from 1 as mnemonics. A literal '&' in a path is doubled so it is
        // not taken as one: the second entry, a&b.cfg, reads "&2 a&&b.cfg".
        const QString text = QStringLiteral("&%1 %2").arg(++number).arg(
            QDir::toNativeSeparators(file).replace(QLatin1Char('&'), QStringLiteral("&&")));
        QAction* item = recentMenu_->addAction(text);
        item->setObjectName(QStringLiteral("miRecentFile"));
        // The stored path, not the display text, is what openRecentFile receives.
        item->setData(file);
        // A file on a removed stick or an unmounted share may come back: it stays listed,
        // greyed.
        if (!QFileInfo::exists(file)) {
            item->setEnabled(false);
            item->setToolTip(tr("The file does not exist."));
        }
        connect(item, &QAction::triggered, this, [this, file] { openRecentFile(file); });
    }
}

void TfrmMain::noteRecentFile(const QString& path)
{
    ProgramSettings::setRecentFiles(withRecentFile(ProgramSettings::recentFiles(), path));
}

void TfrmMain::openRecentFile(const QString& path)
{
    // No file is opened while a modem task holds the ports.
    if (modemTaskRunning()) return;
    // In the menu a missing file stays listed and greyed, but a click that finds it gone drops it
    // from the list. The check runs before the save question, so nothing is asked about a file
    // that cannot open.
    if (!QFileInfo::exists(path)) {
        ProgramSettings::setRecentFiles(withoutRecentFile(ProgramSettings::recentFiles(), path));
        showError(this, tr("The file \"%1\" no longer exists; it is removed from the recent "
                           "files.")
                            .arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!maybeSaveChanges()) return;
    // Only a successful open records the path again through noteRecentFile.
    if (OpenFromFile(path, false)) noteRecentFile(path);
}

}  // namespace telmara
