#pragma once
// How a control of the channel editor writes one field of the shown channel: the control
// hands a write to the editor, which runs it unless the editor is filling itself and then
// does what follows every store.

#include <functional>

namespace telmara {

struct TCommChannelRec;

// Writes one field of the channel; true when the record changed.
using ChannelWrite = std::function<bool(TCommChannelRec&)>;
using ChannelStore = std::function<void(const ChannelWrite&)>;

// Writes `value` into `field`; true when the field changed.
template <typename Field, typename Value>
bool assignField(Field& field, Value value)
{
    const auto converted = static_cast<Field>(value);
    if (field == converted) return false;
    field = converted;
    return true;
}

}  // namespace telmara
