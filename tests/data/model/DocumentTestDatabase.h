// DocumentTestDatabase: a small game-like database for the document tests: scenes owning objects,
// a preloaded table, a savegame-only table of active records, fields of every type, savegame
// fields and a field that only older documents have. Field and element names are game XML names.
#pragma once

#include "data/model/FieldRegistry.h"
#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TMessage.h"
#include "data/model/TMessageReceiver.h"
#include "data/model/TObjectList.h"
#include "data/model/TProgressEvent.h"
#include "data/model/TTable.h"
#include "data/model/TTableClass.h"
#include "data/files/TXMLReader.h"
#include "data/files/TXMLWriter.h"
#include "data/files/XMLNames.h"

#include <string>
#include <utility>
#include <vector>

namespace docdb {

// Table ids used by the table classes, AddTable and the link fields below.
enum Table { kScenes = 0, kObjects = 1, kActiveTexts = 2, kLoadings = 3 };

// The version the database is built with and registers its schema for on construction.
constexpr int kCurrentVersion = 121;
// Documents older than this have GameFadeDelay and SceneContinueMusic.
constexpr int kObsoleteUntil = 110;
// Passed to LoadingClass as the first version its table exists in.
constexpr int kFirstLoadingVersion = 100;

// Storage kinds given to table classes and field definitions: game documents only, savegame
// documents only, or both.
constexpr int kGameOnly = TFieldDefinition::eStorageGame;
constexpr int kSaveGameOnly = TFieldDefinition::eStorageSaveGame;
constexpr int kBoth = TFieldDefinition::eStorageBoth;

// Registers the game's names after the generic ones, once per process (through the game's own
// registration, so a game database made later in the same process finds them in place).
inline void RegisterGameNames()
{
    CreateXMLNames();
}

// Each class is a function-local static, built on first call and then shared by every database in
// the process. RegisterDocumentSchema refills their fields on each registration.
inline TTableClass& GameClass()
{
    static TTableClass tableClass(XN_Game, -1, 0, -1);
    return tableClass;
}
inline TTableClass& SceneClass()
{
    static TTableClass tableClass(XN_Scene, kScenes, 0, -1);
    return tableClass;
}
inline TTableClass& ObjectClass()
{
    static TTableClass tableClass(XN_Object, kObjects, 0, -1);
    return tableClass;
}
inline TTableClass& ActiveTextClass()
{
    // The active text table is given kSaveGameOnly, so it belongs to savegame documents only.
    static TTableClass tableClass(XN_TextSave, kActiveTexts, kSaveGameOnly, 0, -1, 0, -1);
    return tableClass;
}
inline TTableClass& LoadingClass()
{
    // Game documents have loading screens from version 100 on.
    static TTableClass tableClass(XN_Loading, kLoadings, kGameOnly, kFirstLoadingVersion, -1, -1, -1);
    return tableClass;
}

// Every registration the database asked for, oldest first.
inline std::vector<std::pair<int, int>>& Registrations()
{
    // A process-wide log of (low, high) pairs appended by RegisterDocumentSchema. The database
    // constructor clears it after its own registration, so a test sees only registrations made
    // afterwards.
    static std::vector<std::pair<int, int>> registrations;
    return registrations;
}

inline void RegisterDocumentSchema(int low, int high)
{
    Registrations().emplace_back(low, high);
    // The field registry is reset first. Then each class begins a registration for the range and
    // re-adds its fields in the same order every time.
    ResetFieldRegistry();
    TTableClass& game = GameClass();
    game.BeginRegistration(low, high);
    game.AddField(TFieldDefinition(XN_GameDescription, ftString, 0, -1));
    game.AddField(TFieldDefinition(XN_GameHoldTime, ftInt, 0, -1));
    // This field and SceneContinueMusic end at kObsoleteUntil instead of -1.
    game.AddField(TFieldDefinition(XN_GameFadeDelay, ftInt, 0, kObsoleteUntil));
    game.AddField(TFieldDefinition(XN_GameSceneLinks, ftLinkList, kScenes, 0, -1));
    game.AddField(TFieldDefinition(XN_GameFirstScene, ftLink, kScenes, 0, -1));
    game.AddField(TFieldDefinition(XN_GameInterfaces, ftLinkList, 0, -1));
    game.AddField(TFieldDefinition(XN_GameLoading, ftLinkList, kLoadings, 0, -1));
    // The seven-argument form carries a storage kind. The current scene is savegame-only, while
    // music volume and object visibility below use kBoth.
    game.AddField(TFieldDefinition(XN_GameCurrentScene, ftLink, kSaveGameOnly, 0, -1, -1, -1));

    TTableClass& scene = SceneClass();
    scene.BeginRegistration(low, high);
    scene.AddField(TFieldDefinition(XN_SceneIsMenu, ftBool, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneMusicVolume, ftInt, kBoth, 0, -1, -1, -1));
    scene.AddField(TFieldDefinition(XN_SceneName, ftString, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneKey, ftPath, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneBrightness, ftFloat, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneContinueMusic, ftBool, 0, kObsoleteUntil));
    scene.AddField(TFieldDefinition(XN_SceneSavegameAreas, ftRectList, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneLightMap, ftSpriteList, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneBorderPoints, ftPointList, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneActions, ftStringList, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneValues, ftIntList, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneSavegameFont, ftPathList, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneScrollableArea, ftFloatList, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneSavegameScrollStep, ftPoint, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneBorders, ftRect, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneSprite, ftSprite, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneCharacter, ftLink, kObjects, 0, -1));
    scene.AddField(TFieldDefinition(XN_SceneObjects, ftLinkList, kObjects, 0, -1));

    TTableClass& object = ObjectClass();
    object.BeginRegistration(low, high);
    object.AddField(TFieldDefinition(XN_ObjectVisibility, ftInt, kBoth, 0, -1, -1, -1));
    object.AddField(TFieldDefinition(XN_ObjectPosition, ftPoint, 0, -1));
    object.AddField(TFieldDefinition(XN_ObjectCondition, ftLink, kObjects, 0, -1));
    object.AddField(TFieldDefinition(XN_ObjectTexts, ftLinkList, kObjects, 0, -1));

    TTableClass& active = ActiveTextClass();
    active.BeginRegistration(low, high);
    active.AddField(TFieldDefinition(XN_TextSavedObject, ftLink, kSaveGameOnly, 0, -1, -1, -1));

    TTableClass& loading = LoadingClass();
    loading.BeginRegistration(low, high);
    loading.AddField(TFieldDefinition(XN_LoadingMusic, ftInt, 0, -1));
}

class TDocumentDatabase : public TBrelloquin
{
public:
    // The current version goes to the base, and that schema is registered before any table is
    // added.
    TDocumentDatabase() : TBrelloquin(&GameClass(), kCurrentVersion)
    {
        RegisterGameNames();
        RegisterSchema(kCurrentVersion, kCurrentVersion);
        ReserveTables(4);
        // Tables are added in the order of their ids. Active texts is given XN_TextSavedObject and
        // loadings a true last argument, where the other two have -1 and false.
        AddTable(XN_Scenes, kScenes, "eScenes", "Scene", "Scenes", &SceneClass(), -1, false);
        AddTable(XN_Objects, kObjects, "eObjects", "Object", "Objects", &ObjectClass(), -1, false);
        AddTable(XN_TextsSave, kActiveTexts, "eActiveTexts", "TextSave", "TextsSave", &ActiveTextClass(),
                 XN_TextSavedObject, false);
        AddTable(XN_Loadings, kLoadings, "eLoadings", "Loading", "Loadings", &LoadingClass(), -1, true);
        Reset();
        // Registrations made during construction are dropped, so tests count only later ones.
        Registrations().clear();
    }
    // The table classes are process-wide statics, so the current schema is put back when a
    // database goes, and the next database starts from it.
    ~TDocumentDatabase() override { RestoreCurrentSchema(); }

