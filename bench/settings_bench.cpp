// Loading and saving a large configuration. Absolute times depend on the machine; what is
// checked are ratios measured in the same run:
//   XML load (bytes to complete model) / bare pugixml parse of the same bytes   <= 3
//   binary load / XML load                                                      <= 1
//   binary save / binary load                                                   <= 2
//   load of 8,000 subscribers / load of 1,000 subscribers                       <= 10

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"

namespace {

using namespace telmara;

// With 100 devices of 200 values each there are 20,000 values; main requires both loads to return
// exactly kDevices * kValuesPerDevice values.
constexpr int kDevices = 100;
constexpr int kValuesPerDevice = 200;   // 20,000 values
constexpr int kCommandsPerDevice = 20;  // 2,000 commands
constexpr int kVariables = 2000;

// Appends one message action and one set-variable action, both conditional, and fills most of the
// text fields; self is the record's own bracketed name, and the second action refers to variables
// V1 and V2, which makeLargeConfiguration creates.
void addTwoActions(SchedEventActions& actions, const QString& self)
{
    TSchedEventAction& message = actions.append();
    message.UseCondition = true;
    message.WhatToCompare = self;
    message.Comparation = 2;
    message.CompareWithVal1 = QStringLiteral("100");
    message.ActionType = TTaskType::tsSendMessageToGroup;
    message.AlarmText = QStringLiteral("%1 is above 100").arg(self);
    message.AlarmGroup = 1;
    TSchedEventAction& set = actions.append();
    set.UseCondition = true;
    set.WhatToCompare = self;
    set.Comparation = 6;
    set.CompareWithVal1 = QStringLiteral("0");
    set.CompareWithVal2 = QStringLiteral("[var.V1]");
    set.ActionType = TTaskType::tsSetVariable;
    set.TagToSet = QStringLiteral("[var.V2]");
    set.ValueToSet = QStringLiteral("(%1 + 1) * 2").arg(self);
}

// Needs the new configuration to already hold a first channel under fCommChannels. Every device
// goes there, and every value and every variable gets two actions: 2 × (20,000 + 2,000) = 44,000
// actions in all.
std::unique_ptr<Configuration> makeLargeConfiguration()
{
    auto config = std::make_unique<Configuration>();
    TreeAdder add(*config);
    TreeNode* channel = config->fCommChannels->firstChild();
    for (int d = 0; d < kDevices; ++d) {
        TreeNode* device = add.addDevice(channel);
        for (int v = 0; v < kValuesPerDevice; ++v) {
            TreeNode* value = add.addValue(device, nullptr, QStringLiteral("Value %1").arg(v), {});
            auto* rec = value->dataAs<TValueRec>();
            rec->Adress = static_cast<std::uint16_t>(v);
            addTwoActions(rec->Actions, QStringLiteral("[Value %1]").arg(v));
        }
        for (int c = 0; c < kCommandsPerDevice; ++c)
            add.addCommand(device, nullptr, QStringLiteral("Command %1").arg(c), {});
    }
    for (int v = 0; v < kVariables; ++v) {
        TreeNode* variable = add.addVariable(config->fVariables, nullptr);
        auto* rec = variable->dataAs<TVariableRec>();
        rec->Name = QStringLiteral("V%1").arg(v);
        variable->setCaption(rec->Name);
        addTwoActions(rec->Actions, QStringLiteral("[V%1]").arg(v));
    }
    return config;
}

// Members are initialised in declaration order: config is built first, then both documents are
// saved from it, so the XML and binary bytes describe the same model. Moving config below them
// would make the saves use it before it exists.
struct Documents {
    std::unique_ptr<Configuration> config = makeLargeConfiguration();
    // The second argument picks the format: true gives XML, false gives binary, the same flag that
    // loadConfiguration takes in main.
    QByteArray xml = saveSettingsDocument(*config, true, false).bytes;
    QByteArray binary = saveSettingsDocument(*config, false, false).bytes;
};

// Walks the whole tree in tree order, starting at the root's first child, and counts the nodes of
// value type.
int countValues(const Configuration& config)
{
    int n = 0;
    for (const TreeNode* node = config.root().firstChild(); node; node = node->nextInTreeOrder())
        n += node->is(TNodeType::ntValue) ? 1 : 0;
    return n;
}

const Documents& documents()
{
    // Built once, on first use; main calls this before any benchmark runs, so building and saving
    // the large model is never timed.
    static const Documents docs;
    return docs;
}

// The baseline for XML loading: pugixml only turns the same bytes into a DOM, without building any
// model.
void BM_XmlParse(benchmark::State& state)
{
    const QByteArray& xml = documents().xml;
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(xml.constData(), xml.size()));
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}

void BM_XmlLoad(benchmark::State& state)
{
    const QByteArray& xml = documents().xml;
    for (auto _ : state) benchmark::DoNotOptimize(loadConfiguration(xml, true));
    state.SetBytesProcessed(state.iterations() * xml.size());
}

