#pragma once
// The object tree of loaded MIB modules, copied out of the MIB parser so that the import and
// the window never hold the parser's own structures. The codes are the parser's.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace telmara {

// The parser's type codes of the objects that carry a value.
enum MibType : int {
    mibTypeOther = 0,
    mibTypeObjectId = 1,
    mibTypeOctetString = 2,
    mibTypeInteger = 3,
    mibTypeNetAddress = 4,
    mibTypeIpAddress = 5,
    mibTypeCounter = 6,
    mibTypeGauge = 7,
    mibTypeTimeTicks = 8,
    mibTypeOpaque = 9,
    mibTypeNull = 10,
    mibTypeCounter64 = 11,
    mibTypeBitString = 12,
    mibTypeNsapAddress = 13,
    mibTypeUInteger = 14,
    mibTypeUnsigned32 = 15,
    mibTypeInteger32 = 16,
};

enum MibAccess : int {
    mibAccessReadOnly = 18,
    mibAccessReadWrite = 19,
    mibAccessWriteOnly = 20,
    mibAccessNoAccess = 21,
    mibAccessReadCreate = 48,
    mibAccessNotify = 67,
};

// An instance id field that does not apply to the object (the field is hidden).
inline constexpr std::int64_t kMibInstanceNotApplicable = -2;

struct MibIndex {
    QString label;
    bool implied = false;
    bool operator==(const MibIndex&) const = default;
};

struct MibObject {
    QString label;
    std::uint32_t subid = 0;
    int type = mibTypeOther;
    int access = 0;
    std::vector<MibIndex> indexes;  // the INDEX clause of a table row, in order
    QString augments;               // the row this row AUGMENTS, empty for none
    QString description;
    QString module;
    // The length of an OCTET STRING whose size is fixed (SIZE (6)), 0 for any other: such a
    // string is an index without a length in front.
    std::uint32_t fixedLength = 0;
    MibObject* parent = nullptr;                       // not owned
    std::vector<std::unique_ptr<MibObject>> children;  // by ascending sub-id

    // What the import window keeps per object: the mark and the instance range.
    bool checked = false;
    std::int64_t lowInstance = kMibInstanceNotApplicable;
    std::int64_t highInstance = kMibInstanceNotApplicable;
    // Rows whose index is not one integer (several indexes, a string, an address) and their
    // columns: the index values as typed, e.g. 1."eth0"; the last one, when an integer,
    // runs up to highInstance.
    QString instanceText;

    MibObject* appendChild(std::unique_ptr<MibObject> child);
    // "1.3.6.1.2.1.1.1": the sub-ids from the root down.
    QString oid() const;
    bool isTableRow() const { return !indexes.empty() || !augments.isEmpty(); }
    // An OBJECT-TYPE whose syntax the parser could not resolve (its type comes from a module
    // that was not found): it has an access but no type code.
    bool hasUnresolvedType() const
    {
        return type == mibTypeOther && access != 0 && children.empty();
    }
};

// The roots of the loaded tree (iso, ccitt, joint-iso-ccitt, as far as loaded).
struct MibTree {
    std::vector<std::unique_ptr<MibObject>> roots;

    bool empty() const { return roots.empty(); }
    // Objects in depth-first order.
    template <typename F>
    void forEach(F&& visit) const
    {
        for (const auto& root : roots) visitAll(*root, visit);
    }
    // The object named `label`, one of `module` first; null when none is.
    const MibObject* findByLabel(const QString& label, const QString& module = {}) const;

private:
    template <typename F>
    static void visitAll(MibObject& object, F& visit)
    {
        visit(object);
        for (const auto& child : object.children) visitAll(*child, visit);
    }
};

}  // namespace telmara
