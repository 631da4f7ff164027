#pragma once
// What every command of telmara-cli gets: the program settings in force and the streams.

#include <QStringList>
#include <QTextStream>

#include "model/ProgramDefaults.h"
#include "model/TimeZoneList.h"
#include "settings/FileCommands.h"
#include "settings/SettingsContext.h"

namespace telmara {

enum CliExit : int {
    kExitOk = 0,
    kExitError = 1,     // a file could not be read, loaded or written
    kExitUsage = 2,     // wrong arguments
    kExitProblems = 3,  // `check` found problems, `csv import` refused rows
    // `diff` only: 1 means the files differ, so an unreadable file has its own status.
    kExitDiffers = 1,
    kExitDiffUnreadable = 4,
};

struct CliContext {
    ProgramDefaults defaults;
    QTextStream& out;
    QTextStream& err;
    // The zones beside the program; the clock fields of a saved file are derived from them.
    TimeZoneList timeZones = loadTimeZonesFile(programTimeZonesFilePath());

    LoadOptions loadOptions() const
    {
        LoadOptions options;
        options.defaults = defaults;
        return options;
    }
    // Items the writer skips are reported, not fatal: the rest of the file is still written.
    SaveOptions saveOptions() const
    {
        SaveOptions options;
        options.timeZones = &timeZones;
        options.reportItemError = [this](const QString& message) {
            err << "telmara-cli: warning: " << message << Qt::endl;
        };
        return options;
    }
};

inline QString formName(FileForm form)
{
    return form == FileForm::Xml ? QStringLiteral("XML") : QStringLiteral("container");
}

// Each command takes the arguments after its own name.
int runNew(CliContext& ctx);
int runConvert(CliContext& ctx, const QStringList& args);
int runInfo(CliContext& ctx, const QStringList& args);
int runCheck(CliContext& ctx, const QStringList& args);
int runSample(CliContext& ctx, const QStringList& args);
int runDiff(CliContext& ctx, const QStringList& args);
// csv export FILE NODE-PATH OUT.csv, csv import FILE NODE-PATH IN.csv [OUT]
int runCsv(CliContext& ctx, const QStringList& args);
// The modem tasks without the window: info, read OUT, write IN, networks.
int runModem(CliContext& ctx, const QStringList& args);
// The start-up switches ("-openfile:X -savefile:Y -close") or a lone file name.
int runSwitches(CliContext& ctx, const QStringList& args);

}  // namespace telmara
