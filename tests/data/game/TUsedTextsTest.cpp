/*
 * Tests TUsedTexts::GetUsedObjects, which appends to a list the objects of one table that the game
 * uses. For tables other than texts, it appends what the database lists for that table. For texts,
 * it walks the game's scenes, items, actions, comment sets and dialogs, adding a text once for
 * each place that links it, skipping texts without wording and adding an empty handle for an entry
 * with no text. A game named "##TEXTS" instead lists the texts from its scene list by object
 * order. The helpers below build unowned texts and turn results into comparable names.
 */
#include "data/game/TUsedTexts.h"

#include "data/game/GameTestDatabase.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

// A text with a wording in one language, owned by nobody.
TBrelloquinObject NewText(TGameTestDatabase& db, const wxString& name, const wxString& wording)
{
    // An empty parent and field -1 create the text without an owner. Only its language entry, made
    // under XN_TextAll, is owned.
    TBrelloquinObject text;
    db.CreateObject(text, eTexts, TBrelloquinObject(), -1);
    text.SetName(name);
    TBrelloquinObject language = db.Create(eTextLanguages, text, XN_TextAll);
    // An empty wording here makes the text count as unused in the walk test.
    language.SetString(XN_TextLanguageText, wording, false);
    return text;
}

// Maps each handle to its name, or to "<empty>" for an empty handle, so placeholder entries stay
// visible in the comparison.
std::vector<wxString> Names(const TObjectList& list)
{
    std::vector<wxString> names;
    for (const auto& object : list)
        names.push_back(object->IsEmpty() ? wxString("<empty>") : object->GetName());
    return names;
}

} // namespace

// The list already holding the game shows that results are appended. The rest must match
// db.GetObjects element for element, in the same order.
TEST(TUsedTexts, OtherTablesAreListedAsTheDatabaseListsThem)
{
    TGameTestDatabase db;
    db.Create(eOutfits, TBrelloquinObject(), -1, "b");
    db.Create(eOutfits, TBrelloquinObject(), -1, "a");
    TObjectList used, all;
    used.PushBack(db.Game());
    TUsedTexts::GetUsedObjects(db, eOutfits, used, true);
    db.GetObjects(eOutfits, all, true);
    ASSERT_EQ(all.Size() + 1, used.Size()) << "out is appended to";
    for (size_t i = 0; i < all.Size(); ++i)
        EXPECT_EQ(*all.At(i), *used.At(i + 1));
}

TEST(TUsedTexts, TextsComeInTheOrderOfTheWalkOncePerPlace)
{
    TGameTestDatabase db;
    TBrelloquinObject shared = NewText(db, "shared", "Door");
    TBrelloquinObject silent = NewText(db, "silent", "");
    // Two scenes each get a "door" object whose name is the same text, so "shared" must appear
    // once per place, twice in all.
    for (const char* sceneName : {"b-scene", "a-scene"}) {
        TBrelloquinObject scene = db.Create(eScenes, db.Game(), XN_GameSceneLinks, sceneName);
        TBrelloquinObject object = db.Create(eObjects, scene, XN_SceneObjects, "door");
        object.SetLink(XN_ObjectName, shared, false);
    }
    TBrelloquinObject item = db.Create(eObjects, db.Game(), XN_GameItems, "key");
    // The item's name text has no wording, so it must not appear in the result.
    item.SetLink(XN_ObjectName, silent, false);
    TBrelloquinObject action = db.Create(eActions, item, XN_ObjectActions, "use");
    TBrelloquinObject part = db.Create(eActionParts, action, XN_ActionActionParts);
    TBrelloquinObject said = NewText(db, "said", "It is locked");
    part.SetLink(XN_ActionPartLink, said, false);

    // An unowned comment set with two entries whose text links are cleared. Each entry must yield
    // one empty handle.
    TBrelloquinObject comments = db.Create(eCommentSets, TBrelloquinObject(), -1, "comments");
    for (int i = 0; i < 2; ++i) {
        TBrelloquinObject entry = db.Create(eCommentSetEntries, comments, XN_CommentSetEntries);
        entry.ClearLink(XN_CommentSetEntryText, false);
    }

    TObjectList used;
    TUsedTexts::GetUsedObjects(db, eTexts, used, true);
    // Walk order: the scenes' texts first, then the item action's text, then the comment set
    // entries.
    const std::vector<wxString> expected = {"shared", "shared", "said", "<empty>", "<empty>"};
    EXPECT_EQ(expected, Names(used)) << "a text without wording is not used; an entry without text gives an empty "
                                        "handle";
}

// The dialog part's next dialog is its own dialog, forming a cycle. The question is counted
// exactly once, so the walk must not enter an already visited dialog again.
TEST(TUsedTexts, DialogsThatLeadBackAreWalkedOnce)
{
    TGameTestDatabase db;
    TBrelloquinObject hero = db.Create(eCharacters, db.Game(), XN_GameCharacterLinks, "hero");
    TBrelloquinObject dialog = db.Create(eDialogs, hero, XN_CharacterDialogs, "talk");
    TBrelloquinObject part = db.Create(eDialogParts, dialog, XN_DialogDialogParts, "ask");
    TBrelloquinObject question = NewText(db, "question", "Who are you?");
    part.SetLink(XN_DialogPartText, question, false);
    part.ClearLink(XN_DialogPartAltText, false);
    part.ClearLink(XN_DialogPartAnswerText, false);
    part.SetLink(XN_DialogPartNextDialog, dialog, false);

    TObjectList used;
    TUsedTexts::GetUsedObjects(db, eTexts, used, true);
    int questions = 0;
    for (const auto& text : used)
        questions += *text == question ? 1 : 0;
    EXPECT_EQ(1, questions);
}

// In a "##TEXTS" game, the scene list mixes a scene with two texts that have no wording. The links
// are added second-then-first with orders 5 and 0. The result "first", "second" shows that sorting
// follows object order rather than link order, that the scene is excluded, and that empty wording
// does not exclude a text here.
TEST(TUsedTexts, ATextsGameListsTheTextsOfItsSceneList)
{
    TGameTestDatabase db;
    db.Game().SetName("##TEXTS");
    TBrelloquinObject scene = db.Create(eScenes, db.Game(), XN_GameSceneLinks, "not a text");
    TBrelloquinObject second = NewText(db, "second", "");
    TBrelloquinObject first = NewText(db, "first", "");
    db.SetObjectOrder(first, 0);
    db.SetObjectOrder(second, 5);
    db.SetObjectOrder(scene, 3);
    db.Game().SetLink(XN_GameSceneLinks, second, false);
    db.Game().SetLink(XN_GameSceneLinks, first, false);
    TObjectList used;
    TUsedTexts::GetUsedObjects(db, eTexts, used, false);
    const std::vector<wxString> expected = {"first", "second"};
    EXPECT_EQ(expected, Names(used)) << "by order, texts only, with or without wording";
}
