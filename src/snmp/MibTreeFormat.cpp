#include "MibTreeFormat.h"

#include <limits>

namespace telmara {

namespace {

const QByteArray kHeader = "TELMARA-MIB 2";
const QByteArray kEnd = "END";

// Works on UTF-8 bytes. Only backslash, tab, LF and CR are escaped, so a written field can never
// hold a field separator or a line break; "a<TAB>b" becomes a, backslash, t, b. Bytes of
// multi-byte characters never equal these ASCII values, so they pass through unchanged.
QByteArray escaped(const QString& text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

[[noreturn]] void fail(int line, const char* what)
{
    throw MibFormatError("line " + std::to_string(line) + ": " + what);
}

// The length limit applies to the escaped bytes, before decoding. A backslash must be followed by
// one of the four letters that escaped() writes; any other letter fails, and so does a backslash
// at the very end, as in "x\".
QString unescaped(const QByteArray& field, int line)
{
    if (field.size() > kMibFormatMaxText) fail(line, "text too long");
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps past the backslash to the escaped character, and fails when the field ends there.
        if (++i == field.size()) fail(line, "escape at the end of a field");
        switch (field[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                fail(line, "unknown escape");
        }
    }
    return QString::fromUtf8(out);
}

// A decimal number from `min` to `max`, digits only (a leading "-" when min is negative).
std::int64_t number(const QByteArray& field, std::int64_t min, std::int64_t max, int line)
{
    // A "-" counts as a sign only when min is negative; with min 0 the field "-5" fails the digit
    // check instead. Leading zeros are accepted, so "007" gives 7. No more than 19 digits are
    // allowed, which keeps the unsigned accumulation below 2^64.
    qsizetype i = 0;
    const bool negative = !field.isEmpty() && field[0] == '-' && min < 0;
    if (negative) ++i;
    if (i == field.size() || field.size() - i > 19) fail(line, "bad number");
    std::uint64_t value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') fail(line, "bad number");
        value = value * 10 + static_cast<std::uint64_t>(field[i] - '0');
    }
    // Anything above the int64 maximum is refused before the sign is applied, so the negation
    // cannot overflow.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        fail(line, "number out of range");
    const auto signedValue =
        negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    if (signedValue < min || signedValue > max) fail(line, "number out of range");
    return signedValue;
}

// Words are split on spaces, with empty words skipped. A word that is just "*" leaves an empty
// label and fails.
std::vector<MibIndex> indexesFrom(const QString& text, int line)
{
    std::vector<MibIndex> indexes;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        MibIndex index;
        index.implied = word.startsWith(QLatin1Char('*'));
        index.label = index.implied ? word.mid(1) : word;
        if (index.label.isEmpty()) fail(line, "empty index label");
        indexes.push_back(std::move(index));
    }
    return indexes;
}

QByteArray indexesText(const std::vector<MibIndex>& indexes)
{
    QByteArray text;
    for (const MibIndex& i : indexes) {
        if (!text.isEmpty()) text += ' ';
        if (i.implied) text += '*';
        text += escaped(i.label);
    }
    return text;
}

// Writes the 11 fields that the reader's "N" branch expects. Children are written right after
// their parent at depth + 1, in their stored order, and the reader requires that order to be
// non-decreasing by sub-id.
void writeObject(QByteArray& out, const MibObject& o, int depth)
{
    out += "N\t" + QByteArray::number(depth) + '\t' + QByteArray::number(o.subid) + '\t' +
           QByteArray::number(o.type) + '\t' + QByteArray::number(o.access) + '\t' +
           escaped(o.label) + '\t' + escaped(o.module) + '\t' + escaped(o.augments) + '\t' +
           indexesText(o.indexes) + '\t' + QByteArray::number(o.fixedLength) + '\t' +
           escaped(o.description) + '\n';
    for (const auto& child : o.children) writeObject(out, *child, depth + 1);
}

}  // namespace

QByteArray writeMibReadResult(const MibReadResult& result)
{
    QByteArray out = kHeader + '\n';
    for (const MibMessage& m : result.messages)
        out += "M\t" + QByteArray::number(static_cast<int>(m.level)) + '\t' +
               QByteArray::number(m.file) + '\t' + escaped(m.text) + '\n';
    for (int file : result.failedFiles) out += "F\t" + QByteArray::number(file) + '\n';
    for (const MibMissingModule& m : result.missingModules)
        out += "I\t" + QByteArray::number(m.file) + '\t' + escaped(m.module) + '\n';
    for (const auto& root : result.tree.roots) writeObject(out, *root, 0);
    out += kEnd + '\n';
    return out;
}

