// FieldRow: one row of an object kind's schema table, and the registration of a whole table of
// rows into a table class. Each kind keeps its rows as one constexpr array, in registration order.
#pragma once

#include "data/model/TFieldDefinition.h"
#include "data/model/TTableClass.h"

#include <span>

struct TFieldRow
{
    int fieldId;
    int type;
    int linkTableId = -2;
    int versionFrom = -1;
    int versionTo = -1;
    int storage = TFieldDefinition::eStorageGame;
    int saveGameVersionFrom = -1;
    int saveGameVersionTo = -1;
    // A second table the link field takes, where one table is not all it links.
    int otherLinkTableId = -2;
};

// BeginRegistration, then AddField for every row in order.
inline void RegisterFieldRows(TTableClass& tableClass, int versionLow, int versionHigh, std::span<const TFieldRow> rows)
{
    tableClass.BeginRegistration(versionLow, versionHigh);
    for (const TFieldRow& row : rows) {
        TFieldDefinition definition(row.fieldId, row.type, row.storage, row.versionFrom, row.versionTo,
                                    row.saveGameVersionFrom, row.saveGameVersionTo);
        definition.SetLinkTableId(row.linkTableId);
        definition.SetOtherLinkTableId(row.otherLinkTableId);
        tableClass.AddField(definition);
    }
}
