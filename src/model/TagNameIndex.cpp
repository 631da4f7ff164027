/*
 * Builds a set of the names in use with one walk of a scope, then answers lookups and counter
 * requests from that set alone. insert lets a caller record each name it hands out, so later
 * makeUnique calls in the same run avoid it. uniqueChildCaption uses the same counter but asks the
 * tree through MainTreeChildNodeByName for each candidate.
 */
#include "TagNameIndex.h"

#include "Configuration.h"
#include "GpioRecords.h"
#include "TagRecords.h"
#include "TreeNode.h"

namespace telmara {

namespace {

// Tries `wanted`, then "wanted 1", "wanted 2" and so on, until exists says the text is free. With
// "Pump" and "Pump 1" taken, the result is "Pump 2".
template <typename Exists>
QString withCounter(const QString& wanted, Exists exists)
{
    if (wanted.isEmpty() || !exists(wanted)) return wanted;
    for (int n = 1;; ++n) {
        QString candidate = wanted + QLatin1Char(' ') + QString::number(n);
        if (!exists(candidate)) return candidate;
    }
}

}  // namespace

TagNameIndex::TagNameIndex(const TreeNode& scope)
{
    // Empty texts are skipped, so an unset alias never makes the empty name look taken.
    auto add = [this](const QString& s) {
        if (!s.isEmpty()) names_.insert(s);
    };
    // nextWithin walks the whole subtree of scope, scope itself included.
    for (const TreeNode* n = &scope; n; n = n->nextWithin(&scope)) {
        switch (n->type()) {
            case TNodeType::ntValue:
            case TNodeType::ntCommand:
                if (const auto* tag = n->dataAs<TDeviceTag>()) {
                    add(tag->Name);
                    add(tag->Alias);
                }
                break;
            case TNodeType::ntVariable:
                if (const auto* var = n->dataAs<TVariableRec>()) {
                    add(var->Name);
                    add(var->Alias);
                }
                break;
            case TNodeType::ntInput:
            case TNodeType::ntOutput:
                if (const TPinConfig* pin = n->pin()) {
                    // A pin node counts the name that matches its role (the input name or the
                    // output name) together with the pin's alias.
                    add(n->is(TNodeType::ntInput) ? pin->NameAsInput : pin->NameAsOutput);
                    add(pin->Alias);
                }
                break;
            case TNodeType::ntVariablesGroup:
                add(n->caption());
                break;
            default:
                break;
        }
    }
}

bool TagNameIndex::contains(const QString& name) const
{
    const QString trimmed = name.trimmed();
    // The query is trimmed; a query that is blank after trimming is never in use.
    return !trimmed.isEmpty() && names_.contains(trimmed);
}

void TagNameIndex::insert(const QString& name)
{
    // Stored as given, without trimming, unlike the lookup in contains.
    if (!name.isEmpty()) names_.insert(name);
}

QString TagNameIndex::makeUnique(const QString& wanted) const
{
    // Only reads the set. The result is not recorded, so a caller must insert it to keep a later
    // makeUnique from returning it again.
    return withCounter(wanted, [this](const QString& s) { return contains(s); });
}

QString uniqueChildCaption(const TreeNode& node, const QString& wanted)
{
    return withCounter(wanted,
                       [&node](const QString& s) { return MainTreeChildNodeByName(&node, s); });
}

}  // namespace telmara