    // Returns fAllowSave, so a test controls the answer saving gets from this hook.
    bool BeforeSave() override { return fAllowSave; }
    // Sends the base's schema registrations to RegisterDocumentSchema, so each one is logged in
    // Registrations().
    void RegisterSchema(int low, int high) override { RegisterDocumentSchema(low, high); }

    TBrelloquinObject Game() const
    {
        TBrelloquinObject game;
        GetGameObject(game);
        return game;
    }
    // A new scene goes into the game object's scene link list. A new object goes into the given
    // scene's object list.
    TBrelloquinObject NewScene(const wxString& name)
    {
        TBrelloquinObject scene;
        CreateObject(scene, kScenes, Game(), XN_GameSceneLinks);
        scene.SetName(name);
        return scene;
    }
    TBrelloquinObject NewObject(const TBrelloquinObject& scene, const wxString& name)
    {
        TBrelloquinObject object;
        CreateObject(object, kObjects, scene, XN_SceneObjects);
        object.SetName(name);
        return object;
    }
    TBrelloquinObject Find(int tableId, int objectId) const
    {
        TBrelloquinObject object;
        // The lookup uses only the table and object ids. The other two id parts are passed as -1.
        GetObject(TObjectId(objectId, -1, tableId, -1), object, false);
        return object;
    }
    TTable& Table(int tableId) const
    {
        TTable* table = nullptr;
        GetTable(tableId, table);
        return *table;
    }
    // The ids of a table in storage order.
    std::vector<int> Ids(int tableId) const
    {
        // false is passed to GetObjects here, as in Find's lookup.
        TObjectList objects;
        GetObjects(tableId, objects, false);
        std::vector<int> ids;
        for (const auto& object : objects)
            ids.push_back(object->GetId().fObjectId);
        return ids;
    }

