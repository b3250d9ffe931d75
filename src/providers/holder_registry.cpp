/*
 * Finds slots by a linear search in registration order, so the first one wins for a type added
 * twice, and destroys the holders.
 */
#include "providers/holder_registry.h"

HolderRegistry::~HolderRegistry()
{
    // Slots created in the order 2, 0, 1 are emptied as 1, 0, 2.
    for (auto it = m_creationOrder.rbegin(); it != m_creationOrder.rend(); ++it)
        m_slots[*it].instance.reset();
}

std::vector<std::type_index> HolderRegistry::registeredTypes() const
{
    std::vector<std::type_index> types;
    for (const Slot &slot : m_slots)
        types.push_back(slot.type);
    return types;
}

// The pointer holds only until add() grows the vector.
HolderRegistry::Slot *HolderRegistry::find(std::type_index type)
{
    for (Slot &slot : m_slots) {
        if (slot.type == type)
            return &slot;
    }
    return nullptr;
}

const HolderRegistry::Slot *HolderRegistry::find(std::type_index type) const
{
    for (const Slot &slot : m_slots) {
        if (slot.type == type)
            return &slot;
    }
    return nullptr;
}
