// telmara: the desktop program. Besides the file switches of the command line it takes
// "-screenshot=FILE" (render the window to a PNG once it is shown, then end) and
// "-select=A->B->C" (select the node with that caption path first) and "-filter=TEXT" (type
// TEXT into the tree's filter box), for reviews and for machines without a display.

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

#include "link/discovery/CombinedPortEnumerator.h"
#include "model/TreeNode.h"
#include "webbridge/WebBridge.h"
#include "settings/CommandLine.h"
#include "ui/main/ProgramSettings.h"
#include "ui/main/TfrmMain.h"
#include "ui/main/TreeFilterBox.h"
#include "model/Configuration.h"

namespace {

struct ReviewOptions {
    QString screenshot;
    QStringList selectPath;
    QString filter;
};

// Takes the review switches out of the arguments and leaves the file switches.
ReviewOptions takeReviewOptions(QStringList& arguments)
{
    ReviewOptions options;
    for (auto it = arguments.begin(); it != arguments.end();) {
        const auto sw = telmara::parseCommandLineSwitch(*it);
        if (sw && sw->name.compare(QLatin1String("screenshot"), Qt::CaseInsensitive) == 0) {
            options.screenshot = sw->value;
            it = arguments.erase(it);
        } else if (sw && sw->name.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0) {
            options.selectPath = sw->value.split(QStringLiteral("->"));
            it = arguments.erase(it);
        } else if (sw && sw->name.compare(QLatin1String("filter"), Qt::CaseInsensitive) == 0) {
            options.filter = sw->value;
            it = arguments.erase(it);
        } else {
            ++it;
        }
    }
    return options;
}

// The node with the caption path, or null after telling what the path missed.
telmara::TreeNode* nodeByPath(telmara::TreeNode& root, const QStringList& path)
{
    telmara::TreeNode* node = &root;
    for (const QString& caption : path) {
        telmara::TreeNode* next = nullptr;
        QStringList captions;
        for (const auto& child : node->children()) {
            captions << QLatin1Char('"') + child->caption() + QLatin1Char('"');
            if (child->caption() == caption.trimmed())
                next = child.get();
        }
        if (!next) {
            QTextStream(stderr) << "No node \"" << caption.trimmed() << "\" here; there are "
                                << captions.join(QStringLiteral(", ")) << Qt::endl;
            return nullptr;
        }
        node = next;
    }
    return node == &root ? nullptr : node;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Telmara"));
    QApplication::setApplicationName(QStringLiteral("Telmara"));
    QApplication::setApplicationVersion(QStringLiteral(TELMARA_VERSION));

    QStringList arguments = QApplication::arguments().mid(1);
    const ReviewOptions review = takeReviewOptions(arguments);

    // The bridge to the modem's web pages outlives the window, whose tasks hand it the port.
    telmara::WebBridge bridge(telmara::ProgramSettings::load());
    telmara::TfrmMain window(telmara::ProgramSettings::load());
    window.show();
    // Scripts learn from the exit status whether every switch was carried out.
    const telmara::CommandLineOutcome outcome = window.processCommandLine(arguments);
    if (outcome.close)
        return outcome.failed ? 1 : 0;
    // Started only for a session that stays: a conversion run needs no local server.
    if (!bridge.start())
        QTextStream(stderr) << "The modem's web pages will not be reachable in the browser: "
                            << bridge.errorString() << Qt::endl;
    const telmara::ProgramDefaults defaults = telmara::ProgramSettings::load();
    telmara::ModemToolsSetup setup = telmara::systemModemSetup(
        telmara::CombinedPortEnumerator::portsFilePath(telmara::ProgramSettings::portsFile()),
        telmara::ProgramSettings::usbPortNames(), defaults);
    setup.webPortSink = &bridge.tunnel();
    setup.web = &bridge.transfer();
    window.setModemSetup(std::move(setup));
    // The status pages are reachable only while our own server listens in front of the port.
    window.setWebPortCheck([&bridge] { return bridge.port() != 0 && bridge.hasCPort(); });
    window.startModemWatch();
    if (!review.selectPath.isEmpty()) {
        if (telmara::TreeNode* node =
                nodeByPath(window.configuration().root(), review.selectPath)) {
            window.selectNode(node);
            window.mainTreeChange(node);
        }
    }
    if (!review.filter.isEmpty()) window.treeFilter().lineEdit().setText(review.filter);
    if (!review.screenshot.isEmpty()) {
        // Late enough for the first port check and its connect task to have ended.
        auto* shot = new QTimer(&window);
        QObject::connect(shot, &QTimer::timeout, &window, [&window, shot,
                                                           path = review.screenshot] {
            if (window.modemTaskRunning()) return;
            shot->stop();
            const bool saved = window.grab().save(path, "PNG");
            QTextStream(stdout) << (saved ? "Screenshot of the window saved to "
                                          : "Could not save the screenshot to ")
                                << path << Qt::endl;
            QApplication::exit(saved ? 0 : 1);
        });
        shot->start(2500);
    }
    return QApplication::exec();
}
