#include "TagReferenceScan.h"

#include <QHash>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "TagReferences.h"
#include "TreeNode.h"

namespace telmara {

namespace {

// The letter case folding the reference search compares with, one UTF-16 unit at a time.
char16_t folded(char16_t c)
{
    if (c < 128) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    if (QChar::isSurrogate(c)) return c;
    return QChar::toCaseFolded(c);
}

std::uint64_t foldedHash(QStringView text)
{
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (QChar c : text) h = (h ^ folded(c.unicode())) * 1099511628211ull;
    return h;
}

bool foldedEqual(QStringView text, QStringView foldedKey)
{
    if (text.size() != foldedKey.size()) return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (folded(text[i].unicode()) != foldedKey[i].unicode()) return false;
    return true;
}

QString foldedCopy(const QString& text)
{
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = QChar(folded(text[i].unicode()));
    return out;
}

// Whether the text holds `pattern` (a bracketed, upper-cased reference), compared as the
// rename compares.
bool containsPattern(QStringView text, const QString& pattern)
{
    const qsizetype m = pattern.size();
    for (qsizetype from = 0; (from = text.indexOf(u'[', from)) >= 0 && from + m <= text.size();
         ++from) {
        qsizetype k = 1;
        while (k < m && folded(text[from + k].unicode()) == folded(pattern[k].unicode())) ++k;
        if (k == m) return true;
    }
    return false;
}

// Tags by the folded text of a reference, in an open-addressing table: a delete check
// looks up every reference of the configuration, so a lookup must cost little more than
// reading the reference.
class FoldedTable {
public:
    void add(const QString& key, int tag)
    {
        const QString foldedKey = foldedCopy(key);
        const std::uint64_t h = foldedHash(foldedKey);
        for (Entry& e : entries_)
            if (e.hash == h && e.key == foldedKey) {
                e.tags.push_back(tag);
                return;
            }
        entries_.push_back({h, foldedKey, {tag}});
        minLength_ = std::min(minLength_, key.size());
        maxLength_ = std::max(maxLength_, key.size());
    }

    // Builds the slots once every key is added.
    void seal()
    {
        std::size_t size = 16;
        while (size < entries_.size() * 2) size *= 2;
        slots_.assign(size, -1);
        for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
            std::size_t s = entries_[i].hash & (size - 1);
            while (slots_[s] >= 0) s = (s + 1) & (size - 1);
            slots_[s] = i;
        }
    }

    const std::vector<int>* find(QStringView text) const
    {
        if (text.size() < minLength_ || text.size() > maxLength_) return nullptr;
        const std::uint64_t h = foldedHash(text);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = h & mask; slots_[s] >= 0; s = (s + 1) & mask) {
            const Entry& e = entries_[slots_[s]];
            if (e.hash == h && foldedEqual(text, e.key)) return &e.tags;
        }
        return nullptr;
    }

private:
    struct Entry {
        std::uint64_t hash;
        QString key;
        std::vector<int> tags;
    };
    std::vector<Entry> entries_;
    std::vector<int> slots_;
    qsizetype minLength_ = std::numeric_limits<qsizetype>::max();
    qsizetype maxLength_ = 0;
};

// The tags keyed by the text between the brackets of a reference to them.
class TagLookup {
public:
    explicit TagLookup(const std::vector<ScannedTag>& tags)
    {
        for (int i = 0; i < static_cast<int>(tags.size()); ++i) {
            const QString name = tags[i].name.toUpper();
            const QString prefix = tags[i].prefix.toUpper();
            const QString full = prefix + u'.' + name;
            // A closing bracket inside a name ends the reference early, so such a tag is
            // searched for the way the rename does.
            if (full.contains(u']')) {
                odd_.push_back({i, prefix, u'[' + name + u']', u'[' + full + u']'});
                continue;
            }
            full_.add(full, i);
            short_[prefix].add(name, i);
        }
        full_.seal();
        for (FoldedTable& t : short_) t.seal();
    }

    // The tags short references name in the context (an upper-cased prefix), or null.
    const FoldedTable* shortNamesIn(const QString& contextUC) const
    {
        const auto it = short_.constFind(contextUC);
        return it == short_.constEnd() ? nullptr : &*it;
    }

    // Calls `found` with every tag a reference in `text` names, short references looked up
    // in `shortNames`. A tag may be reported repeatedly.
    template <typename Found>
    void match(QStringView text, const QString& contextUC, const FoldedTable* shortNames,
               Found&& found) const
    {
        const auto lookUp = [&](QStringView content) {
            if (const std::vector<int>* tags = full_.find(content))
                for (int i : *tags) found(i);
            if (shortNames)
                if (const std::vector<int>* tags = shortNames->find(content))
                    for (int i : *tags) found(i);
        };
        // Every opening bracket starts a reference that ends at the next closing bracket.
        const char16_t* d = text.utf16();
        qsizetype firstOpen = -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (d[i] == u'[') {
                if (firstOpen < 0) firstOpen = i;
            } else if (d[i] == u']' && firstOpen >= 0) {
                for (qsizetype k = firstOpen; k < i; ++k)
                    if (d[k] == u'[') lookUp(text.sliced(k + 1, i - k - 1));
                firstOpen = -1;
            }
        }
        for (const OddTag& t : odd_)
            if ((t.prefixUC == contextUC && containsPattern(text, t.shortPattern)) ||
                containsPattern(text, t.fullPattern))
                found(t.index);
    }

private:
    struct OddTag {
        int index;
        QString prefixUC;
        QString shortPattern;
        QString fullPattern;
    };
    FoldedTable full_;
    QHash<QString, FoldedTable> short_;  // by upper-cased prefix
    std::vector<OddTag> odd_;
};

}  // namespace

std::vector<QStringList> findTagReferences(TreeNode& treeRoot, const std::vector<ScannedTag>& tags,
                                           const Record* skipNodeWithData, const TreeNode* skipNode)
{
    std::vector<QStringList> places(tags.size());
    if (tags.empty()) return places;
    TagLookup lookup(tags);
    std::vector<int> seenAt(tags.size(), -1);  // the last node that referred to each tag
    std::vector<int> found;
    int nodeIndex = 0;
    QString lastContext;
    const FoldedTable* shortNames = lookup.shortNamesIn(lastContext);
    forEachTreeReferenceTexts(
        treeRoot, skipNodeWithData, skipNode,
        [&](TreeNode& n, const NodeReferenceTexts& texts, const QString& context) {
            found.clear();
            if (context != lastContext) {
                lastContext = context;
                shortNames = lookup.shortNamesIn(context);
            }
            const auto note = [&](int tag) {
                if (seenAt[tag] == nodeIndex) return;
                seenAt[tag] = nodeIndex;
                found.push_back(tag);
            };
            forEachNodeReferenceText(
                texts, [&](const QString& text) { lookup.match(text, context, shortNames, note); });
            if (!found.empty()) {
                const QString path = n.path().join(QStringLiteral("->"));
                for (int tag : found)
                    places[tag].append(
                        path + QStringLiteral(" (%1.%2)").arg(tags[tag].prefix, tags[tag].name));
            }
            ++nodeIndex;
        });
    return places;
}

}  // namespace telmara
