#pragma once
// The instance identifiers an imported MIB object is read at: ".0" for a scalar, the index
// values encoded after the column's identifier for a table column.
//
// A row indexed by one integer (the common case) takes a range of numbers, low to high. A row
// with several indexes or an index that is no integer (a string, an address, an IMPLIED
// index) takes its index values as text, in the index's order, separated by full stops:
//   1.3            two integer indexes
//   "eth0"         an OCTET STRING, encoded as its length and its bytes (without the length
//                  when IMPLIED or of a fixed size)
//   7.192.168.1.1  an integer and an IpAddress
// When the last index is an integer, the high instance id runs it from the typed value up.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "MibTree.h"

namespace telmara {

// More instances than this per object are refused: a range of free integers could ask for
// billions of values.
inline constexpr std::int64_t kMaxMibInstancesPerObject = 1000;

// Whether a table row's instances are typed as index values (see above) rather than a range
// of numbers.
bool mibRowTakesIndexText(const MibTree& tree, const MibObject& row);
// The index values a row taking index text starts with: 1 for every integer index, empty when
// any index is of another kind.
QString mibDefaultIndexText(const MibTree& tree, const MibObject& row);

struct MibInstanceOids {
    QStringList oids;  // with a leading "."
    QString error;     // why the object's instances cannot be made; oids empty then
};

// The identifiers a leaf imports as, from its instance fields: one per instance.
MibInstanceOids mibInstanceOids(const MibTree& tree, const MibObject& leaf);

}  // namespace telmara
