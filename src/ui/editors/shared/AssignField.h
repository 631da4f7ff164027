#pragma once
// Stores a control's value into a record field and tells whether the field changed, so an
// editor reports only real changes to its host.

namespace telmara {

template <typename T>
bool assignField(T& field, const T& value)
{
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace telmara
