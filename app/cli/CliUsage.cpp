/*
 * Keeps each command's help text in one constant table and builds both the full usage and a single
 * command's usage from it. fullUsage joins every entry's lines in table order, then adds the
 * switches, the password note and all exit statuses. commandUsage finds one entry by exact name
 * and adds only the exit status that entry carries. isCliCommand and asksForHelp let the
 * dispatcher answer "COMMAND --help" before any command runs.
 */
#include "CliUsage.h"

#include <array>

namespace telmara {

namespace {

// The name is compared exactly with the first argument, so a row added here makes isCliCommand
// accept that name and makes "NAME --help" print its lines.
struct CommandUsage {
    const char* name;
    // The command's lines of the usage: synopses at two spaces, descriptions at column 20.
    const char* lines;
    // What its exit statuses mean beyond the common ones; may be empty.
    const char* exitStatus;
};

// Ends with a space because every use appends either "COMMAND" or a command's own name.
constexpr const char* kHeader = "Usage: telmara-cli [--container-password PASSWORD] ";

// Table order is the order fullUsage prints. Continuation lines are pre-wrapped at column 20 so
// they line up under the description.
constexpr std::array kCommands{
    CommandUsage{"new", "  new               describe a new configuration (also with no command)\n",
                 ""},
    CommandUsage{"convert",
                 "  convert IN OUT    convert a file; \".xml\" names an XML document, any other "
                 "name a\n"
                 "                    configuration container\n",
                 ""},
    CommandUsage{"info", "  info FILE         format version, form, model and counts of a file\n",
                 ""},
    CommandUsage{"check",
                 "  check FILE        report references to missing tags, duplicate ids "
                 "repaired on\n"
                 "                    load, channels that cannot be saved, Modbus values whose\n"
                 "                    registers overlap or whose type does not fit the read "
                 "function,\n"
                 "                    command values outside their type's range\n"
                 "                    (exit status 3 if any)\n",
                 "3 problems found (check)"},
    CommandUsage{"sample",
                 "  sample OUT [DEVICES [VALUES]]\n"
                 "                    write a realistic sample configuration (default 12 devices "
                 "with\n"
                 "                    24 values each) for demonstrations and load tests\n",
                 ""},
    CommandUsage{"diff",
                 "  diff A B          list what changed from A to B by node path and field, "
                 "sorted:\n"
                 "                    \"+ PATH\" added, \"- PATH\" removed, \"~ PATH: FIELD: OLD "
                 "-> NEW\"\n"
                 "                    changed; either file in any form (exit status 0 equal,\n"
                 "                    1 different, 4 a file could not be read)\n",
                 "diff: 1 the files differ, 4 a file could not be read"},
    CommandUsage{"csv",
                 "  csv export FILE NODE-PATH OUT.csv\n"
                 "                    write the values and commands of a Modbus device (or the "
                 "values\n"
                 "                    of a values group) as a table: UTF-8 with BOM, ';' between\n"
                 "                    fields, one row per tag; NODE-PATH names the node by its\n"
                 "                    captions, e.g. \"Communication channels->CHANNEL->DEVICE\"\n"
                 "  csv import FILE NODE-PATH IN.csv [OUT]\n"
                 "                    add every row of the table below the node and write the\n"
                 "                    configuration to OUT (default FILE); when any row fails the\n"
                 "                    editors' rules nothing is added, each failing row is listed "
                 "as\n"
                 "                    IN.csv:LINE: MESSAGE and the exit status is 3\n",
                 "3 rows refused (csv import)"},
    CommandUsage{"modem",
                 "  modem info        find the modem and show its model, firmware and IMEI\n"
                 "  modem read OUT [--password P]\n"
                 "                    read the modem's configuration into a file\n"
                 "  modem write IN [--password P]\n"
                 "                    write a file's configuration to the modem and restart it\n"
                 "  modem networks [--pin N] [--network CODE]\n"
                 "                    list the mobile networks the modem sees\n"
                 "  modem web [--http-port N]\n"
                 "                    serve the modem's web pages on http://127.0.0.1:8181 (or\n"
                 "                    port N; 0 takes a free one) until interrupted\n"
                 "                    (modem commands: --ports-file F names the listed-ports "
                 "file;\n"
                 "                    default $TELMARA_PORTS_FILE)\n",
                 "modem commands: 1 also when the task failed or the password prompt was "
                 "cancelled"},
};

// Only the full usage includes these lines; commandUsage never adds them.
constexpr const char* kSwitches =
    "  -openfile:FILE -savefile:FILE -close\n"
    "                    the program's start-up switches; a lone FILE is opened\n"
    "  --version, --help\n"
    "  COMMAND --help    that command's usage (also -h)\n";

constexpr const char* kPassword =
    "The container password is a program setting; --container-password or the\n"
    "environment variable TELMARA_CONTAINER_PASSWORD replaces it for this run.\n";

// Has no closing punctuation, because each user appends more statuses after it and commandUsage
// ends the text with ".\n".
constexpr const char* kCommonExit =
    "Exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments";

// Returns a pointer into the static table, or null for switches, file names and the empty string.
const CommandUsage* findCommand(const QString& name)
{
    for (const CommandUsage& c : kCommands)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

}  // namespace

QString fullUsage()
{
    QString text = QString::fromLatin1(kHeader) + QStringLiteral("COMMAND\n\nCommands:\n");
    for (const CommandUsage& c : kCommands) text += QString::fromUtf8(c.lines);
    text += QString::fromLatin1(kSwitches) + u'\n' + QString::fromLatin1(kPassword);
    // This sentence repeats the exitStatus texts of the check, csv, modem and diff entries in its
    // own wording, so a change to one of those entries must also be made here.
    text += QString::fromLatin1(kCommonExit) +
            QStringLiteral(
                ",\n3 problems found (check) or rows refused (csv import);\n"
                "modem commands: 1 also when the task failed or the password "
                "prompt was cancelled;\n"
                "diff: 1 the files differ, 4 a file could not be read.\n");
    return text;
}

bool isCliCommand(const QString& name)
{
    return findCommand(name) != nullptr;
}

QString commandUsage(const QString& name)
{
    const CommandUsage* c = findCommand(name);
    // Unknown names give an empty text; dispatch calls this only after isCliCommand has accepted
    // the name.
    if (!c) return {};
    // For "check" this yields "Usage: telmara-cli [--container-password PASSWORD] check ...", a
    // blank line, the entry's lines, and another blank line.
    QString text = QString::fromLatin1(kHeader) + QString::fromLatin1(c->name) +
                   QStringLiteral(" ...\n\n") + QString::fromUtf8(c->lines) + u'\n';
    // Every command but "new" reads or writes a file, which may be a container.
    if (name != QLatin1String("new")) text += QString::fromLatin1(kPassword);
    text += QString::fromLatin1(kCommonExit);
    // exitStatus is an empty C string when a command has no extra status, so testing its first
    // character skips it. For "check" the text ends "...2 wrong arguments;\n3 problems found
    // (check).".
    if (*c->exitStatus) text += QStringLiteral(";\n") + QString::fromUtf8(c->exitStatus);
    return text + QStringLiteral(".\n");
}

// "--help" or "-h" counts anywhere after the command name, except as the word right after an
// option listed below. Example: "read out --password -h" returns false, while "read -h" returns
// true.
bool asksForHelp(const QStringList& commandArguments)
{
    // The value of an option is never a request for help: a password may be "-h".
    static const QStringList kValueOptions{QStringLiteral("--password"), QStringLiteral("--pin"),
                                           QStringLiteral("--network"),
                                           QStringLiteral("--ports-file"),
                                           QStringLiteral("--http-port")};
    for (qsizetype i = 0; i < commandArguments.size(); ++i) {
        const QString& a = commandArguments[i];
        // Skips the option's value; if the option is the last argument, i simply passes the end of
        // the list.
        if (kValueOptions.contains(a))
            ++i;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return true;
    }
    return false;
}

}  // namespace telmara
