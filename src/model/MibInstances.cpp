/*
 * Builds the SNMP instance identifiers an import uses for each leaf. For columns of a table row
 * whose index is more than one plain integer, it reads the index text typed for the row. The text
 * is split into numbers and quoted texts, then each index is encoded into sub-ids by its type,
 * with the last integer index varied across the leaf's range. Other leaves get their low to high
 * instance ids appended to their own identifier. Ranges over kMaxMibInstancesPerObject instances
 * or malformed text give a refusal with no identifiers.
 */
#include "MibInstances.h"

#include <QCoreApplication>
#include <optional>

#include "MibImport.h"

namespace telmara {

namespace {

QString tr(const char* text)
{
    // Same translation context as MibImport.cpp.
    return QCoreApplication::translate("MibImport", text);
}

// Each typed number is checked against this as it is read, which also keeps the digit-by-digit sum
// within 64 bits; the high instance id is checked against it too.
constexpr std::uint64_t kMaxSubid = 4294967295u;

enum class IndexKind { Integer, Address, String, ObjectId, Unknown };

IndexKind kindOf(const MibObject* index)
{
    // Null, an index label not found in the module, gives Unknown and so a refusal when encoding.
    if (!index) return IndexKind::Unknown;
    switch (index->type) {
        case mibTypeInteger:
        case mibTypeInteger32:
        case mibTypeUnsigned32:
        case mibTypeUInteger:
        case mibTypeCounter:
        case mibTypeGauge:
        case mibTypeTimeTicks:
            return IndexKind::Integer;
        case mibTypeIpAddress:
        case mibTypeNetAddress:
            return IndexKind::Address;
        case mibTypeOctetString:
        case mibTypeOpaque:
        case mibTypeBitString:
        case mibTypeNsapAddress:
            return IndexKind::String;
        case mibTypeObjectId:
            return IndexKind::ObjectId;
        default:
            return IndexKind::Unknown;
    }
}

// An index with the kind its object's type gives it.
struct TypedIndex {
    MibIndex index;
    IndexKind kind = IndexKind::Unknown;
    // Taken from the index object; 0 for none found or no fixed size, in which case strings carry
    // a length prefix.
    std::uint32_t fixedLength = 0;
};

std::vector<TypedIndex> typedIndexes(const MibTree& tree, const MibObject& row)
{
    std::vector<TypedIndex> typed;
    for (const MibIndex& i : mibRowIndexes(tree, row)) {
        // Index objects are looked up by label in the row's own module.
        const MibObject* object = tree.findByLabel(i.label, row.module);
        typed.push_back({i, kindOf(object), object ? object->fixedLength : 0});
    }
    return typed;
}

// One value of the typed text: a number or a quoted text.
struct Token {
    // Which of the two fields holds the value.
    bool isText = false;
    std::uint64_t number = 0;
    // The text's UTF-8 bytes, so a non-ASCII character becomes several sub-ids.
    QByteArray text;
};

// Reads values separated by "." with blanks allowed around them. Example: 1 . "a\"b" . 7 gives 1,
// the text a"b, and 7. An unterminated quote, an empty value, a trailing "." or any other
// character gives nullopt.
std::optional<std::vector<Token>> tokensOf(const QString& typed)
{
    const QString s = typed.trimmed();
    std::vector<Token> tokens;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < s.size() && s[i].isSpace()) ++i;
    };
    while (true) {
        skipBlanks();
        Token t;
        if (i < s.size() && s[i] == u'"') {
            t.isText = true;
            QString text;
            for (++i;; ++i) {
                if (i >= s.size()) return std::nullopt;
                if (s[i] == u'"') break;
                if (s[i] == u'\\' && i + 1 < s.size()) ++i;
                text += s[i];
            }
            ++i;
            t.text = text.toUtf8();
        } else {
            const qsizetype start = i;
            while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
                t.number = t.number * 10 + static_cast<std::uint64_t>(s[i].unicode() - u'0');
                // Checked on each digit, so a long run of digits fails before it can grow further.
                if (t.number > kMaxSubid) return std::nullopt;
                ++i;
            }
            // No digits where a value was due, also for empty text.
            if (i == start) return std::nullopt;
        }
        tokens.push_back(std::move(t));
        skipBlanks();
        if (i == s.size()) return tokens;
        if (s[i] != u'.') return std::nullopt;
        ++i;
    }
}

