#pragma once
// Walks a sample configuration in the window: the check that selecting nodes one after
// another, each shown by its editor, stores nothing.

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "ModalDriver.h"
#include "model/Configuration.h"
#include "model/ProgramDefaults.h"
#include "model/SampleConfiguration.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "ui/editors/EditorPanel.h"
#include "ui/main/PanelDock.h"
#include "ui/main/TfrmMain.h"

namespace telmara::test {

struct SampleWalk {
    bool opened = false;
    bool saved = false;
    std::string before;  // the sample's document, without its save time
    std::string after;   // the document saved after the walk
    int shown = 0;       // counted nodes that their editor showed when selected
    QStringList unexpectedModals;
};

// Saves a sample of `size` as XML, opens it in the window, selects every node `select`
// picks (in tree order), counts those `counted` picks that the dock then shows, and saves.
inline SampleWalk walkSampleInWindow(const SampleSize& size,
                                     const std::function<bool(const TreeNode&)>& select,
                                     const std::function<bool(const TreeNode&)>& counted)
{
    SampleWalk walk;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.xml"));
    {
        Configuration sample;
        sample.NewConfiguration();
        buildSampleConfiguration(sample, size);
        saveToFile(sample, path);
    }
    const auto document = [&path] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::string();
        return QString::fromUtf8(file.readAll())
            .remove(QRegularExpression(QStringLiteral(" DateTime=\"[^\"]*\"")))
            .toStdString();
    };
    walk.before = document();

    ModalDriver modals;
    TfrmMain window{ProgramDefaults{}};
    window.setProgramFolder(dir.path());
    window.show();
    walk.opened = window.OpenFromFile(path, true);
    if (!walk.opened) return walk;
    for (TreeNode* n = window.configuration().root().firstChild(); n; n = n->nextInTreeOrder()) {
        if (!select(*n)) continue;
        window.selectNode(n);
        const EditorPanel* panel = window.dock().currentPanel();
        if (counted(*n) && panel && panel->shownNode() == n) ++walk.shown;
    }
    walk.saved = window.SaveToFile(path);
    walk.after = document();
    walk.unexpectedModals = modals.unexpected();
    return walk;
}

}  // namespace telmara::test
