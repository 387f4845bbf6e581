// The process-wide field registry: for every field id, the table that has it and its place in
// that table class's field list. Ids outside the registry count as not registered.
#pragma once

struct TFieldRegistryEntry
{
    int tableId = -1;
    int index = -1;
    bool registered = false;
};

// Field ids run from 1 to 636 (the XML names); the registry has a slot for each.
constexpr int kFieldRegistrySize = 637;

// Allocates the registry when it does not exist yet and clears every registered flag.
void ResetFieldRegistry();
void FreeFieldRegistry();
// Records where fieldId is defined (allocating the registry on first use); false for an id
// outside the registry.
bool SetFieldRegistryEntry(int fieldId, int tableId, int index);
namespace fieldregistry {
// The registry's entries, or null before the first registration (owned by FieldRegistry.cpp).
extern TFieldRegistryEntry* gEntries;
} // namespace fieldregistry

// The entry of fieldId, or nullptr when the id is out of range or the registry does not exist.
// Inline: every field read asks it.
inline const TFieldRegistryEntry* FindFieldRegistryEntry(int fieldId)
{
    TFieldRegistryEntry* entries = fieldregistry::gEntries;
    if (!entries || fieldId < 0 || fieldId >= kFieldRegistrySize)
        return nullptr;
    return &entries[fieldId];
}
