// TValue: schema, random values and listing of values.
#include "data/game/kinds/core/TValue.h"

#include "data/model/FieldRow.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/KindSupport.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TObjectList.h"
#include "platform/TRandom.h"

#include <cstdint>

namespace {

// Field, type, link table, versions from and to, storage, savegame versions from and to.
constexpr TFieldRow kValueFields[] = {
    {XN_ValueInt, ftInt, kAnyTable, 1, -1, kStoreBoth, 43, -1},
    {XN_ValueRandom, ftBool, kAnyTable, 25},
    {XN_ValueRandomMin, ftInt, kAnyTable, 25},
    {XN_ValueRandomMax, ftInt, kAnyTable, 25},
    {XN_ValueString, ftString, kAnyTable, 100, -1, kStoreBoth, 100, -1},
    {XN_ValueCurrent, ftInt, kAnyTable, -1, -1, kStoreSaveGame, 37, 43},
};

} // namespace

TTableClass* TValue::GetTableClass()
{
    static TTableClass tableClass(XN_Value, eValues, 24, -1);
    return &tableClass;
}

void TValue::RegisterFields(int versionLow, int versionHigh)
{
    TTableClass& tableClass = *GetTableClass();
    RegisterFieldRows(tableClass, versionLow, versionHigh, kValueFields);
    tableClass.SetOnCreate([](const TBrelloquinObject&) {});
    tableClass.SetOnAfterRead([](const TBrelloquinObject&) {});
}

void TValue::SetRandomValue(int minimum, int maximum) const
{
    // An empty range leaves the stored value unchanged.
    if (maximum < minimum)
        return;
    // In 64 bits: the full int range has 2^32 numbers.
    const int64_t range = static_cast<int64_t>(maximum) - minimum + 1;
    // For minimum 1 and maximum 6 the range is 6 and the result is 1 plus the remainder of
    // TRandom::Next() by 6, which for a nonnegative draw lies between 1 and 6.
    const int64_t value = minimum + TRandom::Next() % range;
    SetInt(XN_ValueInt, static_cast<int>(value), true);
}

// Appends to lines without clearing them; values are sorted by name and each gives a line such as
// Value: "coins" (Id: 3), Value: 7, while a game with no values gives a single line.
void TValue::ListAll(wxArrayString& lines, const TBrelloquin& game)
{
    TObjectList values;
    game.GetObjects(eValues, values, false);
    if (values.Empty()) {
        lines.Add("This Game Has No Values");
        return;
    }
    lines.Add("All Values:");
    values.Sort(CompareObjectsByName);
    for (const auto& value : values)
        lines.Add(wxString::Format("Value: \"%s\" (Id: %d), Value: %d", value->GetName(), value->GetId().fObjectId,
                                   value->GetInt(XN_ValueInt)));
}
