// TestDatabase: a small database with a schema of its own (rooms owning items, savegame records)
// made through the public registration API, for the object-model tests.
#pragma once

#include "data/model/FieldRegistry.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TFieldListener.h"
#include "data/model/TObjectList.h"
#include "data/model/TTableClass.h"

#include <vector>

namespace testdb {

// Table indexes; the constructor's AddTable calls register the tables in this order.
enum Table { kRooms = 0, kItems = 1, kSaves = 2 };

// Field ids grouped per table. kRoomBool to kRoomSprite must stay in the order of valueTypes in
// RegisterTestSchema, which hands out these ids one by one.
enum Field {
    kGameRooms = 100,
    kGameScore,
    kRoomBool = 110,
    kRoomInt,
    kRoomString,
    kRoomPath,
    kRoomFloat,
    kRoomRects,
    kRoomSprites,
    kRoomPoints,
    kRoomStrings,
    kRoomInts,
    kRoomPaths,
    kRoomFloats,
    kRoomPoint,
    kRoomRect,
    kRoomSprite,
    kRoomDoor,
    kRoomItems,
    kRoomKey,
    kItemValue = 140,
    kItemTarget,
    kItemParts,
    kSaveObject = 150,
    kSaveTime,
};

// Each table class is a function-local static shared by every TTestDatabase; RegisterTestSchema
// replaces their fields on each call.
inline TTableClass& GameClass()
{
    static TTableClass tableClass(68, -1, 0, -1);
    return tableClass;
}
inline TTableClass& RoomClass()
{
    static TTableClass tableClass(54, kRooms, 0, -1);
    return tableClass;
}
inline TTableClass& ItemClass()
{
    static TTableClass tableClass(56, kItems, 0, -1);
    return tableClass;
}
inline TTableClass& SaveClass()
{
    // The save class is stored in savegames only, unlike the other three.
    static TTableClass tableClass(58, kSaves, TFieldDefinition::eStorageSaveGame, 0, -1, 0, -1);
    return tableClass;
}

inline void RegisterTestSchema(int low, int high)
{
    // The registry is cleared so this registration starts from no fields.
    ResetFieldRegistry();
    TTableClass& game = GameClass();
    game.BeginRegistration(low, high);
    game.AddField(TFieldDefinition(kGameRooms, ftLinkList, kRooms, 1, -1));
    game.AddField(TFieldDefinition(kGameScore, ftInt, 1, -1));

    TTableClass& room = RoomClass();
    room.BeginRegistration(low, high);
    // The loop gives kRoomBool the first type and each following id the next type: 15 types take
    // ids 110 to 124, ending at kRoomSprite. Reordering either list pairs ids with the wrong
    // types.
    const int valueTypes[] = {ftBool,      ftInt,        ftString,   ftPath,    ftFloat, ftRectList,
                              ftSpriteList, ftPointList, ftStringList, ftIntList, ftPathList, ftFloatList,
                              ftPoint,     ftRect,       ftSprite};
    int fieldId = kRoomBool;
    for (int type : valueTypes)
        room.AddField(TFieldDefinition(fieldId++, type, 1, -1));
    // The three link fields use their enum ids, which follow the loop's last id.
    room.AddField(TFieldDefinition(kRoomDoor, ftLink, kItems, 1, -1));
    room.AddField(TFieldDefinition(kRoomItems, ftLinkList, kItems, 1, -1));
    room.AddField(TFieldDefinition(kRoomKey, ftLink, kItems, 1, -1));

    TTableClass& item = ItemClass();
    item.BeginRegistration(low, high);
    item.AddField(TFieldDefinition(kItemValue, ftInt, 1, -1));
    item.AddField(TFieldDefinition(kItemTarget, ftLink, kItems, 1, -1));
    item.AddField(TFieldDefinition(kItemParts, ftLinkList, kItems, 1, -1));

    TTableClass& save = SaveClass();
    save.BeginRegistration(low, high);
    // Both save fields exist only in savegames.
    save.AddField(TFieldDefinition(kSaveObject, ftLink, TFieldDefinition::eStorageSaveGame, 1, -1, -1, -1));
    save.AddField(TFieldDefinition(kSaveTime, ftInt, TFieldDefinition::eStorageSaveGame, 1, -1, -1, -1));
}

class TTestDatabase : public TBrelloquin
{
public:
    // Built for version 121. The schema is registered before the tables that use its classes are
    // added, and Reset runs after all three are added.
    TTestDatabase() : TBrelloquin(&GameClass(), 121)
    {
        RegisterSchema(121, 121);
        ReserveTables(3);
        AddTable(53, kRooms, "eRooms", "Room", "Rooms", &RoomClass(), -1, false);
        AddTable(55, kItems, "eItems", "Item", "Items", &ItemClass(), -1, false);
        AddTable(57, kSaves, "eSaves", "Save", "Saves", &SaveClass(), kSaveObject, false);
        Reset();
    }

    bool BeforeSave() override { return true; }
    void RegisterSchema(int low, int high) override { RegisterTestSchema(low, high); }

    // A fresh handle to the game object on each call.
    TBrelloquinObject Game() const
    {
        TBrelloquinObject game;
        GetGameObject(game);
        return game;
    }

    // A room owned by the game object.
    TBrelloquinObject NewRoom(const wxString& name = "room")
    {
        TBrelloquinObject room;
        // The game owns each room through its kGameRooms list.
        CreateObject(room, kRooms, Game(), kGameRooms);
        room.SetName(name);
        return room;
    }

    // An item owned by parent's field.
    TBrelloquinObject NewItem(const TBrelloquinObject& parent, int fieldId, const wxString& name = "item")
    {
        TBrelloquinObject item;
        // The parent owns the item through fieldId, which may be a single link field or a list
        // field of the parent's table.
        CreateObject(item, kItems, parent, fieldId);
        item.SetName(name);
        return item;
    }
};

// Records every field change it hears of.
class TRecordingListener : public TFieldListener
{
public:
    // One notification: the field id and, when an extra object came with it, a handle made from
    // it.
    struct TCall
    {
        int fieldId;
        bool hasExtra;
        TBrelloquinObject extra;
    };

    void OnFieldChanged(int, int fieldId, const TBrelloquinObject* extra) override
    {
        // hasExtra keeps whether the pointer was null, separately from the handle built from it.
        fCalls.push_back({fieldId, extra != nullptr, TBrelloquinObject(extra)});
    }

    std::vector<TCall> fCalls;
};

} // namespace testdb
