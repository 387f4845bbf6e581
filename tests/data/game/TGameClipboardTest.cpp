/*
 * Tests the game clipboard in two ways. First, a scene copied with its objects, actions and action
 * parts goes into the clipboard's own game, and a deep copy into another game must point each
 * inner link at the copy of its target. Second, an object goes through an in-memory system
 * clipboard as text and is accepted only by the table it came from. TSceneFixture builds the hall
 * scene with a door and a key; the door's action part carries command 12 and links to the key.
 * Linked finds a child by name in one link field.
 */
#include "data/game/TGameClipboard.h"

#include "data/game/ClipboardTransfer.h"
#include "data/game/TMemorySystemClipboard.h"
#include "data/game/GameTestDatabase.h"
#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

// A scene with two objects; an action part of the first points at the second.
struct TSceneFixture
{
    TGameTestDatabase game;
    TBrelloquinObject scene, door, key, part;

    TSceneFixture()
    {
        scene = game.Create(eScenes, game.Game(), XN_GameSceneLinks, "hall");
        door = game.Create(eObjects, scene, XN_SceneObjects, "door");
        key = game.Create(eObjects, scene, XN_SceneObjects, "key");
        TBrelloquinObject action = game.Create(eActions, door, XN_ObjectActions, "open");
        part = game.Create(eActionParts, action, XN_ActionActionParts, "take key");
        part.SetInt(XN_ActionPartCommand, 12, false);
        // This is the link the copy must move onto the copied key, not leave pointing at the
        // source key.
        part.SetLink(XN_ActionPartLink, key, false);
    }
};

// Callers test the result with IsEmpty to tell whether the name was found.
TBrelloquinObject Linked(const TBrelloquinObject& owner, int fieldId, const wxString& name)
{
    TBrelloquinObject found;
    owner.FindLinkedByName(name, fieldId, found);
    return found;
}

} // namespace

TEST(TGameClipboard, CopiesASceneWithItsObjectsAndActionsIntoAnotherGame)
{
    TSceneFixture source;
    TGameClipboard clipboard;
    TBrelloquinObject copy;
    clipboard.Copy(copy, source.scene);
    ASSERT_FALSE(copy.IsEmpty());
    // The copy lives in the clipboard's own game, not in the source database.
    EXPECT_EQ(&clipboard.GetGame(), copy.GetDatabase());
    EXPECT_TRUE(clipboard.HoldsTable(eScenes));
    // Only the table of the top object copied counts as held: the objects came along with the
    // scene, yet their table is not held.
    EXPECT_FALSE(clipboard.HoldsTable(eObjects));

    TGameTestDatabase target;
    TBrelloquinObject pasted;
    // Pasting under XN_GameSceneLinks makes the copy a scene of the target game.
    clipboard.DeepCopy(pasted, copy, target.Game(), XN_GameSceneLinks, true, false);
    ASSERT_FALSE(pasted.IsEmpty());
    EXPECT_EQ(&target, pasted.GetDatabase());
    const TBrelloquinObject door = Linked(pasted, XN_SceneObjects, "door");
    const TBrelloquinObject key = Linked(pasted, XN_SceneObjects, "key");
    ASSERT_FALSE(door.IsEmpty());
    ASSERT_FALSE(key.IsEmpty());
    const TBrelloquinObject action = Linked(door, XN_ObjectActions, "open");
    const TBrelloquinObject part = Linked(action, XN_ActionActionParts, "take key");
    ASSERT_FALSE(part.IsEmpty());
    EXPECT_EQ(12, part.GetInt(XN_ActionPartCommand));
    // The part's link resolves to the key in the target game, not the source key. It also proves
    // the key was copied before or along with the link.
    EXPECT_EQ(key, part.GetLink(XN_ActionPartLink)) << "the link points at the copied key";
    EXPECT_EQ(&target, part.GetLink(XN_ActionPartLink).GetDatabase());
}

TEST(TGameClipboard, TravelsThroughTheSystemClipboardToItsTableOnly)
{
    TSceneFixture source;
    TGameClipboard clipboard;
    // The door goes to the game clipboard first, and from there to the system clipboard as text.
    ASSERT_TRUE(CopyObjectToClipboard(clipboard, source.door));
    TMemorySystemClipboard system;
    ASSERT_TRUE(CopyToSystemClipboard(system, clipboard));

    TGameClipboard pasted;
    // A paste asking for scenes gets nothing, because the text holds an object.
    EXPECT_FALSE(PasteFromSystemClipboard(system, pasted, eScenes)) << "objects were copied, not scenes";
    {
        // The text holds the door alone: its links to the key and the game's language find nothing.
        ScopedLogCapture log;
        ASSERT_TRUE(PasteFromSystemClipboard(system, pasted, eObjects));
        // The warning names the source key's object id, which the pasted text refers to but does
        // not contain.
        EXPECT_TRUE(log.Contains(wxString::Format("can't find object %d in table Objects", source.key.GetId().fObjectId),
                                 wxLOG_Warning));
    }
    TObjectList out;
    ASSERT_TRUE(PasteObjects(pasted, source.scene, XN_SceneObjects, out));
    ASSERT_EQ(1u, out.Size());
    EXPECT_EQ("door", out.At(0)->GetName());
    // The scene now holds three objects: the door, the key and the pasted door.
    EXPECT_EQ(3, source.scene.GetListLength(XN_SceneObjects));
}
