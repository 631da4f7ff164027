// telmara-cli: the headless tool. It shares the configuration model with the GUI program.

#include <QCoreApplication>
#include <QTextStream>

#include "model/Configuration.h"
#include "model/ModelNames.h"
#include "model/SettingsRecords.h"

namespace {

int countNodes(const telmara::TreeNode& node, telmara::TNodeType type)
{
    int n = node.is(type) ? 1 : 0;
    for (const auto& c : node.children()) n += countNodes(*c, type);
    return n;
}

int printNewConfiguration()
{
    using namespace telmara;
    Configuration config;
    QTextStream out(stdout);
    out << "New configuration\n";
    out << "model: " << modelName(config.modemModel()) << "\n";
    out << "time zone: " << config.systemSettings()->TimeZoneSelectedStandard << "\n";
    out << "roots:";
    for (const auto& root : config.root().children()) out << " \"" << root->caption() << "\"";
    out << "\nchannels: " << countNodes(config.root(), TNodeType::ntCommChannel)
        << "\nsystem values: " << countNodes(config.root(), TNodeType::ntSystemValue)
        << "\nsystem commands: " << countNodes(config.root(), TNodeType::ntSystemCommand)
        << "\n";
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("telmara-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TELMARA_VERSION));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() <= 1 || args.at(1) == QStringLiteral("new")) return printNewConfiguration();
    if (args.at(1) == QStringLiteral("--version")) {
        QTextStream(stdout) << "telmara-cli " << TELMARA_VERSION << "\n";
        return 0;
    }
    QTextStream(stderr) << "Usage: telmara-cli [new | --version]\n";
    return 2;
}
