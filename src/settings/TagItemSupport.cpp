/*
 * Builds the bracketed tag references, the save and read limits, the item error reports, and the
 * caption bookkeeping that the tag blocks share. Every save limit goes through failSave, which
 * throws UserError, so a save stops at the first list that is too long or the first group nested
 * too deep. ItemTree keeps a stack of caption scopes, one per open values container.
 * enterValuesContainer must come before the nodes appended below a container, and
 * leaveValuesContainer after them. ItemTree::append records each caption in every scope that is
 * already collected, and uniqueGroupCaption collects the innermost scope the first time it needs
 * it.
 */
#include "TagItemSupport.h"

#include "model/ModelError.h"

namespace telmara {

namespace {

// The field width of 8 is a minimum, so the address is padded with zeros but never cut: 0x1a2b
// becomes "00001a2b", and a longer address keeps all its digits.
QString hexReference(const void* p)
{
    return QStringLiteral("%1").arg(reinterpret_cast<quintptr>(p), 8, 16, QLatin1Char('0'));
}

}  // namespace

QString fullTagReference(const QString& prefix, const QString& name)
{
    // Example: prefix "var" and name "Level" give "[var.Level]".
    return u'[' + prefix + u'.' + name + u']';
}

QString shortTagReference(const QString& name)
{
    QString reference;
    reference.reserve(name.size() + 2);
    reference.append(u'[').append(name).append(u']');
    return reference;
}

void writeOptions2(DocumentWriter& out, EnumSet<TTagOption2> options2)
{
    out.writeBinaryUInt8("Options2", options2.toByte());
    out.writeXmlUInt8("doActionsAlways", options2.contains(TTagOption2::toDoActionsAlways));
}

EnumSet<TTagOption2> readOptions2(DocumentReader& in)
{
    // Masking with 1 keeps only the first flag, so an XML value of 3 reads back as 1.
    if (in.human()) return EnumSet<TTagOption2>::fromByte(in.readUInt8("doActionsAlways") & 1);
    return EnumSet<TTagOption2>::fromByte(in.readUInt8("Options2"));
}

void failSave(const QString& reason)
{
    throw UserError(QStringLiteral("Error saving settings %1").arg(reason));
}

std::size_t checkedCount(std::size_t size, std::size_t limit, const QString& owner,
                         const QString& what)
{
    // Only sizes above the limit fail: with the UInt16 limit, 65535 items pass and 65536 fail.
    if (size > limit)
        failSave(QStringLiteral("\"%1\" holds more than %2 %3").arg(owner).arg(limit).arg(what));
    return size;
}

void checkListSize(std::size_t size, const TreeNode& owner)
{
    checkedCount(size, kMaxStoredListSize, owner.caption(), QStringLiteral("items"));
}

void checkWriteDepth(int depth)
{
    // The writer and the reader share one bound, so a depth of 64 passes both and 65 fails both.
    if (depth > kMaxGroupDepth)
        failSave(QStringLiteral("groups are nested more than %1 levels deep").arg(kMaxGroupDepth));
}

void checkReadDepth(int depth)
{
    if (depth > kMaxGroupDepth)
        throw UserError(
            QStringLiteral("Corrupted settings file: groups are nested more than %1 levels deep")
                .arg(kMaxGroupDepth));
}

QString itemErrorMessage(const TreeNode& node, const QString& error, bool detailed)
{
    // Without detail, the caller's text comes back unchanged.
    if (!detailed) return error;
    // A node with no parent reports an empty parent caption.
    const TreeNode* parent = node.parent();
    // The node is its own node record here; the record it carries is its data.
    return QStringLiteral("exception : \"%1\"").arg(error) +
           QStringLiteral("\nparent node text \"%1\"").arg(parent ? parent->caption() : QString()) +
           QStringLiteral("\nnode text \"%1\"").arg(node.caption()) +
           QStringLiteral("\nnode data \"%1\"").arg(hexReference(&node)) +
           QStringLiteral("\nnode type %1").arg(static_cast<int>(node.type())) +
           QStringLiteral("\nPNodeRec data \"%1\"").arg(hexReference(node.data()));
}

void reportItemError(const WriteContext& ctx, const TreeNode& node, const QString& error,
                     bool detailed)
{
    // With no callback set, nothing is reported.
    if (ctx.options.reportItemError)
        ctx.options.reportItemError(itemErrorMessage(node, error, detailed));
}

TreeNode* appendItemNode(TreeNode& parent, TNodeType type, const QString& caption, int image,
                         std::unique_ptr<Record> record)
{
    auto node = std::make_unique<TreeNode>(type, caption, image);
    // A null record leaves the node without data.
    if (record) node->setOwnedData(std::move(record));
    return parent.appendChild(std::move(node));
}

TreeNode* ItemTree::append(TreeNode& parent, TNodeType type, const QString& caption, int image,
                           std::unique_ptr<Record> record)
{
    // Scopes that are not yet collected read this caption from the tree when they are collected,
    // so only collected scopes take it now.
    for (Scope& scope : scopes_)
        if (scope.collected) scope.captions.insert(caption);
    return appendItemNode(parent, type, caption, image, std::move(record));
}

void ItemTree::enterValuesContainer(const TreeNode& container)
{
    scopes_.emplace_back();
    scopes_.back().container = &container;
}

void ItemTree::leaveValuesContainer()
{
    // A leave without a matching enter is ignored rather than failing.
    if (!scopes_.empty()) scopes_.pop_back();
}

QString ItemTree::uniqueGroupCaption(const QString& wanted)
{
    // With no open container or an empty caption there is nothing to check against.
    if (scopes_.empty() || wanted.isEmpty()) return wanted;
    Scope& scope = scopes_.back();
    if (!scope.collected) {
        // Every node below the container was appended while its scope was open.
        scope.collected = true;
        // nextWithin walks the whole subtree of the container, not just its direct children.
        for (const TreeNode* n = scope.container->firstChild(); n;
             n = n->nextWithin(scope.container)) {
            scope.captions.insert(n->caption());
        }
    }
    if (!scope.captions.contains(wanted)) return wanted;
    // Captions are only ever added while a container is open, so a number found taken
    // stays taken and the search for the same name can resume where it stopped.
    int n = scope.nextNumber.value(wanted, 1);
    QString candidate;
    for (;; ++n) {
        candidate = wanted + QLatin1Char(' ') + QString::number(n);
        if (!scope.captions.contains(candidate)) break;
    }
    scope.nextNumber.insert(wanted, n + 1);
    return candidate;
}

}  // namespace telmara
