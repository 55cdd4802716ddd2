// deleteIfDestructible: how a meta object frees the description or class object it holds.
#pragma once

namespace tesk {

/// A meta object owns what its data word holds only when that says it may be deleted.
template <class Held>
void deleteIfDestructible(void* data)
{
    auto* held = static_cast<Held*>(data);
    if (held && held->isDestructible())
        delete held;
}

} // namespace tesk
