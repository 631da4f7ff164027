// `telmara-cli sample OUT [DEVICES [VALUES]]`: writes a realistic sample configuration.

#include "CliContext.h"
#include "model/Configuration.h"
#include "model/SampleConfiguration.h"

namespace telmara {

namespace {

bool parseCount(const QString& text, int max, int& count)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > max)
        return false;
    count = n;
    return true;
}

}  // namespace

int runSample(CliContext& ctx, const QStringList& args)
{
    SampleSize size;
    // Device names and Modbus ids run out beyond a few hundred devices per channel.
    // An option there ("--help") is a mistake, not the name of the file to write.
    if (args.isEmpty() || args.size() > 3 || args[0].startsWith(QLatin1String("--")) ||
        (args.size() > 1 && !parseCount(args[1], 400, size.devices)) ||
        (args.size() > 2 && !parseCount(args[2], 2000, size.valuesPerDevice))) {
        ctx.err << "telmara-cli: sample needs OUT, and optionally DEVICES (1-400) and "
                   "VALUES per device (1-2000)\n";
        return kExitUsage;
    }
    // Far beyond any modem's configuration; more would make a file that opening refuses as
    // too large.
    constexpr int kMaxSampleValues = 100000;
    if (size.devices * size.valuesPerDevice > kMaxSampleValues) {
        ctx.err << "telmara-cli: sample holds at most " << kMaxSampleValues
                << " values in all (DEVICES times VALUES)\n";
        return kExitUsage;
    }
    Configuration config(ctx.defaults);
    buildSampleConfiguration(config, size);
    saveToFile(config, args[0], ctx.saveOptions());
    ctx.out << "Sample configuration written to " << args[0] << "\n";
    return kExitOk;
}

}  // namespace telmara
