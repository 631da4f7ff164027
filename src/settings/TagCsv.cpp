/*
 * Exchanges the Modbus values and commands of one device, or the values of one values group, as a
 * CSV table. Export writes a UTF-8 BOM and the header, then one row per value, with its group path
 * below the values folder in the Group column; a device also gets one row per command. Import
 * parses the text, checks the header, then has RowChecker turn each data row into a PendingTag
 * while collecting problems by line. Groups are created and tags added through TreeAdder only when
 * no row had a problem, and the device subtree is then sorted. nodeAtCaptionPath finds a node from
 * captions separated by "->".
 */
#include "TagCsv.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>

#include "CsvText.h"
#include "model/CommRecords.h"
#include "model/CommandEditRules.h"
#include "model/Configuration.h"
#include "model/ModbusTagChoices.h"
#include "model/ModelError.h"
#include "model/RecordFields.h"
#include "model/TagNames.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"
#include "model/TreeSort.h"
#include "model/ValueEditRules.h"
#include "model/ValueTypes.h"

namespace telmara {

namespace {

// Messages are translated in the "TagCsv" context.
QString tr(const char* text)
{
    return QCoreApplication::translate("TagCsv", text);
}

const QString kKind = QStringLiteral("Kind");
const QString kGroup = QStringLiteral("Group");
const QString kValue = QStringLiteral("Value");
const QString kCommand = QStringLiteral("Command");

// Kind, Group, the value fields, then the command fields a value does not have.
QStringList header()
{
    // Columns 0 and 1 are always Kind and Group; rowOf and unusedColumnsEmpty depend on that.
    QStringList columns{kKind, kGroup};
    for (const auto& f : valueRecordFields()) columns << QLatin1String(f.name);
    // A field that both records have appears once, so value rows and command rows share its
    // column.
    for (const auto& f : commandRecordFields())
        if (!columns.contains(QLatin1String(f.name))) columns << QLatin1String(f.name);
    return columns;
}

bool isModbusDevice(const TreeNode& node)
{
    return node.is(TNodeType::ntDevice) && node.dataAs<TDeviceRec>();
}

// The device of `node` and where its values go: the device's values folder, or the group.
struct Target {
    TreeNode* device = nullptr;
    TreeNode* values = nullptr;
};

Target targetOf(const TreeNode& node)
{
    Target t;
    if (isModbusDevice(node)) {
        t.device = const_cast<TreeNode*>(&node);
        // There is no break, so if a device had several values folders, the last one would be
        // used.
        for (const auto& c : node.children())
            if (c->is(TNodeType::ntValuesFolder)) t.values = c.get();
    } else if (node.is(TNodeType::ntValuesGroup)) {
        // A values group counts only when the nearest device above it is a Modbus device.
        TreeNode* device = nearestAncestorOfType(&node, TNodeType::ntDevice);
        if (device && isModbusDevice(*device)) {
            t.device = device;
            t.values = const_cast<TreeNode*>(&node);
        }
    }
    if (!t.device || !t.values)
        throw UserError(
            tr("Tags are exchanged as a table only with a Modbus device or one of "
               "its values groups"));
    return t;
}

TreeNode* commandsFolder(const TreeNode& device)
{
    for (const auto& c : device.children())
        if (c->is(TNodeType::ntCommandsFolder)) return c.get();
    return nullptr;
}

template <class R>
QStringList rowOf(const QString& kind, const QString& group, const R& rec,
                  const std::vector<FieldAccess<R>>& fields, const QStringList& columns)
{
    // Every cell starts empty, so the columns of the other record type stay blank. Each field name
    // is found among the columns because header() was built from both field lists.
    QStringList row(columns.size());
    row[0] = kind;
    row[1] = group;
    for (const auto& f : fields) row[columns.indexOf(QLatin1String(f.name))] = f.get(rec);
    return row;
}

// One row read and checked, ready to be added.
struct PendingTag {
    QStringList groupPath;
    std::unique_ptr<TValueRec> value;
    std::unique_ptr<TCommandRec> command;
};

class RowChecker {
public:
    RowChecker(Configuration& config, const Target& target, bool commandsAllowed)
        : config_(config), target_(target), commandsAllowed_(commandsAllowed)
    {
    }

