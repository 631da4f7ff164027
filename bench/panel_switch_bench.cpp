// Switching the selection between two values with four actions each, in a configuration of
// 20,000 values, against switching between two nodes that show the information panel: what
// an engineer feels when stepping through values with the arrow keys. The window is real and
// drawn offscreen. Prints both medians and their ratio with its target; exits with 1 when the
// target is missed.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchTiming.h"
#include "ValueNodes.h"
#include "model/Configuration.h"
#include "model/ProgramDefaults.h"
#include "model/SampleConfiguration.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "ui/main/TfrmMain.h"

using namespace telmara;
using namespace telmara::bench;

namespace {

constexpr double kTargetRatio = 3.0;
constexpr int kRounds = 60;

// Milliseconds per switch, alternating between `a` and `b` (each selection drawn).
std::vector<double> measureSwitches(TfrmMain& window, TreeNode* a, TreeNode* b)
{
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.selectNode(i % 2 ? b : a);
        QApplication::processEvents();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.kcf"));
    {
        Configuration config{ProgramDefaults{}};
        buildSampleConfiguration(config, SampleSize{100, 200, 4, 20});
        std::vector<TreeNode*> values;
        collectValues(config.root(), values, 2);
        for (TreeNode* node : values) {
            auto* value = node->dataAs<TValueRec>();
            while (value->Actions.size() < 4) {
                TSchedEventAction& action = value->Actions.append();
                action.UseCondition = true;
                action.WhatToCompare = QStringLiteral("[%1]").arg(value->Name);
                action.CompareWithVal1 = QStringLiteral("%1").arg(value->Actions.size() * 10);
                action.ActionType = TTaskType::tsSendMessageToGroup;
                action.AlarmText = QStringLiteral("Level %1 reached").arg(value->Actions.size());
            }
        }
        saveToFile(config, path);
    }

    TfrmMain window{ProgramDefaults{}};
    window.resize(1280, 800);
    window.show();
    if (!window.OpenFromFile(path, true)) {
        std::fprintf(stderr, "panel_switch_bench: the sample did not open\n");
        return 2;
    }
    Configuration& config = window.configuration();
    std::vector<TreeNode*> values;
    collectValues(config.root(), values, 2);
    if (values.size() != 2 || !config.fCommChannels || !config.fScheduler) {
        std::fprintf(stderr, "panel_switch_bench: the sample lacks the nodes to switch between\n");
        return 2;
    }

    // One round of each first, so that both panels exist before anything is timed.
    measureSwitches(window, config.fCommChannels, config.fScheduler);
    measureSwitches(window, values[0], values[1]);
    const double info = median(measureSwitches(window, config.fCommChannels, config.fScheduler));
    const double valuesMedian = median(measureSwitches(window, values[0], values[1]));
    const double ratio = valuesMedian / info;
    std::printf("values with four actions: %.2f ms, information panels: %.2f ms (medians)\n",
                valuesMedian, info);
    std::printf("ratio values/information: %.2f (target <= %.1f)\n", ratio, kTargetRatio);
    return ratio <= kTargetRatio ? 0 : 1;
}
