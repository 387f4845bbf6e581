// The field registry's storage.
#include "data/model/FieldRegistry.h"

#include <memory>

namespace {
// Owns the entries. gEntries mirrors its raw pointer so that the inline FindFieldRegistryEntry can
// read without a call.
std::unique_ptr<TFieldRegistryEntry[]> gRegistry;

void AllocateRegistry()
{
    gRegistry = std::make_unique<TFieldRegistryEntry[]>(kFieldRegistrySize);
    // The array and its mirror must change together. FreeFieldRegistry nulls the mirror first, so
    // lookups then answer nullptr.
    fieldregistry::gEntries = gRegistry.get();
}
} // namespace

TFieldRegistryEntry* fieldregistry::gEntries = nullptr;

void ResetFieldRegistry()
{
    if (!gRegistry)
        AllocateRegistry();
    // Only the flags are cleared. Table ids and indices stay until SetFieldRegistryEntry
    // overwrites them.
    for (int i = 0; i < kFieldRegistrySize; ++i)
        gRegistry[i].registered = false;
}

void FreeFieldRegistry()
{
    fieldregistry::gEntries = nullptr;
    gRegistry.reset();
}

bool SetFieldRegistryEntry(int fieldId, int tableId, int index)
{
    if (fieldId < 0 || fieldId >= kFieldRegistrySize)
        return false;
    if (!gRegistry)
        AllocateRegistry();
    // Registering the same id again overwrites the earlier entry without notice.
    gRegistry[fieldId] = {tableId, index, true};
    return true;
}