    // The tag of `row`, or null with the reasons in `problems`.
    std::optional<PendingTag> check(const CsvRow& row, const QStringList& columns,
                                    std::vector<CsvRowProblem>& problems)
    {
        // line_, failed_ and problems_ are reset for each row, while used_ keeps the names of all
        // earlier rows.
        line_ = row.line;
        failed_ = false;
        problems_ = &problems;
        // A row of the wrong width is reported once and not examined further, because its cells
        // cannot be matched to columns.
        if (row.fields.size() != columns.size()) {
            fail(tr("The row has %1 fields; the header names %2")
                     .arg(row.fields.size())
                     .arg(columns.size()));
            return std::nullopt;
        }
        const auto cell = [&](const QString& column) {
            // Cells are looked up by header name, so the imported columns may come in any order.
            return row.fields[columns.indexOf(column)];
        };
        PendingTag tag;
        const QString group = cell(kGroup);
        // Example: "A/B" gives the path A, B, while "A//B" or "A/ " has an empty segment and
        // fails. An empty cell places the value directly in the values folder.
        if (!group.isEmpty()) tag.groupPath = group.split(u'/');
        for (const QString& g : tag.groupPath)
            if (g.trimmed().isEmpty()) fail(tr("The group \"%1\" has an empty name").arg(group));

        const QString kind = cell(kKind);
        if (kind == kValue) {
            tag.value = std::make_unique<TValueRec>();
            setFields(*tag.value, valueRecordFields(), row, columns);
            unusedColumnsEmpty(valueRecordFields(), row, columns, kValue);
            // Each later check runs only if everything before it passed, so a bad field text gets
            // its own message rather than follow-on ones.
            if (!failed_) checkValue(*tag.value);
            if (!failed_) checkNames(tag.value->Name, tag.value->Alias);
        } else if (kind == kCommand) {
            // Commands are allowed only when the import target is a device, and this problem ends
            // the row at once.
            if (!commandsAllowed_) {
                fail(tr("Commands belong to a device, not to a values group"));
                return std::nullopt;
            }
            if (!tag.groupPath.isEmpty()) fail(tr("Commands are not in values groups"));
            tag.command = std::make_unique<TCommandRec>();
            setFields(*tag.command, commandRecordFields(), row, columns);
            unusedColumnsEmpty(commandRecordFields(), row, columns, kCommand);
            if (!failed_) checkCommand(*tag.command);
            if (!failed_) checkNames(tag.command->Name, tag.command->Alias);
        } else {
            fail(tr("The kind \"%1\" is neither \"Value\" nor \"Command\"").arg(kind));
        }
        // All of this row's problems have been recorded by now; any one of them drops the tag.
        if (failed_) return std::nullopt;
        return tag;
    }

private:
    void fail(const QString& message)
    {
        // fail records the problem and lets checking go on, so one row can report several
        // problems.
        failed_ = true;
        problems_->push_back({line_, message});
    }

    template <class R>
    void setFields(R& rec, const std::vector<FieldAccess<R>>& fields, const CsvRow& row,
                   const QStringList& columns)
    {
        for (const auto& f : fields) {
            const QString& text = row.fields[columns.indexOf(QLatin1String(f.name))];
            // Each field's set() parses the cell text. A false return is reported with the field
            // name and the text.
            if (!f.set(rec, text))
                fail(tr("%1: \"%2\" is no valid value").arg(QLatin1String(f.name), text));
        }
    }

    template <class R>
    void unusedColumnsEmpty(const std::vector<FieldAccess<R>>& fields, const CsvRow& row,
                            const QStringList& columns, const QString& kind)
    {
        // Starts at column 2 to skip Kind and Group, which every row may fill.
        for (qsizetype i = 2; i < columns.size(); ++i) {
            const bool used = std::any_of(fields.begin(), fields.end(), [&](const auto& f) {
                return columns[i] == QLatin1String(f.name);
            });
            // Example: a Value row with text in a column that only commands have fails, naming
            // that column.
            if (!used && !row.fields[i].isEmpty())
                fail(tr("%1: a %2 has no such field; leave it empty").arg(columns[i], kind));
        }
    }

    static bool knownType(std::uint8_t type)
    {
        const auto choices = modbusValueTypeChoices();
        return std::any_of(choices.begin(), choices.end(),
                           [type](const ValueTypeChoice& c) { return c.code == type; });
    }
    static bool knownFunction(std::span<const FunctionChoice> functions, std::uint8_t number)
    {
        return std::any_of(functions.begin(), functions.end(),
                           [number](const FunctionChoice& f) { return f.number == number; });
    }

