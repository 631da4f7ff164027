// `telmara-cli csv export|import`: a device's values and commands as a spreadsheet table.

#include "CliContext.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "settings/CsvText.h"
#include "settings/FileCommands.h"
#include "settings/TagCsv.h"

namespace telmara {

namespace {

// Printed when the verb or the argument count is wrong.
const char* const kCsvUsage =
    "Usage: telmara-cli csv export FILE NODE-PATH OUT.csv\n"
    "       telmara-cli csv import FILE NODE-PATH IN.csv [OUT]\n";

// Chooses the decoder from the file name and reads the bytes with the container password in force,
// which the command-line option may have replaced.
std::unique_ptr<Configuration> loadAny(const CliContext& ctx, const QString& path)
{
    const bool human = fileFormOf(path) == FileForm::Xml;
    const QByteArray document = readDocumentBytes(path, ctx.defaults.containerPassword);
    return loadConfiguration(document, human, ctx.loadOptions());
}

// The node at `path`; a wrong path names the captions that exist where it went wrong.
TreeNode& nodeOrThrow(Configuration& config, const QString& path)
{
    // An exact match is returned. Otherwise the path is shortened one caption at a time until a
    // prefix names a node. Example: for "A->B->C" where only "A" exists, "A->B" is tried, then
    // "A", and the error lists the children of A.
    if (TreeNode* node = nodeAtCaptionPath(config, path)) return *node;
    QStringList known = path.split(QStringLiteral("->"));
    TreeNode* parent = &config.root();
    while (!known.isEmpty()) {
        known.removeLast();
        // When every prefix fails, parent stays the root, so the root's children are listed and
        // the second quoted path is empty.
        if (known.isEmpty()) break;
        if (TreeNode* n = nodeAtCaptionPath(config, known.join(QStringLiteral("->")))) {
            parent = n;
            break;
        }
    }
    QStringList captions;
    for (const auto& c : parent->children()) captions << QLatin1Char('"') + c->caption() + '"';
    throw UserError(QStringLiteral("No node has the path \"%1\"; the nodes below \"%2\" are %3")
                        .arg(path, known.join(QStringLiteral("->")), captions.join(", ")));
}

}  // namespace

int runCsv(CliContext& ctx, const QStringList& args)
{
    const QString verb = args.value(0);
    // Export takes exactly 4 arguments and import takes 4 or 5; anything else, including a missing
    // verb, prints the usage.
    const bool exporting = verb == QLatin1String("export") && args.size() == 4;
    const bool importing =
        verb == QLatin1String("import") && (args.size() == 4 || args.size() == 5);
    if (!exporting && !importing) {
        ctx.err << kCsvUsage;
        return kExitUsage;
    }
    auto config = loadAny(ctx, args[1]);
    TreeNode& node = nodeOrThrow(*config, args[2]);
    if (exporting) {
        writeFileAtomically(args[3], exportTagCsv(node));
        ctx.out << "Tags written to " << args[3] << "\n";
        return kExitOk;
    }
    // The rows are added to the configuration in memory; saving happens only when no row failed,
    // so a refused import leaves FILE untouched.
    const TagCsvImport result = importTagCsv(*config, node, readFileCapped(args[3], kMaxCsvBytes));
    if (!result.problems.empty()) {
        for (const CsvRowProblem& p : result.problems) {
            ctx.err << args[3] << ":";
            // A line of 0 or less marks a problem that belongs to no single row, printed as
            // "IN.csv: MESSAGE".
            if (p.line > 0) ctx.err << p.line << ":";
            ctx.err << " " << p.message << "\n";
        }
        ctx.err << "telmara-cli: nothing was imported\n";
        return kExitProblems;
    }
    // Without OUT, the configuration is written back over FILE.
    const QString out = args.value(4, args[1]);
    saveToFile(*config, out, ctx.saveOptions());
    ctx.out << "Imported " << result.values << " values and " << result.commands
            << " commands; written to " << out << "\n";
    return kExitOk;
}

}  // namespace telmara