void BM_BinaryLoad(benchmark::State& state)
{
    const QByteArray& binary = documents().binary;
    for (auto _ : state) benchmark::DoNotOptimize(loadConfiguration(binary, false));
    state.SetBytesProcessed(state.iterations() * binary.size());
}

void BM_BinarySave(benchmark::State& state)
{
    Configuration& config = *documents().config;
    // Saves the shared model over and over without changing it.
    for (auto _ : state) benchmark::DoNotOptimize(saveSettingsDocument(config, false, false));
}

// A document that holds only subscribers, all of them empty: what loading costs per
// subscriber, which must not grow with the number already read.
QByteArray subscribersDocument(int count)
{
    Configuration config;
    for (int i = 0; i < count; ++i)
        config.recipients().AppendAbonent(i, {}, {}, false, {}, false, {}, false, false);
    return saveSettingsDocument(config, false, false).bytes;
}

template <int Count>
void BM_LoadSubscribers(benchmark::State& state)
{
    // One document per instantiation, built on the first run of that count outside the timed loop.
    static const QByteArray binary = subscribersDocument(Count);
    for (auto _ : state) benchmark::DoNotOptimize(loadConfiguration(binary, false));
}

// MinTime is in seconds: each benchmark keeps iterating until it has run for at least that long.
BENCHMARK(BM_XmlParse)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_XmlLoad)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BinaryLoad)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BinarySave)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_TEMPLATE(BM_LoadSubscribers, 1000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK_TEMPLATE(BM_LoadSubscribers, 8000)->Unit(benchmark::kMillisecond)->MinTime(1);

// Keeps the processor time per iteration of every run so the ratios can be printed at the
// end. Processor time, because the machines are shared: wall time also counts the waits
// for a core, which other jobs decide.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only plain iteration runs without errors are kept; aggregate rows are skipped. A later run
    // of the same function name overwrites the earlier one. The stored value is CPU seconds per
    // iteration: for example, 0.5 s over 50 iterations gives 0.01.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds_[run.run_name.function_name] =
                    run.cpu_accumulated_time / static_cast<double>(run.iterations);
        // Passes the runs on, so the usual console table is still printed.
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints each ratio with its target; false when one misses its target.
    bool printRatios() const
    {
        bool allMet = true;
        auto ratio = [&](const char* label, const char* over, const char* under, double target) {
            const auto a = seconds_.find(over);
            const auto b = seconds_.find(under);
            // A missing run, for example one excluded by a filter, or a zero denominator skips
            // that ratio without counting it as missed.
            if (a == seconds_.end() || b == seconds_.end() || b->second <= 0) return;
            const double r = a->second / b->second;
            // For example, an XML load of 30 ms against a 10 ms parse gives exactly 3.0, which
            // still meets its target.
            const bool met = r <= target;
            allMet = allMet && met;
            std::printf("ratio %-40s %6.2f  (target <= %.0f) %s\n", label, r, target,
                        met ? "ok" : "MISSED");
        };
        ratio("XML load / pugixml parse", "BM_XmlLoad", "BM_XmlParse", 3);
        ratio("binary load / XML load", "BM_BinaryLoad", "BM_XmlLoad", 1);
        ratio("binary save / binary load", "BM_BinarySave", "BM_BinaryLoad", 2);
        // Eight times as many subscribers may cost at most ten times as much, so the cost per
        // subscriber may rise by at most 10 / 8 = 1.25.
        ratio("8,000 / 1,000 subscribers loaded", "BM_LoadSubscribers<8000>",
              "BM_LoadSubscribers<1000>", 10);
        return allMet;
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Unknown command-line arguments end the program with 1 before any work is done.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const Documents& docs = documents();
    std::printf("document sizes: XML %lld bytes, binary %lld bytes\n",
                static_cast<long long>(docs.xml.size()),
                static_cast<long long>(docs.binary.size()));
    // Timing a load that stops early would flatter it: both loads must give the whole model.
    for (const bool human : {true, false}) {
        // The boolean passed to loadConfiguration picks XML parsing when true and binary when
        // false.
        const int values = countValues(*loadConfiguration(human ? docs.xml : docs.binary, human));
        if (values != kDevices * kValuesPerDevice) {
            std::fprintf(stderr, "%s load gave %d values\n", human ? "XML" : "binary", values);
            return 1;
        }
    }
    for (const int count : {1000, 8000}) {
        // Subscriber documents are checked the same way, so a load that drops subscribers cannot
        // pass for a fast one.
        const auto loaded = loadConfiguration(subscribersDocument(count), false);
        if (static_cast<int>(loaded->recipients().subscribers().size()) != count) {
            std::fprintf(stderr, "subscriber load gave %d of %d subscribers\n",
                         static_cast<int>(loaded->recipients().subscribers().size()), count);
            return 1;
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Returns 1 when any printed ratio misses its target; ratios that were skipped do not affect
    // the status.
    return reporter.printRatios() ? 0 : 1;
}
