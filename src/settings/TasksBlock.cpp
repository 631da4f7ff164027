/*
 * Writes and reads block 11, with one "Task" element per scheduler task. The writer collects the
 * TTask records of the scheduler's task children and refuses more than 65535 of them. It then
 * writes each task's timing fields, its actions, its options and its receive group. writeTask and
 * readTask visit the same fields in the same order, and the reader appends one task node per
 * element below the scheduler.
 */
#include "TasksBlock.h"

#include <vector>

#include "ActionsBlock.h"
#include "TagItemSupport.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/TagRecords.h"

namespace telmara {

namespace {

std::vector<TTask*> tasksOf(const Configuration& config)
{
    std::vector<TTask*> tasks;
    // Without a scheduler node, the block is written with no tasks.
    if (!config.fScheduler) return tasks;
    for (const auto& node : config.fScheduler->children()) {
        // Children of other types, and task nodes without a TTask record, are skipped, so the
        // stored count equals the number of tasks written.
        if (!node->is(TNodeType::ntTask)) continue;
        if (auto* task = node->dataAs<TTask>()) tasks.push_back(task);
    }
    return tasks;
}

void writeTask(WriteContext& ctx, TTask& t)
{
    DocumentWriter& out = ctx.out;
    out.openElement("Task");
    out.writeText("TaskName", t.TaskName);
    out.writeText("TaskAlias", t.TaskAlias);
    out.writeBool("IsActive", t.IsActive);
    out.writeUInt8("StartType", ord(t.StartType));
    out.writeUInt8("EveryDayOfWeek", t.EveryDayOfWeek);
    out.writeInt64("RepeatInterval", t.RepeatInterval);
    out.writeUInt8("StartPoint", ord(t.StartPoint));
    out.writeUInt16("StartTimeHH", t.StartTimeHH);
    out.writeUInt16("StartTimeMM", t.StartTimeMM);
    out.writeUInt16("StartTimeSS", t.StartTimeSS);
    out.writeUInt8("TaskRepeatKind", ord(t.TaskRepeatKind));
    // Actions sit between the timing fields and the options, the same place readActions takes in
    // readTask.
    writeActions(ctx, t.Actions, {}, t.TaskName);
    // Binary stores the whole options byte; XML stores only the scheduled flag, as 0 or 1.
    out.writeBinaryUInt8("TaskOptions", t.TaskOptions.toByte());
    out.writeXmlUInt8("ExecuteScheduled",
                      t.TaskOptions.contains(TTaskOption::toExecuteScheduled) ? 1 : 0);
    out.writeUInt8("ReceiveFrom", ctx.groupRefByte(t.ReceiveFromGroup, t.TaskName));
    out.closeElement();
}

std::unique_ptr<TTask> readTask(ReadContext& ctx)
{
    DocumentReader& in = ctx.in;
    auto t = std::make_unique<TTask>();
    t->TaskName = in.readText("TaskName");
    t->TaskAlias = in.readText("TaskAlias");
    t->IsActive = in.readBool("IsActive");
    t->StartType = static_cast<TTaskStart>(in.readUInt8("StartType"));
    t->EveryDayOfWeek = in.readUInt8("EveryDayOfWeek");
    t->RepeatInterval = in.readInt64("RepeatInterval");
    t->StartPoint = static_cast<TStartPoint>(in.readUInt8("StartPoint"));
    t->StartTimeHH = in.readUInt16("StartTimeHH");
    t->StartTimeMM = in.readUInt16("StartTimeMM");
    t->StartTimeSS = in.readUInt16("StartTimeSS");
    t->TaskRepeatKind = static_cast<TTaskRepeat>(in.readUInt8("TaskRepeatKind"));
    readActions(ctx, t->Actions, {});
    if (in.human()) {
        // Only a stored 1 sets the scheduled flag; any other value leaves TaskOptions as the new
        // task holds it.
        if (in.readUInt8("ExecuteScheduled", 1) == 1)
            t->TaskOptions = {TTaskOption::toExecuteScheduled};
    } else {
        t->TaskOptions = TTaskOptions::fromByte(in.readUInt8("TaskOptions", 1));
    }
    t->ReceiveFromGroup = in.readUInt8("ReceiveFrom", 1);
    return t;
}

}  // namespace

void writeTasksBlock(WriteContext& ctx)
{
    const std::vector<TTask*> tasks = tasksOf(ctx.config);
    ctx.out.openElement("Block");
    ctx.out.writeUInt8("BlockType", ord(TNodeType::ntScheduler));
    // The count is checked before any task is written, so a scheduler that is too large fails the
    // save instead of storing a count cut to 16 bits.
    const std::size_t count =
        checkedCount(tasks.size(), kMaxStoredListSize, QStringLiteral("Scheduled tasks"),
                     QStringLiteral("tasks"));
    ctx.out.writeBinaryUInt16("NumberOfTasks", static_cast<std::uint16_t>(count));
    for (TTask* task : tasks) writeTask(ctx, *task);
    ctx.out.closeElement();
}

void readTasksBlock(ReadContext& ctx)
{
    TreeNode* scheduler = ctx.config.fScheduler;
    // Unlike the writer, which writes an empty block, the reader requires the scheduler node and
    // throws ModelError without it.
    if (!scheduler) throw ModelError(QStringLiteral("The configuration has no scheduler node"));
    const int count = ctx.in.readCount("NumberOfTasks", {"Task"});
    for (int i = 0; i < count; ++i) {
        ctx.in.openElement();
        std::unique_ptr<TTask> task = readTask(ctx);
        ctx.in.closeElement();
        // The stored task is complete, so no name is drawn for it: the node takes the
        // stored record as it stands.
        auto node = std::make_unique<TreeNode>(TNodeType::ntTask, task->TaskName, image::Task);
        // From here on the node owns the record.
        node->setOwnedData(std::move(task));
        scheduler->appendChild(std::move(node));
    }
}

}  // namespace telmara