QString numbersText(const std::vector<std::uint64_t>& numbers)
{
    QStringList parts;
    for (std::uint64_t n : numbers) parts << QString::number(n);
    // Example: 3, 97, 98 give "3.97.98".
    return parts.join(u'.');
}

// The sub-ids of the typed index values, or the reason there are none. `lastInteger` is set to
// the position of the last index's number when that index is an integer.
std::optional<std::vector<std::uint64_t>> encode(const std::vector<TypedIndex>& indexes,
                                                 const QString& typed, QString& error,
                                                 std::optional<std::size_t>& lastInteger)
{
    const auto tokens = tokensOf(typed);
    if (!tokens) {
        error = tr("they are not numbers and quoted texts separated by full stops");
        return std::nullopt;
    }
    std::vector<std::uint64_t> subids;
    std::size_t t = 0;
    const auto numberAt = [&](std::size_t at) -> std::optional<std::uint64_t> {
        if (at >= tokens->size() || (*tokens)[at].isText) return std::nullopt;
        return (*tokens)[at].number;
    };
    // Tokens are consumed left to right, one or more per index as its kind needs.
    for (std::size_t n = 0; n < indexes.size(); ++n) {
        const TypedIndex& index = indexes[n];
        const QString& label = index.index.label;
        if (t >= tokens->size()) {
            error = tr("the index %1 has no value").arg(label);
            return std::nullopt;
        }
        switch (index.kind) {
            case IndexKind::Integer: {
                const auto value = numberAt(t++);
                if (!value) {
                    error = tr("the index %1 needs a number").arg(label);
                    return std::nullopt;
                }
                // Remembers where the last index's integer sits so mibInstanceOids can step it
                // through the range.
                if (n + 1 == indexes.size()) lastInteger = subids.size();
                subids.push_back(*value);
                break;
            }
            case IndexKind::Address:
                // An address takes four numbered tokens, each 0 to 255.
                for (int part = 0; part < 4; ++part) {
                    const auto value = numberAt(t++);
                    if (!value || *value > 255) {
                        error = tr("the index %1 needs an address such as 192.168.1.1").arg(label);
                        return std::nullopt;
                    }
                    subids.push_back(*value);
                }
                break;
            case IndexKind::String: {
                const Token& token = (*tokens)[t++];
                if (!token.isText) {
                    error = tr("the index %1 needs a text in double quotes").arg(label);
                    return std::nullopt;
                }
                const auto length = static_cast<std::uint64_t>(token.text.size());
                if (index.fixedLength > 0 && length != index.fixedLength) {
                    error = tr("the index %1 needs a text of %2 bytes")
                                .arg(label)
                                .arg(index.fixedLength);
                    return std::nullopt;
                }
                // A string without fixed length or IMPLIED gets a length prefix. Example: "ab"
                // encodes as 2.97.98, and IMPLIED "ab" as 97.98.
                if (index.fixedLength == 0 && !index.index.implied) subids.push_back(length);
                for (char byte : token.text) subids.push_back(static_cast<std::uint8_t>(byte));
                break;
            }
            case IndexKind::ObjectId: {
                // Only the last index may be an object identifier, since it takes every remaining
                // number.
                if (n + 1 != indexes.size()) {
                    error = tr("the OBJECT IDENTIFIER index %1 is not the last one").arg(label);
                    return std::nullopt;
                }
                std::vector<std::uint64_t> parts;
                // Stops at the first text token or the end; a text left over then fails the count
                // check below.
                while (const auto value = numberAt(t)) {
                    parts.push_back(*value);
                    ++t;
                }
                if (parts.empty()) {
                    error = tr("the index %1 needs an object identifier").arg(label);
                    return std::nullopt;
                }
                // As with strings, a length prefix unless IMPLIED.
                if (!index.index.implied) subids.push_back(parts.size());
                subids.insert(subids.end(), parts.begin(), parts.end());
                break;
            }
            case IndexKind::Unknown:
                error = tr("the type of the index %1 is not known").arg(label);
                return std::nullopt;
        }
    }
    // Every token must be used; extra values refuse rather than being dropped.
    if (t != tokens->size()) {
        error = tr("there are more values than indexes");
        return std::nullopt;
    }
    return subids;
}

