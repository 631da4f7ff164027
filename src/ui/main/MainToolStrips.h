#pragma once
// The three tool strips of the main window and the tree's context menu built from them.
// A disabled command of the tree strip is also hidden, together with its separator. The
// window's Modem menu holds the modem commands, the firmware update among them.

#include <QObject>
#include <array>
#include <functional>

#include "MainCommands.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace telmara {

class MainToolStrips : public QObject {
    Q_OBJECT
public:
    // Adds the strips to `window`; every button and menu item runs `run` with its command.
    MainToolStrips(QMainWindow& window, std::function<void(CommandId)> run);

    QAction* action(CommandId id) const;
    // The menu item of a command: the context menu's for the tree strip, the window's Modem
    // menu's for the firmware update (which has no visible button); null for the others.
    QAction* menuItem(CommandId id) const;
    QToolBar* toolBar(Strip strip) const;
    QMenu* contextMenu() const { return contextMenu_; }

    // Enables the command; in the tree strip a disabled command is hidden with its separator.
    void setCommandState(CommandId id, bool enabled);
    // Enables without hiding (the modem buttons of the file strip).
    void setEnabled(CommandId id, bool enabled);

private:
    void buildModemMenu(QMainWindow& window, const std::function<void(CommandId)>& run);

    static constexpr std::size_t kCount = static_cast<std::size_t>(CommandId::Help) + 1;
    static std::size_t slot(CommandId id) { return static_cast<std::size_t>(id); }

    std::array<QAction*, kCount> actions_{};     // owned by the window
    std::array<QAction*, kCount> separators_{};  // owned by their tool bar
    std::array<QAction*, kCount> menuItems_{};   // owned by the menu
    std::array<QToolBar*, 3> toolBars_{};        // owned by the window
    QMenu* contextMenu_ = nullptr;               // owned by the window
};

}  // namespace telmara
