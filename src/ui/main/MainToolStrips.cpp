/*
 * Builds the main window's three tool bars, the tree context menu and the Modem menu from the
 * command table. Every trigger goes to the single run callback with the command's id. Buttons,
 * context-menu items and separators are kept in arrays indexed by slot(id), so later calls find
 * them by command. setCommandState enables a button and, unless it is a placeholder, shows or
 * hides it with its separator. setEnabled enables a button and, for commands outside the tree
 * strip, its menu item.
 */
#include "MainToolStrips.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "TreeImages.h"

namespace telmara {
namespace {

const char* stripTitle(Strip strip)
{
    switch (strip) {
    case Strip::FileAndModem:
        return "File and modem";
    case Strip::Tree:
        return "Configuration tree";
    case Strip::Help:
        return "Help";
    }
    // This is reached only for a value outside the enum, which gives an untitled tool bar.
    return "";
}

}  // namespace

MainToolStrips::MainToolStrips(QMainWindow& window, std::function<void(CommandId)> run)
    : QObject(&window)
{
    for (Strip strip : {Strip::FileAndModem, Strip::Tree, Strip::Help}) {
        auto* bar = window.addToolBar(QString::fromLatin1(stripTitle(strip)));
        // The object names follow the enum's values, strip0 to strip2, so each bar gets a distinct
        // name; for example, the tree strip becomes strip1.
        bar->setObjectName(QStringLiteral("strip%1").arg(static_cast<int>(strip)));
        bar->setMovable(false);
        bar->setIconSize(QSize(24, 24));
        toolBars_[static_cast<std::size_t>(strip)] = bar;
    }
    contextMenu_ = new QMenu(&window);

    for (const CommandSpec& command : mainCommands()) {
        QToolBar* bar = toolBar(command.strip);
        if (command.separatorBefore)
            separators_[slot(command.id)] = bar->addSeparator();
        const QString hint = QString::fromUtf8(command.hint);
        auto* act = new QAction(treeImage(command.image), hint, &window);
        act->setObjectName(QString::fromLatin1(command.name));
        act->setToolTip(hint);
        act->setEnabled(command.enabledAtStart);
        act->setVisible(!command.neverShown);
        // The id is captured by value, so each action reports its own command after the loop moves
        // on.
        connect(act, &QAction::triggered, this, [run, id = command.id] { run(id); });
        bar->addAction(act);
        actions_[slot(command.id)] = act;

        // Tree commands get a second, separate action in the context menu, so menu items can be
        // shown apart from the buttons.
        if (command.strip == Strip::Tree) {
            auto* item = contextMenu_->addAction(treeImage(command.image), hint);
            item->setObjectName(QStringLiteral("mi") + QString::fromLatin1(command.name));
            connect(item, &QAction::triggered, this, [run, id = command.id] { run(id); });
            menuItems_[slot(command.id)] = item;
        }
    }
    buildModemMenu(window, run);
}

void MainToolStrips::buildModemMenu(QMainWindow& window, const std::function<void(CommandId)>& run)
{
    // The firmware update has no button in the strips; the window's menu offers it beside the
    // other modem commands, enabled with them.
    QMenu* menu = window.menuBar()->addMenu(tr("&Modem"));
    menu->setObjectName(QStringLiteral("mnuModem"));
    // The strip's own actions are added here, so enabling a button enables its menu entry as well.
    menu->addAction(action(CommandId::ReadFromModem));
    menu->addAction(action(CommandId::WriteToModem));
    menu->addSeparator();
    const CommandSpec& firmware = commandSpec(CommandId::UpdateFw);
    auto* item = menu->addAction(treeImage(firmware.image), QString::fromUtf8(firmware.hint));
    item->setObjectName(QStringLiteral("mi") + QString::fromLatin1(firmware.name));
    item->setEnabled(firmware.enabledAtStart);
    connect(item, &QAction::triggered, this, [run] { run(CommandId::UpdateFw); });
    // The firmware item is kept in the UpdateFw slot so that setEnabled can reach it; the context
    // menu never fills this slot, because UpdateFw is on the file and modem strip.
    menuItems_[slot(CommandId::UpdateFw)] = item;
}

QAction* MainToolStrips::action(CommandId id) const
{
    return actions_[slot(id)];
}

QAction* MainToolStrips::menuItem(CommandId id) const
{
    return menuItems_[slot(id)];
}

QToolBar* MainToolStrips::toolBar(Strip strip) const
{
    return toolBars_[static_cast<std::size_t>(strip)];
}

void MainToolStrips::setCommandState(CommandId id, bool enabled)
{
    QAction* act = action(id);
    act->setEnabled(enabled);
    // Placeholders stay hidden in every state; only their enabled flag changes.
    if (commandSpec(id).neverShown)
        return;
    // A disabled tree command is hidden, together with the separator before it, rather than
    // greyed.
    act->setVisible(enabled);
    if (QAction* separator = separators_[slot(id)])
        separator->setVisible(enabled);
}

void MainToolStrips::setEnabled(CommandId id, bool enabled)
{
    action(id)->setEnabled(enabled);
    // Tree commands' menu items follow the context menu's own rules, so only the Modem menu's
    // firmware item follows its command here.
    if (QAction* item = menuItem(id); item && commandSpec(id).strip != Strip::Tree)
        item->setEnabled(enabled);
}

}  // namespace telmara
