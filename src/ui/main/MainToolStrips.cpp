#include "MainToolStrips.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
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
    return "";
}

}  // namespace

MainToolStrips::MainToolStrips(QMainWindow& window, std::function<void(CommandId)> run)
    : QObject(&window)
{
    for (Strip strip : {Strip::FileAndModem, Strip::Tree, Strip::Help}) {
        auto* bar = window.addToolBar(QString::fromLatin1(stripTitle(strip)));
        bar->setObjectName(QStringLiteral("strip%1").arg(static_cast<int>(strip)));
        bar->setMovable(false);
        bar->setIconSize(QSize(24, 24));
        toolBars_[static_cast<std::size_t>(strip)] = bar;
    }
    contextMenu_ = new QMenu(&window);

    for (const CommandSpec& spec : mainCommands()) {
        QToolBar* bar = toolBar(spec.strip);
        if (spec.separatorBefore)
            separators_[slot(spec.id)] = bar->addSeparator();
        const QString hint = QString::fromUtf8(spec.hint);
        auto* act = new QAction(treeImage(spec.image), hint, &window);
        act->setObjectName(QString::fromLatin1(spec.name));
        act->setToolTip(hint);
        act->setEnabled(spec.enabledAtStart);
        act->setVisible(!spec.neverShown);
        connect(act, &QAction::triggered, this, [run, id = spec.id] { run(id); });
        bar->addAction(act);
        actions_[slot(spec.id)] = act;

        if (spec.strip == Strip::Tree) {
            auto* item = contextMenu_->addAction(treeImage(spec.image), hint);
            item->setObjectName(QStringLiteral("mi") + QString::fromLatin1(spec.name));
            connect(item, &QAction::triggered, this, [run, id = spec.id] { run(id); });
            menuItems_[slot(spec.id)] = item;
        }
    }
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
    if (commandSpec(id).neverShown)
        return;
    act->setVisible(enabled);
    if (QAction* separator = separators_[slot(id)])
        separator->setVisible(enabled);
}

void MainToolStrips::setEnabled(CommandId id, bool enabled)
{
    action(id)->setEnabled(enabled);
}

}  // namespace telmara