MibReadResult readMibReadResult(const QByteArray& bytes)
{
    // The size is checked before splitting, so oversized input is refused without being split into
    // lines.
    if (bytes.size() > kMibFormatMaxBytes) fail(0, "too large");
    // Output ending in "END\n" splits into a final empty element; "TELMARA-MIB 2\nEND\n" gives
    // three elements, the last one "". This is why a single empty line is allowed after END.
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.front() != kHeader) fail(1, "not a MIB tree");

    MibReadResult result;
    std::vector<MibObject*> path;  // the last object read at each depth
    int objects = 0;
    bool ended = false;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const int line = static_cast<int>(n + 1);
        const QByteArray& text = lines[n];
        if (ended) {
            // After END, only an empty last element may follow; any other line fails.
            if (!text.isEmpty() || n + 1 != lines.size()) fail(line, "data after the end");
            continue;
        }
        if (text == kEnd) {
            ended = true;
            continue;
        }
        // A line with the wrong field count for its tag falls through to "unknown line". An empty
        // line in the middle splits into one empty field and fails the same way.
        const QList<QByteArray> f = text.split('\t');
        if (f[0] == "M" && f.size() == 4) {
            if (result.messages.size() >= kMibFormatMaxMessages) fail(line, "too many messages");
            MibMessage m;
            m.level = static_cast<MibMessage::Level>(number(f[1], 0, 2, line));
            // A file of -1 marks a message that belongs to no file; failed files must be 0 or
            // more.
            m.file = static_cast<int>(number(f[2], -1, std::numeric_limits<int>::max(), line));
            m.text = unescaped(f[3], line);
            result.messages.push_back(std::move(m));
        } else if (f[0] == "F" && f.size() == 2) {
            const int file =
                static_cast<int>(number(f[1], 0, std::numeric_limits<int>::max(), line));
            // Failed files must be strictly ascending, so a repeated file fails as well.
            if (!result.failedFiles.empty() && file <= result.failedFiles.back())
                fail(line, "files out of order");
            result.failedFiles.push_back(file);
        } else if (f[0] == "I" && f.size() == 3) {
            if (result.missingModules.size() >= kMibFormatMaxMissingModules)
                fail(line, "too many missing modules");
            MibMissingModule m;
            m.file = static_cast<int>(number(f[1], -1, std::numeric_limits<int>::max(), line));
            m.module = unescaped(f[2], line);
            if (m.module.isEmpty()) fail(line, "empty module name");
            result.missingModules.push_back(std::move(m));
        } else if (f[0] == "N" && f.size() == 11) {
            // Objects are counted before any field is parsed, so a long run of bad lines still
            // stops at the limit.
            if (++objects > kMibFormatMaxObjects) fail(line, "too many objects");
            const auto depth = static_cast<std::size_t>(number(f[1], 0, kMibFormatMaxDepth, line));
            // With path holding the objects at depths 0 and 1, a depth-2 line becomes a child of
            // path[1], while a depth-3 line has no parent and fails.
            if (depth > path.size()) fail(line, "object without a parent");
            auto o = std::make_unique<MibObject>();
            o->subid = static_cast<std::uint32_t>(
                number(f[2], 0, std::numeric_limits<std::uint32_t>::max(), line));
            o->type = static_cast<int>(number(f[3], 0, 1000, line));
            o->access = static_cast<int>(number(f[4], 0, 1000, line));
            o->label = unescaped(f[5], line);
            o->module = unescaped(f[6], line);
            o->augments = unescaped(f[7], line);
            o->indexes = indexesFrom(unescaped(f[8], line), line);
            o->fixedLength = static_cast<std::uint32_t>(number(f[9], 0, 0xffff, line));
            o->description = unescaped(f[10], line);
            auto& siblings = depth == 0 ? result.tree.roots : path[depth - 1]->children;
            // Equal sub-ids pass; only a decrease fails, which matches the writer keeping ties in
            // their order.
            if (!siblings.empty() && siblings.back()->subid > o->subid)
                fail(line, "siblings out of order");
            MibObject* added = nullptr;
            if (depth == 0) {
                siblings.push_back(std::move(o));
                added = siblings.back().get();
            } else {
                // A child is attached through appendChild, and the pointer it returns becomes this
                // depth's entry in path.
                added = path[depth - 1]->appendChild(std::move(o));
            }
            // Entries deeper than this object are dropped, so the next deeper line attaches to
            // this object and not to an older branch.
            path.resize(depth);
            path.push_back(added);
        } else {
            fail(line, "unknown line");
        }
    }
    // A text without an END line is refused, and the error names the last line.
    if (!ended) fail(static_cast<int>(lines.size()), "the tree ends early");
    return result;
}

}  // namespace telmara