    bool fAllowSave = true;
};

// The document of the database as text, as written for the mode.
inline std::string WriteDocument(TBrelloquin& database, int mode)
{
    TXMLWriter writer;
    // Savegame mode is set before Begin. The text is then taken from the writer's buffer after
    // Finish, since no file name is given.
    writer.SetSaveGame(mode == TBrelloquin::kSaveGameDocument);
    writer.Begin(wxFileName());
    database.Write(mode, writer, nullptr);
    writer.Finish(false);
    const TMemoryBuffer& buffer = writer.GetBuffer();
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(buffer.GetLength()));
}

// Reads a document text in the mode; fileVersion receives the document's version.
inline bool ReadDocument(TBrelloquin& database, const std::string& text, int mode, int* fileVersion = nullptr,
                         TMessageReceiver* receiver = nullptr, wxEvtHandler* handler = nullptr,
                         bool gameObjectOnly = false, bool preloadOnly = false)
{
    TXMLReader reader;
    // Returns false before the database is read when the bytes do not load.
    if (!reader.LoadFromBytes(text.data(), text.size()))
        return false;
    // Starts at -1 and is handed out whether Read succeeds or not.
    int version = -1;
    const bool ok = database.Read(mode, reader, version, gameObjectOnly, preloadOnly, receiver, handler);
    if (fileVersion)
        *fileVersion = version;
    return ok;
}

// A game document around the given table elements, with an empty game object element.
inline std::string GameDocument(const std::string& tables, int version = kCurrentVersion)
{
    // For example, GameDocument("") gives a root with version 121 holding only the game element.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><BrelloquinAdventure version=\"" + std::to_string(version) +
           "\"><Game name=\"g\" id=\"1\" order=\"1\"/>" + tables + "</BrelloquinAdventure>";
}

// Records the load-progress messages it receives.
class TProgressRecorder : public TMessageReceiver
{
public:
    void HandleMessage(const TMessage& request, TMessage& reply) override
    {
        // Every message is answered with code 0. Its code and first two ints are kept as position
        // and count.
        reply.code = 0;
        fMessages.push_back({request.code, request.ints[0], request.ints[1]});
    }
    struct TEntry { int code, position, count; };
    std::vector<TEntry> fMessages;
};

// Records the progress events it is given once it processes its pending events.
class TProgressHandler : public wxEvtHandler
{
public:
    // Progress events reach OnProgress only through this binding.
    TProgressHandler() { Bind(BRQ_EVT_PROGRESS, &TProgressHandler::OnProgress, this); }
    void OnProgress(TProgressEvent& event)
    {
        fEvents.push_back({event.GetText(), event.GetTableId(), event.IsFormatted()});
    }
    // Without an event loop each call hands over one queued event.
    void Deliver()
    {
        // Loops until the queue is empty, so every queued progress event reaches OnProgress before
        // a test checks fEvents.
        while (m_pendingEvents && !m_pendingEvents->IsEmpty())
            ProcessPendingEvents();
    }
    struct TEntry { wxString text; int tableId; bool formatted; };
    std::vector<TEntry> fEvents;
};

} // namespace docdb
