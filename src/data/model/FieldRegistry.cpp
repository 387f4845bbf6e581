// The field registry's storage.
#include "data/model/FieldRegistry.h"

#include <memory>

namespace {
std::unique_ptr<TFieldRegistryEntry[]> gRegistry;
}

void ResetFieldRegistry()
{
    if (!gRegistry)
        gRegistry = std::make_unique<TFieldRegistryEntry[]>(kFieldRegistrySize);
    for (int i = 0; i < kFieldRegistrySize; ++i)
        gRegistry[i].registered = false;
}

void FreeFieldRegistry()
{
    gRegistry.reset();
}

bool SetFieldRegistryEntry(int fieldId, int tableId, int index)
{
    if (fieldId < 0 || fieldId >= kFieldRegistrySize)
        return false;
    if (!gRegistry)
        gRegistry = std::make_unique<TFieldRegistryEntry[]>(kFieldRegistrySize);
    gRegistry[fieldId] = {tableId, index, true};
    return true;
}

const TFieldRegistryEntry* FindFieldRegistryEntry(int fieldId)
{
    if (!gRegistry || fieldId < 0 || fieldId >= kFieldRegistrySize)
        return nullptr;
    return &gRegistry[fieldId];
}
