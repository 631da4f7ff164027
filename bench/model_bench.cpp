// Costs of the tree commands measured against a baseline in the same run:
//  - one value rename through every action of a 20,000-value configuration against one
//    walk that only reads every action text;
//  - a clone of a 1,000-value device against building the same device from scratch;
//  - deleting a 1,000-value device (the reference check and the removal) from a
//    20,000-value configuration against the same plain walk.
// main prints each ratio with its target and fails when one is missed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "model/TagReferences.h"
#include "model/TreeAdd.h"
#include "model/TreeClone.h"
#include "model/TreeDelete.h"
#include "model/TreeNode.h"

using namespace telmara;

namespace {

constexpr int kDevices = 20;
constexpr int kValuesPerDevice = 1000;

// A value with two actions that refer to itself, to a value of another device and to a
// variable, as a real configuration does. It is made the way an import makes one: by the
// add command, then filled in.
void appendValue(TreeAdder& adder, TreeNode& device, int index)
{
    const auto* deviceRec = device.dataAs<TBasicDevice>();
    const QString name = QStringLiteral("Value %1").arg(index);
    TreeNode* node = adder.addValue(&device, nullptr, name, {});
    auto* rec = node->dataAs<TValueRec>();
    rec->Adress = static_cast<std::uint16_t>(index);

    TSchedEventAction alarm;
    alarm.ActionType = TTaskType::tsSendMessageToGroup;
    alarm.AlarmText = QStringLiteral("Level of %1 is [%2], pump [Device %3.Value %4]")
                          .arg(deviceRec->Name, name)
                          .arg(index % kDevices + 1)
                          .arg((index * 7) % kValuesPerDevice);
    rec->Actions.append(alarm);

    TSchedEventAction set;
    set.UseCondition = true;
    set.WhatToCompare = QStringLiteral("[%1]").arg(name);
    set.Comparation = 2;
    set.CompareWithVal1 = QStringLiteral("100");
    set.ActionType = TTaskType::tsSetVariable;
    set.TagToSet = QStringLiteral("[var.Counter]");
    set.ValueToSet = QStringLiteral("[var.Counter] + [%1.%2]").arg(deviceRec->Name, name);
    rec->Actions.append(set);
}

// A device of 1,000 values built from scratch, named `name` when one is given.
TreeNode* buildDevice(Configuration& config, const QString& name = {})
{
    TreeAdder adder(config);
    TreeNode* device = adder.addDevice(config.fCommChannels->firstChild());
    if (!name.isEmpty()) {
        device->dataAs<TBasicDevice>()->Name = name;
        device->setCaption(name);
    }
    for (int i = 0; i < kValuesPerDevice; ++i) appendValue(adder, *device, i);
    return device;
}

Configuration& largeConfiguration()
{
    static Configuration config;
    static bool built = false;
    if (!built) {
        for (int d = 0; d < kDevices; ++d) buildDevice(config);
        built = true;
    }
    return config;
}

// Reads every character of every action text of the tree.
std::size_t readAllActionTexts(TreeNode& root)
{
    std::size_t brackets = 0;
    auto read = [&brackets](const QString& text) { brackets += text.count(u'['); };
    for (TreeNode* n = root.firstChild(); n; n = n->nextWithin(&root)) {
        const auto* value = n->dataAs<TValueRec>();
        if (!value) continue;
        for (const auto& a : value->Actions) {
            read(a->WhatToCompare);
            read(a->CompareWithVal1);
            read(a->CompareWithVal2);
            read(a->WhatToCompare2);
            read(a->CompareWithVal3);
            read(a->CompareWithVal4);
            read(a->AlarmText);
            read(a->TagToSet);
            read(a->OutputToSet);
            read(a->ValueToSet);
            read(a->CommandName);
            read(a->StringTagToParse);
            read(a->NumVariableToSet);
        }
    }
    return brackets;
}

double minimum(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

// Every benchmark is repeated and judged by its fastest repetition: the machines are shared,
// and other work only ever makes a repetition slower.
void measured(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ComputeStatistics("min", minimum)
        ->DisplayAggregatesOnly(true);
}

void BM_PlainWalk(benchmark::State& state)
{
    Configuration& config = largeConfiguration();
    for (auto _ : state) benchmark::DoNotOptimize(readAllActionTexts(config.root()));
}
BENCHMARK(BM_PlainWalk)->Apply(measured);

void BM_RenameValue(benchmark::State& state)
{
    Configuration& config = largeConfiguration();
    const QString device = QStringLiteral("Device 10");
    const QString names[2] = {QStringLiteral("Value 500"), QStringLiteral("Renamed")};
    int from = 0;
    // Each iteration is one rename; the next one renames the value back.
    for (auto _ : state) {
        ChangeTagNameEveryWhere(config.root(), names[from], names[1 - from], device, device,
                                nullptr);
        from = 1 - from;
    }
}
BENCHMARK(BM_RenameValue)->Apply(measured);

Configuration& smallConfiguration()
{
    static Configuration config;
    static TreeNode* source = buildDevice(config);
    (void)source;
    return config;
}

void BM_BuildDevice(benchmark::State& state)
{
    Configuration& config = smallConfiguration();
    for (auto _ : state) {
        TreeNode* device = buildDevice(config);
        state.PauseTiming();
        removeNode(config, *device);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildDevice)->Apply(measured);

void BM_CloneDevice(benchmark::State& state)
{
    Configuration& config = smallConfiguration();
    TreeNode* source = config.fCommChannels->firstChild()->firstChild();
    for (auto _ : state) {
        TreeNode* copy = cloneNode(config, *source);
        state.PauseTiming();
        removeNode(config, *copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneDevice)->Apply(measured);

// 19 devices the others refer to and one more nobody refers to, so it may be deleted.
Configuration& deleteConfiguration()
{
    static Configuration config;
    static bool built = false;
    if (!built) {
        for (int d = 0; d < kDevices - 1; ++d) buildDevice(config);
        built = true;
    }
    return config;
}

void BM_DeletePlainWalk(benchmark::State& state)
{
    Configuration& config = deleteConfiguration();
    TreeNode* spare = buildDevice(config, QStringLiteral("Spare"));
    for (auto _ : state) benchmark::DoNotOptimize(readAllActionTexts(config.root()));
    removeNode(config, *spare);
}
BENCHMARK(BM_DeletePlainWalk)->Apply(measured);

void BM_DeleteDevice(benchmark::State& state)
{
    Configuration& config = deleteConfiguration();
    for (auto _ : state) {
        state.PauseTiming();
        TreeNode* spare = buildDevice(config, QStringLiteral("Spare"));
        state.ResumeTiming();
        if (!deleteNode(config, *spare)) state.SkipWithError("the device was not deleted");
    }
}
BENCHMARK(BM_DeleteDevice)->Apply(measured);

// Keeps the fastest CPU time of every benchmark as it is printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                cpuTime[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpuTime;
};

bool reportRatio(const RatioReporter& r, const char* what, const char* measured,
                 const char* baseline, double target)
{
    const auto m = r.cpuTime.find(measured);
    const auto b = r.cpuTime.find(baseline);
    if (m == r.cpuTime.end() || b == r.cpuTime.end() || b->second <= 0) return true;
    const double ratio = m->second / b->second;
    const bool ok = ratio <= target;
    std::printf("%-34s %6.2f  (target <= %.0f)  %s\n", what, ratio, target, ok ? "ok" : "MISSED");
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nRatios within this run:\n");
    bool ok =
        reportRatio(reporter, "value rename / plain walk", "BM_RenameValue", "BM_PlainWalk", 3);
    ok = reportRatio(reporter, "clone 1,000 values / build", "BM_CloneDevice", "BM_BuildDevice",
                     3) &&
         ok;
    ok = reportRatio(reporter, "delete 1,000 values / plain walk", "BM_DeleteDevice",
                     "BM_DeletePlainWalk", 3) &&
         ok;
    return ok ? 0 : 1;
}
