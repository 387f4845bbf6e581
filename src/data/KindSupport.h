// KindSupport: short names for the schema rows of the object kinds and the creation of the
// sub-objects that a new object owns.
#pragma once

#include "data/TBrelloquin.h"
#include "data/TFieldDefinition.h"

// Link table of a link field that may point into any table.
constexpr int kAnyTable = -2;
constexpr int kStoreGame = TFieldDefinition::eStorageGame;
constexpr int kStoreSaveGame = TFieldDefinition::eStorageSaveGame;
constexpr int kStoreBoth = TFieldDefinition::eStorageBoth;

// A new object of tableId owned by parent through fieldId (its on-create callback has run);
// empty when parent belongs to no database.
inline TBrelloquinObject CreateOwnedObject(const TBrelloquinObject& parent, int tableId, int fieldId)
{
    TBrelloquinObject child;
    if (TBrelloquin* database = parent.GetDatabase())
        database->CreateObject(child, tableId, parent, fieldId);
    return child;
}
