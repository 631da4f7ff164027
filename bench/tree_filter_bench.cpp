// Filtering the main tree of a configuration with 20,000 values down to one match, against
// the view building its rows for the whole tree from a new tree model (every node open):
// typing into the filter box must cost less than showing the tree once. The view is real
// and drawn offscreen. Prints both medians and their ratio with its target; exits with 1
// when the target is missed.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "model/Configuration.h"
#include "model/ProgramDefaults.h"
#include "model/SampleConfiguration.h"
#include "model/TreeFilter.h"
#include "model/TreeNode.h"
#include "ui/main/ConfigTreeModel.h"
#include "ui/main/TreeFilterBox.h"

using namespace telmara;
using namespace telmara::bench;

namespace {

constexpr double kTargetRatio = 1.0;
constexpr int kRounds = 15;

double millisecondsSince(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    Configuration config{ProgramDefaults{}};
    buildSampleConfiguration(config, SampleSize{100, 200, 4, 20});
    // One device caption that nothing else contains.
    const QString unique = QStringLiteral("Heat meter 9");
    const std::size_t matches = matchingNodes(config.root(), NodeFilter{unique}).size();
    if (matches != 1) {
        std::fprintf(stderr, "tree_filter_bench: %zu matches instead of one\n", matches);
        return 2;
    }

    QWidget window;
    window.resize(400, 800);
    auto* view = new QTreeView(&window);
    view->setUniformRowHeights(true);
    view->setHeaderHidden(true);
    view->resize(400, 760);
    auto* filter = new TreeFilterBox(*view, &window);
    window.show();

    std::vector<double> builds;
    std::vector<double> filters;
    ConfigTreeModel* model = nullptr;
    for (int round = 0; round < kRounds + 1; ++round) {
        QElapsedTimer timer;
        timer.start();
        auto* fresh = new ConfigTreeModel(config.root(), &window);
        view->setModel(fresh);
        filter->setModel(fresh);
        view->expandAll();
        QApplication::processEvents();
        const double build = millisecondsSince(timer);
        delete model;
        model = fresh;
        // As after opening a file: the tree closed, then one match typed.
        view->collapseAll();
        QApplication::processEvents();
        timer.restart();
        filter->lineEdit().setText(unique);
        QApplication::processEvents();
        const double filtered = millisecondsSince(timer);
        filter->lineEdit().clear();
        QApplication::processEvents();
        if (round == 0) continue;  // warm-up
        builds.push_back(build);
        filters.push_back(filtered);
    }
    const double build = median(builds);
    const double filtered = median(filters);
    const double ratio = filtered / build;
    std::printf("filter to one match: %.2f ms, building the tree model: %.2f ms (medians)\n",
                filtered, build);
    std::printf("ratio filter/build: %.2f (target <= %.1f)\n", ratio, kTargetRatio);
    return ratio <= kTargetRatio ? 0 : 1;
}
