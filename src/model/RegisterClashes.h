#pragma once
// Modbus values of one device that read each other's registers, and values whose type the
// read function cannot deliver. The editors store each value on its own, so such a pair is
// only seen when the whole device is looked at: the modem would read one value's registers
// as part of another's.

#include <QString>
#include <cstdint>
#include <vector>

namespace telmara {

class Configuration;
class TreeNode;

struct RegisterClash {
    enum class Kind {
        // The value reads registers another value of its device also reads, without both
        // reading exactly the same registers as the same type.
        Overlap,
        // A bit function (01, 02) with a type other than Boolean, or a code that is no Modbus
        // value type.
        TypeForFunction,
    };
    Kind kind = Kind::Overlap;
    const TreeNode* value = nullptr;
    const TreeNode* other = nullptr;  // the value it overlaps; null for TypeForFunction
    QString description;              // English, for reports: what clashes with what
};

// In tree order of `value`. Values reading exactly the same registers as the same type (a
// second scaling, another bit of one register) are repeats, not clashes.
std::vector<RegisterClash> findRegisterClashes(const Configuration& config);

}  // namespace telmara
