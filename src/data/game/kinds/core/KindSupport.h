// KindSupport: short names for the schema rows of the object kinds, the creation of the
// sub-objects that a new object owns and the reading of the texts an object links.
#pragma once

#include "data/model/TBrelloquin.h"
#include "data/model/TFieldDefinition.h"
#include "data/game/kinds/core/TText.h"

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

// The wording in the current language of the Texts object that object links through fieldId;
// empty for an empty object or link.
inline wxString GetLinkedText(const TBrelloquinObject& object, int fieldId)
{
    return object.IsEmpty() ? wxString() : TText(object.GetLink(fieldId)).GetText();
}
