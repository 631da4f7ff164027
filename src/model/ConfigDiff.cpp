/*
 * Flattens each configuration into a map from node path to its record's fields, adds the
 * subscribers and groups as extra paths, and merges the two sorted maps. Paths on one side only
 * become Added or Removed. Paths on both sides go to compareFields, which matches fields by name.
 * formatDifference turns each result into one review line, quoting values with quoted.
 */
#include "ConfigDiff.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

#include "Configuration.h"
#include "RecordFields.h"
#include "TreeNode.h"

namespace telmara {

namespace {

// Every node of a configuration by its path, with the fields of its record.
using FieldsByPath = std::map<QString, QList<RecordField>>;

// The second node with path "A->B" in walk order is stored as "A->B #2", so equal paths stay
// distinct keys.
FieldsByPath collect(const Configuration& config)
{
    FieldsByPath out;
    QSet<const Record*> listed;  // pins share one record: it is listed at its first node
    QHash<QString, int> seen;
    const TreeNode& root = config.root();
    for (const TreeNode* n = root.firstChild(); n; n = n->nextWithin(&root)) {
        QString path = n->path().join(QStringLiteral("->"));
        const int repeat = ++seen[path];
        if (repeat > 1) path += QStringLiteral(" #%1").arg(repeat);
        QList<RecordField> fields;
        // A later node sharing an already listed record gets no fields, so that record's fields
        // are compared once, at its first node.
        if (const Record* r = n->data(); r && !listed.contains(r)) {
            listed.insert(r);
            fields = recordFields(*r);
        }
        out.emplace(path, std::move(fields));
    }
    const Recipients& recipients = config.recipients();
    for (const Subscriber& s : recipients.subscribers()) {
        QList<RecordField> f;
        f << RecordField{QStringLiteral("Name"), s.Name} << RecordField{"Tel", s.Tel}
          << RecordField{"Active", s.Active ? "1" : "0"}
          << RecordField{"SendSMS", s.SendSMS ? "1" : "0"} << RecordField{"Email", s.Email}
          << RecordField{"SendEmail", s.SendEmail ? "1" : "0"}
          << RecordField{"Telegram", s.Telegram}
          << RecordField{"SendTelegram", s.SendTelegram ? "1" : "0"};
        // emplace keeps the first entry for a key, so a second subscriber with the same Id is not
        // compared.
        out.emplace(QStringLiteral("Recipients->#%1").arg(s.Id), std::move(f));
    }
    for (const RecipientGroup& g : recipients.groups()) {
        QList<RecordField> f;
        f << RecordField{QStringLiteral("GroupName"), g.GroupName}
          << RecordField{"AbonentIDsComaSeparated", g.AbonentIDsComaSeparated};
        out.emplace(QStringLiteral("Recipient groups->#%1").arg(g.GroupID), std::move(f));
    }
    return out;
}

void compareFields(const QString& path, const QList<RecordField>& before,
                   const QList<RecordField>& after, std::vector<ConfigDifference>& out)
{
    // If `after` repeats a field name, the last one wins the lookup.
    QHash<QString, const RecordField*> afterByName;
    for (const RecordField& f : after) afterByName.insert(f.name, &f);
    QSet<QString> beforeNames;
    for (const RecordField& f : before) {
        beforeNames.insert(f.name);
        const RecordField* other = afterByName.value(f.name);
        if (!other) {
            // A field only in `before` is reported as Changed with no new value (hasNew false).
            out.push_back(
                {ConfigDifference::Kind::Changed, path, f.name, f.value, {}, true, false});
        } else if (other->value != f.value) {
            out.push_back({ConfigDifference::Kind::Changed, path, f.name, f.value, other->value});
        }
    }
    // Fields only in `after` follow, in their own order, after all the fields of `before`.
    for (const RecordField& f : after)
        if (!beforeNames.contains(f.name))
            out.push_back(
                {ConfigDifference::Kind::Changed, path, f.name, {}, f.value, false, true});
}

// Example: the text say "hi" becomes "say \"hi\"".
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out + u'"';
}

}  // namespace

std::vector<ConfigDifference> diffConfigurations(const Configuration& before,
                                                 const Configuration& after)
{
    const FieldsByPath a = collect(before);
    const FieldsByPath b = collect(after);
    std::vector<ConfigDifference> out;
    auto i = a.begin();
    auto j = b.begin();
    // Both maps are sorted by path: one merge finds every removed, added and common node.
    while (i != a.end() || j != b.end()) {
        // Example: keys {A, C} against {B, C} give Removed A, Added B, then C's fields. Both
        // std::maps order QString keys by operator<, so they step in the same order.
        if (j == b.end() || (i != a.end() && i->first < j->first)) {
            out.push_back({ConfigDifference::Kind::Removed, i->first, {}, {}, {}});
            ++i;
        } else if (i == a.end() || j->first < i->first) {
            out.push_back({ConfigDifference::Kind::Added, j->first, {}, {}, {}});
            ++j;
        } else {
            compareFields(i->first, i->second, j->second, out);
            ++i;
            ++j;
        }
    }
    return out;
}

QString formatDifference(const ConfigDifference& d)
{
    switch (d.kind) {
        case ConfigDifference::Kind::Added:
            return QStringLiteral("+ ") + d.path;
        case ConfigDifference::Kind::Removed:
            return QStringLiteral("- ") + d.path;
        case ConfigDifference::Kind::Changed:
            break;
    }
    // Changed lands here. A missing side prints (none) instead of an empty quoted value, so an
    // absent field and an empty one read differently.
    return QStringLiteral("~ %1: %2: %3 -> %4")
        .arg(d.path, d.field, d.hadOld ? quoted(d.oldValue) : QStringLiteral("(none)"),
             d.hasNew ? quoted(d.newValue) : QStringLiteral("(none)"));
}

}  // namespace telmara
