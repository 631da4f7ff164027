/*
 * Writes the system-tags block and reads it back onto the built-in system tags. The writer walks
 * each folder under fSystemTags. A values folder becomes a nested tree of SysValue elements, where
 * groups recurse under a depth check; any other folder becomes a flat list of SysCommand elements.
 * In both cases the problem functions decide, through writableChildren, which nodes are written.
 * The reader never creates tags: it finds groups by name and values and commands by their fixed
 * id, and takes from the file only store options, options, actions, Options2, accept groups and
 * reply reactions.
 */
#include <type_traits>

#include "ActionsBlock.h"
#include "TagBlocks.h"
#include "TagItemSupport.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"

namespace telmara {

namespace {

const QString kSystemPrefix = QStringLiteral("sys");

// Returns an empty string for a node that can be written and a reason otherwise. A group or value
// without its record, or any other node type, is reported, the last by its type number.
QString sysValueProblem(const TreeNode& node)
{
    if (node.is(TNodeType::ntValuesGroup))
        return node.dataAs<TValuesGroupRec>() ? QString()
                                              : QStringLiteral("values group without record");
    if (node.is(TNodeType::ntSystemValue))
        return node.dataAs<TSystemValueRec>() ? QString()
                                              : QStringLiteral("system value without record");
    return QStringLiteral("unexpected node of type %1 among system values")
        .arg(static_cast<int>(node.type()));
}

QString sysCommandProblem(const TreeNode& node)
{
    // Only a system command that carries its record passes; every other node is reported by its
    // type number.
    if (node.is(TNodeType::ntSystemCommand) && node.dataAs<TSystemCommandRec>()) return {};
    return QStringLiteral("unexpected node of type %1 among system commands")
        .arg(static_cast<int>(node.type()));
}

void writeSysValueItem(WriteContext& ctx, TreeNode& node, int depth)
{
    DocumentWriter& out = ctx.out;
    out.openElement("SysValue");
    out.writeUInt8("NodeType", ord(node.type()));
    if (const auto* group = node.dataAs<TValuesGroupRec>()) {
        // Only groups deepen the tree, so the depth check sits here, one level below the caller's
        // depth.
        checkWriteDepth(depth + 1);
        out.writeText("Name", group->Name);
        out.writeUInt8("StoreOption", ord(group->StoreOption));
        const auto items = writableChildren(ctx, node, true, sysValueProblem);
        // The count covers only the children that passed sysValueProblem, so it matches the
        // SysValue elements written below.
        out.writeBinaryUInt16("ValuesCount", static_cast<std::uint16_t>(items.size()));
        for (TreeNode* child : items) writeSysValueItem(ctx, *child, depth + 1);
    } else if (const auto* v = node.dataAs<TSystemValueRec>()) {
        out.openElement("ValueDetails");
        out.writeInt32("UniqueId", static_cast<std::int32_t>(v->UniqueId));
        out.writeText("Name", v->Name);
        out.writeText("Comment", v->Comment);
        out.writeUInt8("ValueType", v->ValueType);
        out.writeUInt8("Options", v->Options.toByte());
        out.writeUInt8("DecimalPlaces", v->DecimalPlaces);
        out.closeElement();
        // The value's full reference, built from the "sys" prefix and its name, is passed to
        // writeActions for both of its reference arguments.
        const QString reference = fullTagReference(kSystemPrefix, v->Name);
        writeActions(ctx, v->Actions, reference, reference);
        writeOptions2(out, v->Options2);
    }
    out.closeElement();
}

void writeSysCommand(WriteContext& ctx, TSystemCommandRec& c)
{
    DocumentWriter& out = ctx.out;
    out.openElement("SysCommand");
    out.writeInt32("UniqueID", static_cast<std::int32_t>(c.UniqueID));
    out.writeText("Name", c.Name);
    out.writeText("Comment", c.Comment);
    // The accept group is written as a single byte; groupRefByte also receives the command name.
    out.writeUInt8("AcceptGroup", ctx.groupRefByte(c.AcceptGroup, c.Name));
    out.writeUInt8("CommandSendReaction", ord(c.CommandSendReaction));
    out.closeElement();
}

// The built-in tag with this id. Built-in ids are fixed and never drawn for other tags,
// so a stored entry finds its tag by id alone; stored names never change it.
template <typename Rec>
Rec* builtInTag(const Configuration& config, TNodeType type, std::uint32_t id)
{
    const TreeNode* root = config.fSystemTags;
    // Searches the whole system-tags subtree in tree order. With no system-tags node the loop
    // never runs and the result is null.
    for (const TreeNode* n = root; n; n = n->nextWithin(root)) {
        if (!n->is(type)) continue;
        auto* rec = n->dataAs<Rec>();
        if (!rec) continue;
        // The two record types spell the id field differently (UniqueId and UniqueID), so the
        // branch is chosen at compile time.
        if constexpr (std::is_same_v<Rec, TSystemValueRec>) {
            if (rec->UniqueId == id) return rec;
        } else {
            if (rec->UniqueID == id) return rec;
        }
    }
    return nullptr;
}

void readSysValueItem(ReadContext& ctx, TreeNode& folder, int depth)
{
    DocumentReader& in = ctx.in;
    in.openElement();
    // Any node type other than a values group is read as a single value.
    if (in.readUInt8("NodeType") == ord(TNodeType::ntValuesGroup)) {
        checkReadDepth(depth + 1);
        const QString name = in.readText("Name");
        const auto store = static_cast<TStoreOption>(in.readUInt8("StoreOption"));
        TreeNode* group = MainTreeChildNodeByName(&folder, name);
        auto* rec = group && group->is(TNodeType::ntValuesGroup) ? group->dataAs<TValuesGroupRec>()
                                                                 : nullptr;
        // A group the configuration does not have: its content is skipped.
        if (rec) {
            rec->StoreOption = store;
            const int count = in.readCount("ValuesCount", {"SysValue"});
            for (int i = 0; i < count; ++i) readSysValueItem(ctx, *group, depth + 1);
        }
    } else {
        in.openElement();
        const auto id = static_cast<std::uint32_t>(in.readInt32("UniqueId"));
        const QString name = in.readText("Name");
        // Comment, ValueType and DecimalPlaces are read only to step past them; the built-in tag
        // keeps its own.
        in.readText("Comment");
        in.readUInt8("ValueType");
        const std::uint8_t options = in.readUInt8("Options");
        in.readUInt8("DecimalPlaces", 4);
        in.closeElement();
        // Actions and Options2 are read only when the id matches a built-in value; otherwise they
        // are not read here.
        if (auto* v = builtInTag<TSystemValueRec>(ctx.config, TNodeType::ntSystemValue, id)) {
            v->Options = TTagOptions::fromByte(options);
            readTagActions(ctx, v->Actions, name);
            v->Options2 = readOptions2(in);
        }
    }
    in.closeElement();
}

void readSysCommand(ReadContext& ctx)
{
    DocumentReader& in = ctx.in;
    in.openElement();
    const auto id = static_cast<std::uint32_t>(in.readInt32("UniqueID"));
    // The stored name and comment are dropped, because the command is matched by id alone.
    in.readText("Name");
    in.readText("Comment");
    const std::uint8_t group = in.readUInt8("AcceptGroup");
    const std::uint8_t reaction = in.readUInt8("CommandSendReaction");
    if (auto* c = builtInTag<TSystemCommandRec>(ctx.config, TNodeType::ntSystemCommand, id)) {
        // The accept group byte is assigned as stored, without a group lookup.
        c->AcceptGroup = group;
        c->CommandSendReaction = static_cast<TResultSendReaction>(reaction);
    }
    in.closeElement();
}

}  // namespace

void writeSystemTagsBlock(WriteContext& ctx)
{
    TreeNode* root = ctx.config.fSystemTags;
    auto* tags = root ? root->dataAs<TSystemTags>() : nullptr;
    // Without the system-tags node or its record, the block is left out of the document entirely.
    if (!tags) return;
    DocumentWriter& out = ctx.out;
    out.openElement("Block");
    out.writeUInt8("BlockType", ord(TNodeType::ntSystemTags));
    for (const auto& folder : root->children()) {
        out.openElement("SystemTagsItems");
        out.writeUInt8("nodeType", ord(folder->type()));
        // A folder that is not the values folder is written as a commands folder. Its node type
        // goes first so the reader can tell the two apart.
        if (folder->is(TNodeType::ntValuesFolder)) {
            const auto* rec = folder->dataAs<TValuesGroupRec>();
            out.writeUInt8("StoreOption", rec ? ord(rec->StoreOption) : 0);
            const auto items = writableChildren(ctx, *folder, true, sysValueProblem);
            out.writeBinaryUInt16("Count", static_cast<std::uint16_t>(items.size()));
            for (TreeNode* item : items) writeSysValueItem(ctx, *item, 0);
        } else {
            const auto items = writableChildren(ctx, *folder, true, sysCommandProblem);
            out.writeBinaryUInt16("SysCommandsCount", static_cast<std::uint16_t>(items.size()));
            for (TreeNode* item : items) writeSysCommand(ctx, *item->dataAs<TSystemCommandRec>());
        }
        out.closeElement();
    }
    // AskGroup follows the folder elements, and the reader takes it last, passing 1 as its
    // default.
    out.writeUInt16("AskGroup", ctx.groupRef(tags->AskGroup));
    out.closeElement();
}

void readSystemTagsBlock(ReadContext& ctx)
{
    DocumentReader& in = ctx.in;
    Configuration& config = ctx.config;
    // Exactly two SystemTagsItems elements are read, and each is told apart by its stored
    // nodeType, not by its position.
    for (int element = 0; element < 2; ++element) {
        in.openElement();
        if (in.readUInt8("nodeType") == ord(TNodeType::ntValuesFolder)) {
            // With no values folder in the configuration, the stored values of this element are
            // not read.
            if (TreeNode* folder = config.systemValuesFolder()) {
                if (auto* rec = folder->dataAs<TValuesGroupRec>())
                    rec->StoreOption = static_cast<TStoreOption>(in.readUInt8("StoreOption"));
                const int count = in.readCount("Count", {"SysValue"});
                for (int i = 0; i < count; ++i) readSysValueItem(ctx, *folder, 0);
            }
        } else {
            const int count = in.readCount("SysCommandsCount", {"SysCommand"});
            for (int i = 0; i < count; ++i) readSysCommand(ctx);
        }
        in.closeElement();
    }
    if (auto* tags = config.fSystemTags ? config.fSystemTags->dataAs<TSystemTags>() : nullptr)
        tags->AskGroup = in.readUInt16("AskGroup", 1);
}

}  // namespace telmara
