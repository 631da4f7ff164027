// `telmara-cli info FILE`: what a file holds.

#include <QDir>

#include "CliContext.h"
#include "ConfigSummary.h"
#include "DocumentVersion.h"
#include "model/Configuration.h"
#include "settings/FileCommands.h"

namespace telmara {

// The file is read once, and those bytes serve both to load the configuration and to read the
// declared version.
int runInfo(CliContext& ctx, const QStringList& args)
{
    if (args.size() != 1) {
        ctx.err << "Usage: telmara-cli info FILE\n";
        return kExitUsage;
    }
    const QString& path = args.at(0);
    const FileForm form = fileFormOf(path);
    const bool human = form == FileForm::Xml;
    const QByteArray document = readDocumentBytes(path, ctx.defaults.containerPassword);
    const auto config = loadConfiguration(document, human, ctx.loadOptions());
    const ConfigSummary s = summarize(*config);

    QTextStream& out = ctx.out;
    out << "file: " << QDir::toNativeSeparators(path) << "\n";
    out << "form: " << formName(form) << "\n";
    // The version line is left out when the header declares none, for example when the first XML
    // element has no numeric VersionPC or a binary document is shorter than two bytes.
    if (const auto version = documentVersion(document, human)) {
        out << "version: " << *version;
        // Only the binary encoding has two forms; an odd version means 32-bit block lengths.
        if (!human) out << (*version % 2 ? " (long form)" : " (short form)");
        out << "\n";
    }
    out << "model: " << s.model << "\n"
        << "channels: " << s.channels << "\n"
        << "devices: " << s.devices << "\n"
        << "values: " << s.values << "\n"
        << "commands: " << s.commands << "\n"
        << "variables: " << s.variables << "\n"
        << "tasks: " << s.tasks << "\n"
        << "subscribers: " << s.subscribers << "\n"
        << "groups: " << s.groups << "\n";
    return kExitOk;
}

}  // namespace telmara