    void checkValue(const TValueRec& v)
    {
        if (!knownFunction(modbusReadFunctions(), v.ReadFunc))
            fail(tr("ReadFunc: %1 is no read function").arg(v.ReadFunc));
        if (!knownType(v.ValueType)) fail(tr("ValueType: %1 is no value type").arg(v.ValueType));
        // The allowed type, bit use and highest bit number depend on the read function, the bit
        // option and the value type together, as valueTypeControls reports them.
        const bool useBit = v.Options.contains(TTagOption::toUseBit);
        const ValueTypeControls c = valueTypeControls(v.ReadFunc, useBit, v.ValueType);
        if (c.onlyBoolean && v.ValueType != valuetype::Boolean)
            fail(tr("ValueType: a bit is read as Boolean (%1)").arg(valuetype::Boolean));
        if (useBit && !c.useBitEnabled) fail(tr("UseBit: not with this read function"));
        if (useBit && v.BitNum > c.maxBitNumber)
            fail(tr("BitNum: at most %1 for this type").arg(c.maxBitNumber));
        // Reading and CommandSendReaction are valid only when their number indexes an existing
        // entry of the matching text list.
        if (static_cast<int>(v.Reading) >= valueReadingTexts().size())
            fail(tr("Reading: %1 is no read-out choice").arg(static_cast<int>(v.Reading)));
        if (v.DecimalPlaces > kMaxDecimalPlaces)
            fail(tr("DecimalPlaces: at most %1").arg(kMaxDecimalPlaces));
    }

    void checkCommand(const TCommandRec& c)
    {
        if (!knownFunction(modbusWriteFunctions(), c.WriteFunc))
            fail(tr("WriteFunc: %1 is no write function").arg(c.WriteFunc));
        if (!knownType(c.ValueType)) fail(tr("ValueType: %1 is no value type").arg(c.ValueType));
        const CommandTypeControls controls = commandTypeControls(c.WriteFunc, c.ValueType);
        if (controls.onlyBoolean && c.ValueType != valuetype::Boolean)
            fail(tr("ValueType: a bit is written as Boolean (%1)").arg(valuetype::Boolean));
        // ValsCount must be from 1 up to the maximum that this write function and type allow.
        if (c.ValsCount < 1 || c.ValsCount > controls.maxValueCount)
            fail(tr("ValsCount: from 1 to %1 for this type").arg(controls.maxValueCount));
        // -1 and kEmptyGroupId are accepted without a lookup; any other id must belong to an
        // existing recipient group.
        if (c.AcceptGroup != -1 && c.AcceptGroup != kEmptyGroupId &&
            !config_.recipients().groupById(c.AcceptGroup))
            fail(tr("AcceptGroup: no group has the id %1").arg(c.AcceptGroup));
        if (static_cast<int>(c.CommandSendReaction) >= commandResultTexts().size())
            fail(tr("CommandSendReaction: %1 is no reply choice")
                     .arg(static_cast<int>(c.CommandSendReaction)));
    }

    // Names and aliases must be valid and unused in the device and in the rows before.
    void checkNames(const QString& name, const QString& alias)
    {
        const QString names[] = {name, alias};
        for (const QString& n : names) {
            // The name is always checked, even when empty, but an empty alias is skipped.
            if (n.isEmpty() && &n != &names[0]) continue;  // no alias
            try {
                checkForBadCharactersInName(n, false);
            } catch (const UserError& e) {
                // A bad character ends the checks for that name only; the alias is still checked.
                fail(e.message());
                continue;
            }
            if (!isValidTagIdentifier(n)) {
                fail(tr("\"%1\" is no valid tag name").arg(n));
            } else if (IsTagNameExists(n, nullptr, target_.device) || used_.contains(n.toUpper())) {
                fail(tr("The name \"%1\" is already used in the device").arg(n));
            }
        }
        // Both names are recorded even when one of them failed, so a later row that reuses them is
        // reported too.
        used_.insert(name.toUpper());
        if (!alias.isEmpty()) used_.insert(alias.toUpper());
    }

