/*
 * Writes and reads the variables block and its "Variable" elements, each of which is either a
 * variable or a group holding further elements. writeVariableItem recurses into groups, writes
 * only the children variableItemProblem accepts, and passes depth + 1 so checkWriteDepth can
 * refuse trees too deep to reopen. readVariableItem mirrors this: it picks a group or a variable
 * by the stored NodeType and checks the same depth. StartValue is kept in an int64 and is written
 * as an integer or as a double, depending on varType.
 */
#include <bit>

#include "ActionsBlock.h"
#include "TagBlocks.h"
#include "TagItemSupport.h"
#include "VariableItems.h"
#include "model/Configuration.h"
#include "model/RecordDefaults.h"
#include "model/TagRecords.h"
#include "model/ValueTypes.h"

namespace telmara {

namespace {

// This byte tells a group element from a variable element.
constexpr std::uint8_t kGroupNodeType = ord(TNodeType::ntVariablesGroup);
constexpr std::uint8_t kVariableNodeType = ord(TNodeType::ntVariable);

void writeVariable(WriteContext& ctx, const TVariableRec& v)
{
    DocumentWriter& out = ctx.out;
    out.writeUInt8("NodeType", kVariableNodeType);
    out.writeInt32("UniqueId", static_cast<std::int32_t>(v.UniqueId));
    out.writeText("Name", v.Name);
    out.writeText("Alias", v.Alias);
    out.writeUInt8("varType", v.varType);
    // For non-integer types the field holds the bits of a double, and bit_cast writes the number
    // itself: bits 0x3FF8000000000000 are written as 1.5.
    if (isIntegerValueType(v.varType))
        out.writeInt64("StartValue", v.StartValue);
    else
        out.writeFloat64("StartValue", std::bit_cast<double>(v.StartValue));
    out.writeUInt8("Options", v.Options.toByte());
    // IgnoreChange exists only when this flag is set, and readVariable tests the same flag, so the
    // Options byte has to come before it.
    if (v.Options.contains(TTagOption::toUseIgnoreInterval))
        out.writeFloat32("IgnoreChange", v.IgnoreChange);
    // Example: a variable named "Level" gets "[var.Level]", which is passed twice to writeActions.
    const QString reference = fullTagReference(QStringLiteral("var"), v.Name);
    writeActions(ctx, v.Actions, reference, reference);
    out.writeBool("UseInitialValue", v.UseInitialValue);
    out.writeText("Formula", v.Formula);
    out.writeUInt8("DecimalPlaces", v.DecimalPlaces);
    out.writeUInt8("VariableOptions", v.VariableOptions.toByte());
}

void readVariable(ReadContext& ctx, ItemTree& tree, TreeNode& container)
{
    DocumentReader& in = ctx.in;
    auto v = std::make_unique<TVariableRec>();
    // The record keeps whatever id AcquireUniqueId returns for the stored one, not the stored id
    // itself.
    v->UniqueId = ctx.config.AcquireUniqueId(static_cast<std::uint32_t>(in.readInt32("UniqueId")));
    v->Name = in.readText("Name");
    v->Alias = in.readText("Alias");
    v->varType = in.readUInt8("varType");
    // This is the reverse of the writer: a double that is read goes back into the int64 as its bit
    // pattern.
    v->StartValue = isIntegerValueType(v->varType)
                        ? in.readInt64("StartValue")
                        : std::bit_cast<std::int64_t>(in.readFloat64("StartValue"));
    v->Options = TTagOptions::fromByte(in.readUInt8("Options"));
    // This matches the writer's condition, so IgnoreChange is read only when it was written.
    if (v->Options.contains(TTagOption::toUseIgnoreInterval))
        v->IgnoreChange = in.readFloat32("IgnoreChange");
    readTagActions(ctx, v->Actions, v->Name);
    v->UseInitialValue = in.readBool("UseInitialValue");
    v->Formula = in.readText("Formula");
    v->DecimalPlaces = in.readUInt8("DecimalPlaces", 4);
    v->VariableOptions = TVariableOptions::fromByte(in.readUInt8("VariableOptions"));
    // The caption is copied before the call because the order in which call arguments are set up
    // is unspecified, and the record could be moved before v->Name is read.
    const QString caption = v->Name;
    tree.append(container, TNodeType::ntVariable, caption, image::Variable, std::move(v));
}

void readVariableGroup(ReadContext& ctx, ItemTree& tree, TreeNode& container, int depth)
{
    // The depth is checked before the group node is appended, so a document nested too deep fails
    // without adding that group.
    checkReadDepth(depth + 1);
    DocumentReader& in = ctx.in;
    const QString name = in.readText("Name");
    auto rec = newVariableGroup(name);
    rec->StoreOption = static_cast<TStoreOption>(in.readUInt8("StoreOption"));
    TreeNode* group = tree.append(container, TNodeType::ntVariablesGroup, name,
                                  image::VariablesGroup, std::move(rec));
    const int count = in.readCount("VariableCount", {"Variable"});
    // Each child is read below the new group at depth + 1.
    for (int i = 0; i < count; ++i) readVariableItem(ctx, tree, *group, depth + 1);
}

}  // namespace

QString variableItemProblem(const TreeNode& node)
{
    // A node of the right type but without its record is refused, and so is any other type.
    if (node.is(TNodeType::ntVariablesGroup))
        return node.dataAs<TVariableGroup>() ? QString()
                                             : QStringLiteral("variables group without record");
    if (node.is(TNodeType::ntVariable))
        return node.dataAs<TVariableRec>() ? QString() : QStringLiteral("variable without record");
    return QStringLiteral("unexpected node of type %1 among variables")
        .arg(static_cast<int>(node.type()));
}

void writeVariableItem(WriteContext& ctx, TreeNode& node, int depth, bool detailedErrors)
{
    DocumentWriter& out = ctx.out;
    out.openElement("Variable");
    // The group branch needs both the record and the node type; any other node is written as a
    // variable only if it carries a TVariableRec.
    if (auto* group = node.dataAs<TVariableGroup>();
        group && node.is(TNodeType::ntVariablesGroup)) {
        // The group itself adds one level: a top-level group, at depth 0, checks 1.
        checkWriteDepth(depth + 1);
        out.writeUInt8("NodeType", kGroupNodeType);
        out.writeText("Name", group->Name);
        out.writeUInt8("StoreOption", ord(group->StoreOption));
        // Children are filtered before the count is written, so the count matches the elements
        // that follow.
        const auto items = writableChildren(ctx, node, detailedErrors, variableItemProblem);
        out.writeBinaryUInt16("VariableCount", static_cast<std::uint16_t>(items.size()));
        for (TreeNode* child : items) writeVariableItem(ctx, *child, depth + 1, detailedErrors);
    } else if (const auto* v = node.dataAs<TVariableRec>()) {
        writeVariable(ctx, *v);
    }
    out.closeElement();
}

void readVariableItem(ReadContext& ctx, ItemTree& tree, TreeNode& container, int depth)
{
    ctx.in.openElement();
    readVariableItemBody(ctx, tree, container, ctx.in.readUInt8("NodeType"), depth);
    ctx.in.closeElement();
}

void readVariableItemBody(ReadContext& ctx, ItemTree& tree, TreeNode& container,
                          std::uint8_t nodeType, int depth)
{
    // Any NodeType other than the group's, including unknown values, is read as a variable.
    if (nodeType == kGroupNodeType)
        readVariableGroup(ctx, tree, container, depth);
    else
        readVariable(ctx, tree, container);
}

void writeVariablesBlock(WriteContext& ctx)
{
    TreeNode* root = ctx.config.fVariables;
    auto* common = root ? root->dataAs<TVariablesCommon>() : nullptr;
    // Without the variables root or its common record, no block element is written at all.
    if (!common) return;
    DocumentWriter& out = ctx.out;
    out.openElement("Block");
    out.writeUInt8("BlockType", ord(TNodeType::ntVariables));
    // The record keeps a missing group: the variables editor shows the gap.
    out.writeUInt16("AskGroup", ctx.groupRef(common->AskGroup, false));
    out.writeUInt8("StoreOption", ord(common->StoreOption));
    // Top-level items report problems without node details.
    const auto items = writableChildren(ctx, *root, false, variableItemProblem);
    out.writeBinaryUInt16("VariablesCount", static_cast<std::uint16_t>(items.size()));
    for (TreeNode* child : items) writeVariableItem(ctx, *child, 0, false);
    out.closeElement();
}

void readVariablesBlock(ReadContext& ctx)
{
    TreeNode* root = ctx.config.fVariables;
    auto* common = root ? root->dataAs<TVariablesCommon>() : nullptr;
    // The reader likewise reads nothing when the root or its common record is missing.
    if (!common) return;
    DocumentReader& in = ctx.in;
    common->AskGroup = in.readUInt16("AskGroup");
    common->StoreOption = static_cast<TStoreOption>(in.readUInt8("StoreOption"));
    // One ItemTree serves the whole block, and no values container is entered on it here.
    ItemTree tree;
    const int count = in.readCount("VariablesCount", {"Variable"});
    for (int i = 0; i < count; ++i) readVariableItem(ctx, tree, *root, 0);
}

}  // namespace telmara
