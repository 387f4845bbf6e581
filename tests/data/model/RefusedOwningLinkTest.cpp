// Calls that would set or move an owning link which the new owner's field refuses (another table,
// no link field, no such field): each is refused with its warning before anything changes, so the
// store stays exactly as it was, no object records an owner that does not list it, and deleting
// everything afterwards leaves nothing behind.
#include "data/model/DocumentTestDatabase.h"
#include "data/model/TDataGroup.h"

#include "ScopedLogCapture.h"
#include "data/model/TestClipboardRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace docdb;

// Two scenes of the game, each owning one object.
struct TStore
{
    TStore() : game(db.Game())
    {
        s1 = db.NewScene("s1");
        s2 = db.NewScene("s2");
        a = db.NewObject(s1, "a");
        b = db.NewObject(s2, "b");
    }

    TDocumentDatabase db;
    TBrelloquinObject game, s1, s2, a, b;
};

// Every object of the store that records an owner is listed by that owner once, through an owning
// link of the field it records.
void ExpectOwnersListTheirObjects(const TStore& store)
{
    for (int tableId : {kScenes, kObjects}) {
        TObjectList objects;
        store.db.GetObjects(tableId, objects, false);
        for (const auto& object : objects) {
            TBrelloquinObject owner;
            object->GetParent(owner);
            SCOPED_TRACE(object->GetName().ToStdString());
            ASSERT_FALSE(owner.IsEmpty()) << "every object of the store has an owner";
            const int fieldId = object->GetParentFieldId();
            EXPECT_TRUE(owner.GetDataGroup()->OwnsThrough(fieldId, *object));
            EXPECT_EQ(owner.GetTarget(), TDataGroup::FindOwner(*object));
            int listed = 0;
            owner.GetDataGroup()->ForEachLinkByField([&](int id, const TLink& link) {
                listed += id == fieldId && link.GetObject() == *object ? 1 : 0;
            });
            EXPECT_EQ(1, listed);
        }
    }
}

struct RefusalCase
{
    const char* what;
    // Makes the refused call; made receives the object a creation answers.
    void (*call)(TStore&, TBrelloquinObject& made);
    const char* warning;
};

const RefusalCase kRefusals[] = {
    {"an object moved into the game's scene list",
     [](TStore& s, TBrelloquinObject&) { s.db.MoveToParent(s.a, s.game, XN_GameSceneLinks); },
     "to 'a' (id: 0) of table Objects points outside table Scenes; it is refused"},
    {"a scene moved into an object's texts",
     [](TStore& s, TBrelloquinObject&) { s.db.MoveToParent(s.s1, s.b, XN_ObjectTexts); },
     "to 's1' (id: 0) of table Scenes points outside table Objects; it is refused"},
    {"an object moved into a field that is no link field",
     [](TStore& s, TBrelloquinObject&) { s.db.MoveToParent(s.a, s.s2, XN_SceneName); }, "is not a link field"},
    {"an object moved into a field its new owner does not have",
     [](TStore& s, TBrelloquinObject&) { s.db.MoveToParent(s.a, s.s2, XN_ObjectTexts); },
     "'s2' (id: 1) has no field"},
    {"an object made in the game's scene list",
     [](TStore& s, TBrelloquinObject& made) { s.db.CreateObject(made, kObjects, s.game, XN_GameSceneLinks); },
     "TTable::CreateObject: field GameSceneLinks of 'g' (id: 1) takes objects of table Scenes, not of table "
     "Objects; no object is made"},
    {"an object made with an id in the game's scene list",
     [](TStore& s, TBrelloquinObject& made) {
         s.db.CreateObjectWithId(made, kObjects, s.game, XN_GameSceneLinks, TObjectId(7, 3, kObjects, -1), false,
                                 false);
     },
     "TTable::CreateObjectWithId: field GameSceneLinks of 'g' (id: 1) takes objects of table Scenes"},
    {"an object made in a field that is no link field",
     [](TStore& s, TBrelloquinObject& made) { s.db.CreateObject(made, kObjects, s.s2, XN_SceneName); },
     "is not a link field"},
    {"an object made in a field its owner does not have",
     [](TStore& s, TBrelloquinObject& made) { s.db.CreateObject(made, kObjects, s.s2, XN_ObjectTexts); },
     "'s2' (id: 1) has no link field"},
    {"a deep copy into the game's scene list",
     [](TStore& s, TBrelloquinObject& made) {
         TClipboard clipboard(&testdb::RootClass(), testdb::RegisterRootFields);
         clipboard.DeepCopy(made, s.a, s.game, XN_GameSceneLinks, true, false);
     },
     "takes objects of table Scenes, not of table Objects; no object is made"},
};

} // namespace

TEST(RefusedOwningLink, LeavesTheStoreAsItWasAndEverythingGoesWithItsOwners)
{
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.what);
        TStore store;
        store.game.SetName("g");
        const std::string before = WriteDocument(store.db, TBrelloquin::kGameDocument);
        TBrelloquinObject made;
        {
            ScopedLogCapture log;
            c.call(store, made);
            EXPECT_TRUE(log.Contains(c.warning, wxLOG_Warning));
        }
        EXPECT_TRUE(made.IsEmpty());
        EXPECT_EQ(before, WriteDocument(store.db, TBrelloquin::kGameDocument));
        EXPECT_EQ(2, store.db.GetObjectCount(kScenes));
        EXPECT_EQ(2, store.db.GetObjectCount(kObjects));
        ExpectOwnersListTheirObjects(store);

        // The would-be owners go; the owner checks then read only live records: a second owning
        // link to a is refused as before, and a goes with its scene.
        ASSERT_TRUE(store.db.DeleteObject(store.s2));
        EXPECT_TRUE(store.b.IsEmpty());
        {
            ScopedLogCapture log;
            EXPECT_FALSE(store.s1.AddLink(XN_SceneObjects, &store.a, false));
            EXPECT_TRUE(log.Contains("'a' (id: 0) is in field SceneObjects of 's1' (id: 0) already", wxLOG_Warning));
        }
        ASSERT_TRUE(store.db.DeleteObject(store.s1));
        EXPECT_TRUE(store.a.IsEmpty());
        EXPECT_EQ(0, store.db.GetObjectCount(kScenes));
        EXPECT_EQ(0, store.db.GetObjectCount(kObjects));
        EXPECT_EQ(0, store.game.GetListLength(XN_GameSceneLinks));
    }
}