    Configuration& config_;
    Target target_;
    bool commandsAllowed_;
    QSet<QString> used_;
    std::vector<CsvRowProblem>* problems_ = nullptr;
    int line_ = 0;
    bool failed_ = false;
};

TreeNode* groupAt(TreeAdder& adder, TreeNode* base, const QStringList& path)
{
    TreeNode* node = base;
    for (const QString& name : path) {
        TreeNode* next = nullptr;
        for (const auto& c : node->children())
            if (c->is(TNodeType::ntValuesGroup) && c->caption() == name) next = c.get();
        if (!next) {
            TValuesGroupRec rec;
            rec.Name = name;
            // A missing group is created through the adder, so later rows with the same path find
            // it and share it.
            next = adder.addValuesGroup(node, &rec, name);
        }
        node = next;
    }
    return node;
}

}  // namespace

QByteArray exportTagCsv(const TreeNode& node)
{
    const Target target = targetOf(node);
    const QStringList columns = header();
    QByteArray out(kUtf8Bom);
    out += csvRow(columns);
    const TreeNode* base = target.values;
    // Walks the whole values subtree, not only direct children, so values inside groups are
    // exported too.
    for (const TreeNode* n = base->firstChild(); n; n = n->nextWithin(base)) {
        const auto* value = n->dataAs<TValueRec>();
        if (!value || !n->is(TNodeType::ntValue)) continue;
        QStringList groups;
        // Example: for a value in base/A/B the loop meets B, then A, prepending each, so the Group
        // cell reads "A/B".
        for (const TreeNode* p = n->parent(); p && p != base; p = p->parent())
            groups.prepend(p->caption());
        out += csvRow(rowOf(kValue, groups.join(u'/'), *value, valueRecordFields(), columns));
    }
    // Commands are exported only when the node itself is a device; a values-group export has none.
    if (node.is(TNodeType::ntDevice))
        if (const TreeNode* commands = commandsFolder(*target.device))
            for (const auto& c : commands->children())
                if (const auto* command = c->dataAs<TCommandRec>())
                    out += csvRow(rowOf(kCommand, {}, *command, commandRecordFields(), columns));
    return out;
}

TagCsvImport importTagCsv(Configuration& config, TreeNode& node, QByteArrayView csv)
{
    const Target target = targetOf(node);
    TagCsvImport result;
    const CsvParse parsed = parseCsv(csv);
    if (!parsed.error.isEmpty()) {
        // The parser's message is passed through tr together with its line, and no rows are
        // checked.
        result.problems.push_back({parsed.errorLine, tr(parsed.error.toLatin1().constData())});
        return result;
    }
    if (parsed.rows.empty()) {
        result.problems.push_back({0, tr("The file has no header row")});
        return result;
    }
    const QStringList expected = header();
    const CsvRow& head = parsed.rows.front();
    QStringList columns = head.fields;
    // A repeated column is reported once for each of its occurrences.
    for (const QString& c : columns)
        if (!expected.contains(c) || columns.count(c) > 1)
            result.problems.push_back(
                {head.line, tr("The column \"%1\" is unknown or repeated").arg(c)});
    for (const QString& c : expected)
        if (!columns.contains(c))
            result.problems.push_back({head.line, tr("The column \"%1\" is missing").arg(c)});
    // Header problems stop the import before any row is looked at.
    if (!result.problems.empty()) return result;

    RowChecker checker(config, target, node.is(TNodeType::ntDevice));
    std::vector<PendingTag> pending;
    for (std::size_t i = 1; i < parsed.rows.size(); ++i)
        if (auto tag = checker.check(parsed.rows[i], columns, result.problems))
            pending.push_back(std::move(*tag));
    // Nothing is added if any row failed, so the import is all or nothing.
    if (!result.problems.empty()) return result;

    TreeAdder adder(config);
    for (const PendingTag& tag : pending) {
        if (tag.value) {
            TreeNode* at = groupAt(adder, target.values, tag.groupPath);
            // Each value goes to its group path below the target's values folder, with missing
            // groups created on the way.
            adder.addValue(at, tag.value.get(), {}, {});
            ++result.values;
        } else {
            // Commands go straight to the device; the row check rejected any that had a group
            // path.
            adder.addCommand(target.device, tag.command.get(), {}, {});
            ++result.commands;
        }
    }
    // The whole device subtree is sorted, even when the target was one of its values groups.
    sortSubtree(*target.device);
    return result;
}

TreeNode* nodeAtCaptionPath(Configuration& config, const QString& path)
{
    TreeNode* node = &config.root();
    // Example: "A -> B" finds the root child captioned "A", then that node's child "B". Each part
    // is trimmed before comparing, and the first matching child is taken.
    for (const QString& caption : path.split(QStringLiteral("->"))) {
        TreeNode* next = nullptr;
        for (const auto& c : node->children())
            if (c->caption() == caption.trimmed()) {
                next = c.get();
                break;
            }
        // Any step without a matching child gives null.
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

}  // namespace telmara
