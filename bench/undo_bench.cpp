// Undoing one stored change in a configuration of 20,000 values, against loading the same
// binary settings document into a new configuration: what the window adds to the load (the
// tree, the panel, the selection and expanded branches of then). The window is real and drawn
// offscreen. An undo is timed from the call until the restored tree has been painted: the
// window's posted events are handled as its event loop would (the repaint among them), and
// the clock stops when the window's event that frees the replaced configuration arrives,
// which is posted with the lowest priority so that it comes after them; the freeing itself
// is not timed, as the user does not wait for it. Each round checks that the tree was
// repainted. Prints both medians and their ratio with its target; exits with 1 when the
// target is missed.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "ValueNodes.h"
#include "model/Configuration.h"
#include "model/ProgramDefaults.h"
#include "model/SampleConfiguration.h"
#include "model/TagRecords.h"
#include "model/TreeNode.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "ui/main/TfrmMain.h"

using namespace telmara;
using namespace telmara::bench;

namespace {

constexpr double kTargetRatio = 1.5;
constexpr int kRounds = 20;

// Notes when the tree is painted and when the window is about to free a replaced
// configuration.
class UndoWatch : public QObject {
public:
    UndoWatch(QWidget& window, QWidget& treeViewport) : window_(window), viewport_(treeViewport)
    {
        window.installEventFilter(this);
        treeViewport.installEventFilter(this);
    }
    void start()
    {
        painted_ = false;
        doneMs_ = -1;
        timer_.start();
    }
    bool painted() const { return painted_; }
    double doneMs() const { return doneMs_; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &viewport_ && event->type() == QEvent::Paint) painted_ = true;
        if (watched == &window_ && event->type() == TfrmMain::kFreeReplacedEvent && doneMs_ < 0)
            doneMs_ = msSince(timer_);
        return false;
    }

private:
    QWidget& window_;
    QWidget& viewport_;
    QElapsedTimer timer_;
    bool painted_ = false;
    double doneMs_ = -1;
};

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
        saveToFile(config, path);
    }

    TfrmMain window{ProgramDefaults{}};
    window.resize(1280, 800);
    window.show();
    if (!window.OpenFromFile(path, true)) {
        std::fprintf(stderr, "undo_bench: the sample did not open\n");
        return 2;
    }
    // One stored change per value, each a step of its own; then every one is undone.
    std::vector<TreeNode*> values;
    collectValues(window.configuration().root(), values, kRounds);
    std::vector<double> records;
    std::vector<double> closes;
    for (TreeNode* node : values) {
        window.selectNode(node);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        node->dataAs<TValueRec>()->ScaleCoef = 2.5;
        window.configurationChanged(node);
        records.push_back(msSince(timer));
        // What the merge timer (or selecting another node) does once the typing has stopped.
        timer.restart();
        window.closeUndoStep();
        closes.push_back(msSince(timer));
    }
    const QByteArray document = saveSettingsDocument(window.configuration(), false, false).bytes;
    std::printf(
        "storing one keystroke: %.2f ms, closing its step: %.1f ms (medians), "
        "document %lld bytes\n",
        median(records), median(closes), static_cast<long long>(document.size()));

    UndoWatch watch(window, *window.treeView().viewport());
    LoadOptions options;
    std::vector<double> loads;
    std::vector<double> undos;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto loaded = loadConfiguration(document, false, options);
        loads.push_back(msSince(timer));

        watch.start();
        window.undo();
        QCoreApplication::sendPostedEvents();
        if (watch.doneMs() < 0 || !watch.painted()) {
            std::fprintf(stderr, "undo_bench: the undo was not shown and finished as expected\n");
            return 2;
        }
        undos.push_back(watch.doneMs());
        QApplication::processEvents();
    }
    if (window.history().canUndo() || window.history().stepCount() != std::size_t(kRounds)) {
        std::fprintf(stderr, "undo_bench: the history did not walk as expected\n");
        return 2;
    }
    const double load = median(loads);
    const double restore = median(undos);
    const double ratio = restore / load;
    std::printf(
        "undo of one change, 20,000 values: %.1f ms, loading the document: %.1f ms "
        "(medians)\n",
        restore, load);
    std::printf("ratio undo/load: %.2f (target <= %.1f)\n", ratio, kTargetRatio);
    return ratio <= kTargetRatio ? 0 : 1;
}