MibInstanceOids refused(const QString& error)
{
    // No identifiers, only the message.
    return {{}, error};
}

QString rangeTooLarge(const MibObject& leaf, std::int64_t low, std::int64_t high)
{
    return tr("The instance range of %1 (%2 to %3) holds more than %4 instances; nothing was "
              "imported.")
        .arg(leaf.label)
        .arg(low)
        .arg(high)
        .arg(kMaxMibInstancesPerObject);
}

}  // namespace

// A single, non-IMPLIED integer index uses the numeric range fields instead of text; a row without
// an index takes no text.
bool mibRowTakesIndexText(const MibTree& tree, const MibObject& row)
{
    const std::vector<TypedIndex> indexes = typedIndexes(tree, row);
    if (indexes.empty()) return false;
    return indexes.size() > 1 || indexes.front().kind != IndexKind::Integer ||
           indexes.front().index.implied;
}

QString mibDefaultIndexText(const MibTree& tree, const MibObject& row)
{
    QStringList values;
    for (const TypedIndex& i : typedIndexes(tree, row)) {
        // Any non-integer index leaves the default empty. Example: two integer indexes give "1.1".
        if (i.kind != IndexKind::Integer) return {};
        values << QStringLiteral("1");
    }
    return values.join(u'.');
}

MibInstanceOids mibInstanceOids(const MibTree& tree, const MibObject& leaf)
{
    // Identifiers start with a "." before the leaf's numeric identifier.
    const QString oid = QLatin1Char('.') + leaf.oid();
    const MibObject* row = leaf.parent;
    // Columns of a row with a single plain integer index fall through to the range branch below,
    // using the 1..1 ids set for them.
    if (row && row->isTableRow() && mibRowTakesIndexText(tree, *row)) {
        QString error;
        std::optional<std::size_t> last;
        const auto subids = encode(typedIndexes(tree, *row), leaf.instanceText, error, last);
        if (!subids)
            return refused(tr("The index values of %1 (%2) cannot be used: %3; nothing was "
                              "imported.")
                               .arg(leaf.label, leaf.instanceText, error));
        std::vector<std::uint64_t> instance = *subids;
        // The last index's typed value is the low id and the leaf's high id the top. Example: text
        // "3.5" with high 7 gives .oid.3.5, .oid.3.6 and .oid.3.7. Without a last integer index
        // there is one instance.
        const std::int64_t low = last ? static_cast<std::int64_t>(instance[*last]) : 0;
        const std::int64_t high = last ? std::max(low, leaf.highInstance) : low;
        // Checked before any identifier is built, so an oversized range refuses the whole import.
        if (high - low >= kMaxMibInstancesPerObject)
            return refused(rangeTooLarge(leaf, low, leaf.highInstance));
        if (high > static_cast<std::int64_t>(kMaxSubid))
            return refused(tr("The high instance id of %1 is too large; nothing was imported.")
                               .arg(leaf.label));
        MibInstanceOids result;
        for (std::int64_t n = low; n <= high; ++n) {
            if (last) instance[*last] = static_cast<std::uint64_t>(n);
            result.oids << oid + QLatin1Char('.') + numbersText(instance);
        }
        return result;
    }

    // One bare identifier without a low id, else the low id up to the high id (only the low
    // one when the high id is below it).
    if (leaf.lowInstance < 0) return {{oid}, {}};
    const std::int64_t high = std::max(leaf.lowInstance, leaf.highInstance);
    // Example: low 2 and high 0 give the single identifier ending .2; a range over the cap
    // refuses.
    if (high - leaf.lowInstance >= kMaxMibInstancesPerObject)
        return refused(rangeTooLarge(leaf, leaf.lowInstance, leaf.highInstance));
    MibInstanceOids result;
    for (std::int64_t n = leaf.lowInstance; n <= high; ++n)
        result.oids << oid + QLatin1Char('.') + QString::number(n);
    return result;
}

}  // namespace telmara
