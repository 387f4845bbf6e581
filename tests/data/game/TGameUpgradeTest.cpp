/*
 * Tests TGameUpgrade, which brings a game stored at an older version up to its current form. Most
 * tests write a game at a chosen version with TOlderGame, read it back through TGameLoader with an
 * upgrade hook, and check the fields that should have changed. Others call TGameUpgrade::Run
 * directly at version 121 on a database built in memory, and use ScopedLogCapture to check the
 * errors and warnings it logs. Action part conversions are driven by tables of TPartCase rows:
 * GameWithParts writes the rows and ExpectParts compares the upgraded values. Each test builds its
 * own databases, so tests share no state.
 */
#include "data/game/TGameUpgrade.h"

#include "data/game/TGameLoader.h"
#include "data/files/TXMLReader.h"
#include "data/game/OlderGameWriter.h"
#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

// Reads the document into game and upgrades it as a game load does.
bool LoadUpgraded(TGameTestDatabase& game, const std::string& text, bool skipGameChecks = false)
{
    TGameLoader::THooks hooks;
    // The loader is given a hook that runs TGameUpgrade::Run on this same database with the
    // version and skip flag the loader passes, so the upgrade works on the game just read from the
    // text.
    hooks.upgradeGame = [&game](int version, bool skip) { return TGameUpgrade::Run(game, version, skip); };
    TGameLoader loader(game, hooks);
    TXMLReader reader;
    // The && short-circuits: if the bytes fail to parse, the loader never runs and false is
    // returned.
    return reader.LoadFromBytes(text.data(), text.size()) &&
           loader.LoadFromReader(reader, skipGameChecks, nullptr, nullptr);
}

// Looks up an object by name in one table. The found flag from FindObjectByName is ignored, so
// callers that need the object check IsEmpty on the result.
TBrelloquinObject Find(const TBrelloquin& db, int tableId, const wxString& name)
{
    TBrelloquinObject object;
    db.FindObjectByName(name, tableId, object);
    return object;
}

// One action part case. The first four ints are written into the older game, and the want fields
// are what the part must hold after upgrading. Each name must be unique, because ExpectParts finds
// the part by that name.
struct TPartCase
{
    const char* name;
    int command, i, altI, altI2;
    int wantCommand, wantI, wantAltI, wantAltI2;
};

// A game of the version with a first character, a scene and one global action whose parts are
// the cases.
std::string GameWithParts(int version, const std::vector<TPartCase>& cases)
{
    TOlderGame older(version);
    TGameTestDatabase& db = older.Db();
    // A first character and a scene are both created, so the first-character check passes without
    // the skip flag, which the table test leaves false.
    TBrelloquinObject hero = db.Create(eCharacters, db.Game(), XN_GameCharacterLinks, "hero");
    db.Game().SetLink(XN_GameFirstCharacter, hero, false);
    db.Create(eScenes, db.Game(), XN_GameSceneLinks, "hall");
    TBrelloquinObject action = db.Create(eActions, db.Game(), XN_GameActions, "global");
    // All cases go into one global action, and each case becomes a part named after it.
    for (const TPartCase& c : cases) {
        TBrelloquinObject part = db.Create(eActionParts, action, XN_ActionActionParts, c.name);
        part.SetInt(XN_ActionPartCommand, c.command, false);
        part.SetInt(XN_ActionPartInt, c.i, false);
        part.SetInt(XN_ActionPartAltInt, c.altI, false);
        part.SetInt(XN_ActionPartAltInt2, c.altI2, false);
    }
    // Write produces the game text at the version given to TOlderGame, and that text is what
    // LoadUpgraded reads.
    return older.Write();
}

void ExpectParts(const TBrelloquin& db, const std::vector<TPartCase>& cases)
{
    for (const TPartCase& c : cases) {
        // SCOPED_TRACE tags any failure below with the case name. On a missing part, ASSERT_FALSE
        // returns from ExpectParts, so the remaining cases of that version go unchecked.
        SCOPED_TRACE(c.name);
        const TBrelloquinObject part = Find(db, eActionParts, c.name);
        ASSERT_FALSE(part.IsEmpty());
        EXPECT_EQ(c.wantCommand, part.GetInt(XN_ActionPartCommand));
        EXPECT_EQ(c.wantI, part.GetInt(XN_ActionPartInt));
        EXPECT_EQ(c.wantAltI, part.GetInt(XN_ActionPartAltInt));
        EXPECT_EQ(c.wantAltI2, part.GetInt(XN_ActionPartAltInt2));
    }
}

} // namespace

TEST(TGameUpgrade, ActionPartsOfEveryVersionEndInTheirCurrentForm)
{
    struct TVersionCases
    {
        int version;
        std::vector<TPartCase> parts;
    };
    // From 99, 41 with Int 7 is expected as 141 with Int 0. 11 with ints 4 and 9 is expected as 59
    // with the two exchanged. 108 with 5 and 6 is expected as 143 with both moved one slot up and
    // Int cleared. For 30, 120000 is expected as Int 2 with AltInt 2 and 3000 as Int 3 with AltInt
    // 1. 1500 is a whole multiple of neither 1000 nor 60000 and stays as it is.
    const TVersionCases versions[] = {
        {99,
         {
             {"41 becomes 141, then inverted", 41, 7, 0, 0, 141, 0, 0, 0},
             {"1 becomes 139, then inverted", 1, 0, 0, 0, 139, 0, 0, 0},
             {"30 in minutes", 30, 120000, 0, 0, 30, 2, 2, 0},
             {"30 in milliseconds", 30, 1500, 0, 0, 30, 1500, 0, 0},
             {"30 in seconds", 30, 3000, 0, 0, 30, 3, 1, 0},
             {"11 becomes 59 with exchanged ints", 11, 4, 9, 0, 59, 9, 4, 0},
             {"108 becomes 143", 108, 5, 6, 0, 143, 0, 5, 6},
         }},
        {105,
         {
             {"141 is inverted below 106", 141, 0, 0, 0, 141, 1, 0, 0},
             {"41 is left alone", 41, 7, 0, 0, 41, 7, 0, 0},
             {"112 operands rotate below 107 and 114", 112, 1, 2, 3, 112, 1, 2, 0},
         }},
        {113, {{"1 is left alone", 1, 3, 0, 0, 1, 3, 0, 0}, {"90 loses its int", 90, 4, 0, 0, 90, 0, 0, 0}}},
        {120, {{"11 is left alone", 11, 4, 9, 0, 11, 4, 9, 0}}},
    };
    // The rows from 105 show that 41 keeps Int 7 there, 141 with Int 0 gains Int 1, and 112 with
    // 1, 2, 3 ends as 1, 2, 0. The rows from 113 and 120 check that only the named change applies.
    // Each version is written, loaded and checked in a fresh database.
    for (const TVersionCases& v : versions) {
        SCOPED_TRACE(v.version);
        const std::string text = GameWithParts(v.version, v.parts);
        TGameTestDatabase game;
        // Log output from each load is captured for that iteration only, and this test does not
        // inspect it.
        ScopedLogCapture log;
        ASSERT_TRUE(LoadUpgraded(game, text));
        ExpectParts(game, v.parts);
        // Every starting version is also expected to end with XN_GameGameComposedFiles at 0.
        EXPECT_EQ(0, game.Game().GetInt(XN_GameGameComposedFiles));
    }
}

TEST(TGameUpgrade, Version99TextsFontsAndGameSettings)
{
    TOlderGame older(99);
    TGameTestDatabase& db = older.Db();
    db.Game().SetString(XN_GameAbout, "a<br>b<br>", false);
    // The 106 expected below for the horizontal scroll distance differs from the 100 expected with
    // a zero width in the refusal test, so that value depends on this 640 width.
    db.Game().SetPoint(XN_GameWindowResolution, wxPoint(640, 480), false);
    TBrelloquinObject hero = db.Create(eCharacters, db.Game(), XN_GameCharacterLinks, "hero");
    // The assertion that follows requires the character's name text to exist already after Create,
    // and the three language entries below are added to it.
    TBrelloquinObject name(&hero.GetLink(XN_CharacterName));
    TObjectList languages;
    ASSERT_FALSE(name.IsEmpty());
    TBrelloquinObject blankThenBreak = db.Create(eTextLanguages, name, XN_TextAll, "blank-lf");
    // Expected results: " \n" becomes " ", a lone " " is unchanged, and "x<br>y \n " becomes
    // "x<br/>y".
    blankThenBreak.SetString(XN_TextLanguageText, " \n", false);
    TBrelloquinObject single = db.Create(eTextLanguages, name, XN_TextAll, "single");
    single.SetString(XN_TextLanguageText, " ", false);
    TBrelloquinObject broken = db.Create(eTextLanguages, name, XN_TextAll, "broken");
    broken.SetString(XN_TextLanguageText, "x<br>y \n ", false);
    // The space width is expected to come from the letter rects. Where the alphabet has 'a', its
    // rect is used: 5 at index 1. With no 'a', the first rect is used: 7. With no rects at all,
    // the width is 10.
    TBrelloquinObject noA = db.Create(eFonts, db.Game(), XN_GameFontLinks, "no-a");
    noA.SetString(XN_FontAlphabet, "xyz", false);
    noA.SetRects(XN_FontLetters, TRectList{wxRect(0, 0, 7, 9), wxRect(0, 0, 3, 9)}, false);
    TBrelloquinObject withA = db.Create(eFonts, db.Game(), XN_GameFontLinks, "with-a");
    withA.SetString(XN_FontAlphabet, "xa", false);
    withA.SetRects(XN_FontLetters, TRectList{wxRect(0, 0, 7, 9), wxRect(0, 0, 5, 9)}, false);
    TBrelloquinObject empty = db.Create(eFonts, db.Game(), XN_GameFontLinks, "empty");
    empty.SetString(XN_FontAlphabet, "a", false);
    empty.SetRects(XN_FontLetters, TRectList{}, false);
    const std::string text = older.Write();

    TGameTestDatabase game;
    // No scene is created, so loading with checks on succeeds even though no first character is
    // set.
    ASSERT_TRUE(LoadUpgraded(game, text));
    EXPECT_EQ("a<br/>b<br/>", game.Game().GetString(XN_GameAbout));
    EXPECT_EQ(" ", Find(game, eTextLanguages, "blank-lf").GetString(XN_TextLanguageText));
    EXPECT_EQ(" ", Find(game, eTextLanguages, "single").GetString(XN_TextLanguageText));
    EXPECT_EQ("x<br/>y", Find(game, eTextLanguages, "broken").GetString(XN_TextLanguageText));
    EXPECT_EQ(7, Find(game, eFonts, "no-a").GetInt(XN_FontSpaceWidth));
    EXPECT_EQ(5, Find(game, eFonts, "with-a").GetInt(XN_FontSpaceWidth));
    EXPECT_EQ(10, Find(game, eFonts, "empty").GetInt(XN_FontSpaceWidth));
    EXPECT_EQ(100, Find(game, eCharacters, "hero").GetInt(XN_CharacterVisibility));
    EXPECT_EQ(0, game.Game().GetInt(XN_GameDisableInteractionDuringAnim));
    EXPECT_EQ(106, game.Game().GetInt(XN_GameHorizontalScrollDistance));
    EXPECT_EQ(30, game.Game().GetInt(XN_GameVerticalScrollDistance));
    // The upgrade that runs during the load must not leave the database flagged as modified.
    EXPECT_FALSE(game.IsModified());
}

TEST(TGameUpgrade, DialogPartActionMovesToTheLinkedActionAndStaysOwned)
{
    TOlderGame older(103);
    TGameTestDatabase& db = older.Db();
    TBrelloquinObject hero = db.Create(eCharacters, db.Game(), XN_GameCharacterLinks, "hero");
    TBrelloquinObject dialog = db.Create(eDialogs, hero, XN_CharacterDialogs, "talk");
    TBrelloquinObject part = db.Create(eDialogParts, dialog, XN_DialogDialogParts, "ask");
    // At 103 the dialog part's action sits under XN_DialogPartAction with execution type 2 and one
    // part. After loading it is expected under XN_DialogPartLinkedAction with type 5.
    TBrelloquinObject action = db.Create(eActions, part, XN_DialogPartAction, "old name");
    action.SetInt(XN_ActionExecutionType, 2, false);
    TBrelloquinObject step = db.Create(eActionParts, action, XN_ActionActionParts, "step");
    step.SetInt(XN_ActionPartCommand, 77, false);
    const std::string text = older.Write();

    TGameTestDatabase game;
    // The skip flag is true because no first character is set.
    ASSERT_TRUE(LoadUpgraded(game, text, true));
    TObjectList parts;
    game.GetObjects(eDialogParts, parts, false);
    ASSERT_EQ(1u, parts.Size());
    // This is the only dialog part, so index 0 is it. It is fetched by table rather than by name
    // because its name changes to the outline label.
    const TBrelloquinObject upgradedPart = *parts.At(0);
    EXPECT_EQ("1. ", upgradedPart.GetName()) << "named by its outline label";
    const TBrelloquinObject& linked = upgradedPart.GetLink(XN_DialogPartLinkedAction);
    ASSERT_FALSE(linked.IsEmpty()) << "the action is not lost";
    EXPECT_EQ(5, linked.GetInt(XN_ActionExecutionType));
    EXPECT_EQ(1, linked.GetListLength(XN_ActionActionParts));
    TBrelloquinObject owner;
    linked.GetParent(owner);
    EXPECT_EQ(upgradedPart, owner) << "the action stays owned by the dialog part";
    EXPECT_EQ(XN_DialogPartLinkedAction, linked.GetParentFieldId());
    EXPECT_EQ("ask", linked.GetName()) << "named after the dialog part before the part took its label";
    EXPECT_TRUE(upgradedPart.GetLink(XN_DialogPartAction).IsEmpty());

    // Written and read again, the action is still there under its new field.
    TGameTestDatabase again;
    std::string written;
    // Saving happens in a lambda returning bool so that ASSERT_TRUE stops the test if SaveToString
    // fails. The wxString is converted to UTF-8 bytes for LoadFromBytes.
    ASSERT_TRUE([&] {
        wxString document;
        if (!game.SaveToString(document))
            return false;
        written = std::string(document.utf8_str());
        return true;
    }());
    // The reload goes through the same upgrade hook, and the linked action must survive both the
    // save and that pass.
    ASSERT_TRUE(LoadUpgraded(again, written, true));
    again.GetObjects(eDialogParts, parts, false);
    ASSERT_EQ(1u, parts.Size());
    EXPECT_FALSE(parts.At(0)->GetLink(XN_DialogPartLinkedAction).IsEmpty());
}

TEST(TGameUpgrade, Version113InterfacesMoveToTheGameWithClasses)
{
    TOlderGame older(113);
    TGameTestDatabase& db = older.Db();
    TBrelloquinObject hero = db.Create(eCharacters, db.Game(), XN_GameCharacterLinks, "hero");
    db.Game().SetLink(XN_GameFirstCharacter, hero, false);
    // Both interfaces start under the hero. Setting their order to 0 and 1 lets the copies at
    // indexes 0 and 1 be matched to classes 0 and 1 below.
    TBrelloquinObject main = db.Create(eInterfaces, hero, XN_CharacterInterfaces, "main");
    TBrelloquinObject bag = db.Create(eInterfaces, hero, XN_CharacterInterfaces, "bag");
    db.SetObjectOrder(main, 0);
    db.SetObjectOrder(bag, 1);
    TBrelloquinObject button = db.Create(eButtons, main, XN_InterfaceButtons, "look");
    TBrelloquinObject action = db.Create(eActions, db.Game(), XN_GameActions, "global");
    TBrelloquinObject show = db.Create(eActionParts, action, XN_ActionActionParts, "show");
    // 56 with Int 0 and AltInt 1, linked to bag, is expected to link the class at index 1 instead
    // and take Int 1.
    show.SetInt(XN_ActionPartCommand, 56, false);
    show.SetInt(XN_ActionPartInt, 0, false);
    show.SetInt(XN_ActionPartAltInt, 1, false);
    show.SetLink(XN_ActionPartLink, bag, false);
    TBrelloquinObject press = db.Create(eActionParts, action, XN_ActionActionParts, "press");
    press.SetInt(XN_ActionPartCommand, 95, false);
    press.SetLink(XN_ActionPartLink, button, false);
    TBrelloquinObject hide = db.Create(eActionParts, action, XN_ActionActionParts, "hide");
    // 112 has no link and Int 2. It is expected to link class 1, with 6 and 8 moved down into Int
    // and AltInt and AltInt2 cleared.
    hide.SetInt(XN_ActionPartCommand, 112, false);
    hide.SetInt(XN_ActionPartInt, 2, false);
    hide.SetInt(XN_ActionPartAltInt, 6, false);
    hide.SetInt(XN_ActionPartAltInt2, 8, false);
    const std::string text = older.Write();

    TGameTestDatabase game;
    ASSERT_TRUE(LoadUpgraded(game, text));
    TObjectList classes;
    // Five interface classes are expected on the game, the first named MainInterface and the last
    // Miscellaneous.
    game.Game().GetLinks(XN_GameInterfaceClasses, true, classes);
    ASSERT_EQ(5u, classes.Size());
    EXPECT_EQ("MainInterface", classes.At(0)->GetString(XN_InterfaceClassName));
    EXPECT_EQ("Miscellaneous", classes.At(4)->GetString(XN_InterfaceClassName));

    const TBrelloquinObject upgradedHero = Find(game, eCharacters, "hero");
    TObjectList interfaces;
    // The hero still lists two interfaces, but each must now be parented by the game. Only these
    // two interface objects may remain in the table.
    upgradedHero.GetLinks(XN_CharacterInterfaces, false, interfaces);
    ASSERT_EQ(2u, interfaces.Size());
    for (const auto& interface : interfaces) {
        TBrelloquinObject owner;
        interface->GetParent(owner);
        EXPECT_EQ(game.Game(), owner) << "copied into the game's interfaces";
    }
    EXPECT_EQ(*classes.At(0), interfaces.At(0)->GetLink(XN_InterfaceInterfaceClass));
    EXPECT_EQ(*classes.At(1), interfaces.At(1)->GetLink(XN_InterfaceInterfaceClass));
    EXPECT_EQ(2, game.GetObjectCount(eInterfaces)) << "the characters' interfaces are gone";

    EXPECT_EQ(*classes.At(1), Find(game, eActionParts, "show").GetLink(XN_ActionPartLink))
        << "56 shows the class of the interface it named";
    EXPECT_EQ(1, Find(game, eActionParts, "show").GetInt(XN_ActionPartInt));
    TBrelloquinObject copiedButton;
    // The button is looked up inside the first copied interface, and press must link that copy
    // rather than the removed original.
    ASSERT_TRUE(interfaces.At(0)->FindLinkedByName("look", XN_InterfaceButtons, copiedButton));
    EXPECT_EQ(copiedButton, Find(game, eActionParts, "press").GetLink(XN_ActionPartLink));
    const TBrelloquinObject upgradedHide = Find(game, eActionParts, "hide");
    EXPECT_EQ(*classes.At(1), upgradedHide.GetLink(XN_ActionPartLink)) << "without a link, Int 2 is the inventory";
    EXPECT_EQ(6, upgradedHide.GetInt(XN_ActionPartInt));
    EXPECT_EQ(8, upgradedHide.GetInt(XN_ActionPartAltInt));
    EXPECT_EQ(0, upgradedHide.GetInt(XN_ActionPartAltInt2));
}

TEST(TGameUpgrade, VersionsBelow99AreRefusedAndChecksFailWithoutFirstCharacter)
{
    TGameTestDatabase game;
    {
        ScopedLogCapture log;
        // Run is called directly here. 98 is below the lowest supported version, so the call must
        // fail and log an error.
        EXPECT_FALSE(TGameUpgrade::Run(game, 98, false));
        EXPECT_TRUE(log.Contains("only games in Version >= 99 are supported", wxLOG_Error));
    }
    EXPECT_TRUE(TGameUpgrade::Run(game, 121, false)) << "a game without scenes needs no first character";
    // Once a scene exists the first-character check applies, and it fails unless the skip flag is
    // true.
    game.Create(eScenes, game.Game(), XN_GameSceneLinks, "hall");
    {
        ScopedLogCapture log;
        EXPECT_FALSE(TGameUpgrade::Run(game, 121, false));
        EXPECT_TRUE(log.Contains("The game must have one character activated as first character", wxLOG_Error));
    }
    EXPECT_TRUE(TGameUpgrade::Run(game, 121, true));
    // With a width of 0 the horizontal distance is expected at 100, against 106 at 640 wide, while
    // the vertical distance stays 30 in both. The return value is not checked here.
    game.Game().SetPoint(XN_GameWindowResolution, wxPoint(0, 480), false);
    TGameUpgrade::Run(game, 121, true);
    EXPECT_EQ(100, game.Game().GetInt(XN_GameHorizontalScrollDistance));
    EXPECT_EQ(30, game.Game().GetInt(XN_GameVerticalScrollDistance));
}

TEST(TGameUpgrade, MirrorsCopyTheirUnmirroredSourceAndNeverLoop)
{
    TGameTestDatabase game;
    TBrelloquinObject hero = game.Create(eCharacters, game.Game(), XN_GameCharacterLinks, "hero");
    game.Game().SetLink(XN_GameFirstCharacter, hero, false);
    TBrelloquinObject outfit = game.Create(eOutfits, hero, XN_CharacterOutfits, "outfit");
    auto animation = [&](const char* name, int direction) {
        TBrelloquinObject a = game.Create(eAnimations, outfit, XN_OutfitWalkAnimations, name);
        a.SetInt(XN_AnimationDirection, direction, false);
        return a;
    };
    // Six walk animations with distinct directions. left mirrors source, chained mirrors left,
    // self mirrors itself, and ping and pong mirror each other.
    TBrelloquinObject source = animation("source", 1), left = animation("left", 2), chained = animation("chained", 3);
    TBrelloquinObject self = animation("self", 4), ping = animation("ping", 5), pong = animation("pong", 6);
    TSprite frame;
    frame.SetPath(wxFileName("walk.png"));
    frame.SetCutting(wxRect(0, 0, 10, 20));
    // Only source has a frame, taken from walk.png.
    source.SetSprites(XN_AnimationSprites, TSpriteList{frame}, false);
    left.SetLink(XN_AnimationMirror, source, false);
    chained.SetLink(XN_AnimationMirror, left, false);
    self.SetLink(XN_AnimationMirror, self, false);
    ping.SetLink(XN_AnimationMirror, pong, false);
    pong.SetLink(XN_AnimationMirror, ping, false);

    ScopedLogCapture log;
    EXPECT_TRUE(TGameUpgrade::Run(game, 121, false));
    // chained is expected to reach source through left and hold one copy of its frame that is
    // marked mirrored, just like left.
    for (const TBrelloquinObject* mirrored : {&left, &chained}) {
        TSpriteList sprites;
        mirrored->GetSprites(XN_AnimationSprites, sprites);
        ASSERT_EQ(1u, sprites.size()) << mirrored->GetName();
        EXPECT_TRUE(sprites[0].IsMirrored());
        EXPECT_EQ(wxFileName("walk.png"), sprites[0].GetPath());
    }
    // The copy keeps the mirroring animation's own direction and name, not those of source.
    EXPECT_EQ(2, left.GetInt(XN_AnimationDirection));
    EXPECT_EQ("left", left.GetName());
    // Both the self mirror and the ping/pong loop are only warned about, and Run still returns
    // true.
    EXPECT_TRUE(log.Contains("The animation 'self' (id: " + wxString::Format("%d", self.GetId().fObjectId) +
                                 ") mirrors itself.",
                             wxLOG_Warning));
    EXPECT_TRUE(log.Contains("lead in a circle", wxLOG_Warning));
}

TEST(TGameUpgrade, ASelfMirroringAnimationIsMarkedMirroredWithoutACopy)
{
    TGameTestDatabase game;
    TBrelloquinObject hero = game.Create(eCharacters, game.Game(), XN_GameCharacterLinks, "hero");
    TBrelloquinObject outfit = game.Create(eOutfits, hero, XN_CharacterOutfits, "outfit");
    TBrelloquinObject self = game.Create(eAnimations, outfit, XN_OutfitWalkAnimations, "self");
    self.SetInt(XN_AnimationDirection, 4, false);
    // Two frames, 100 and 50 wide; the second is placed at (10, 5), and the centre is set to (30,
    // 40).
    TSpriteList frames(2);
    frames[0].SetCutting(wxRect(0, 0, 100, 20));
    frames[1].SetCutting(wxRect(0, 0, 50, 20));
    frames[1].SetPosition(wxPoint(10, 5), -1);
    self.SetSprites(XN_AnimationSprites, frames, false);
    self.SetPoint(XN_AnimationCenter, wxPoint(30, 40), false);
    self.SetLink(XN_AnimationMirror, self, false);

    ScopedLogCapture log;
    // No first character is set, but the game has no scenes, so Run passes its checks.
    EXPECT_TRUE(TGameUpgrade::Run(game, 121, false));
    EXPECT_TRUE(log.Contains("The animation 'self' (id: " + wxString::Format("%d", self.GetId().fObjectId) +
                                 ") mirrors itself.",
                             wxLOG_Warning));
    TSpriteList mirrored;
    ASSERT_EQ(2, self.GetSprites(XN_AnimationSprites, mirrored));
    EXPECT_TRUE(mirrored[0].IsMirrored());
    EXPECT_TRUE(mirrored[1].IsMirrored());
    // The expected values match reflection across the widest frame, 100 wide: 100 - (0 + 100) = 0,
    // 100 - (10 + 50) = 40, and the centre becomes 100 - 30 = 70 with y unchanged.
    EXPECT_EQ(0, mirrored[0].GetPosition().x);
    EXPECT_EQ(40, mirrored[1].GetPosition().x);
    EXPECT_EQ(wxPoint(70, 40), self.GetPoint(XN_AnimationCenter));
    // self keeps its link to itself, its direction and its name, because its own frames are
    // mirrored in place rather than copied.
    EXPECT_EQ(self, self.GetLink(XN_AnimationMirror));
    EXPECT_EQ(4, self.GetInt(XN_AnimationDirection));
    EXPECT_EQ("self", self.GetName());
}

TEST(TGameUpgrade, AGameDocumentBelowVersion99IsRefusedWithTheConversionHint)
{
    TGameTestDatabase game;
    // A minimal document at version 98. The loader must refuse it, and the error must carry the
    // conversion hint.
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><BrelloquinAdventure version=\"98\">"
                                 "<Game name=\"old\" id=\"1\" order=\"1\"/></BrelloquinAdventure>";
    ScopedLogCapture log;
    EXPECT_FALSE(LoadUpgraded(game, document));
    EXPECT_TRUE(log.Contains("only games in Version >= 99 are supported... (please convert your game from 2.x to 3.0 "
                             "with the converter tool)",
                             wxLOG_Error));
    // After the refusal, the game table class still reports kCurrentVersion as its low version.
    EXPECT_EQ(TBrelloquinGame::kCurrentVersion, game.GetGameTableClass()->GetVersionLow());
}

TEST(TGameUpgrade, EveryDialogPartGetsAnActionWithAPart)
{
    TGameTestDatabase game;
    TBrelloquinObject hero = game.Create(eCharacters, game.Game(), XN_GameCharacterLinks, "hero");
    TBrelloquinObject dialog = game.Create(eDialogs, hero, XN_CharacterDialogs, "talk");
    // bare has no action and with has an action named act that has no parts. After Run each must
    // have an action holding exactly one part.
    TBrelloquinObject bare = game.Create(eDialogParts, dialog, XN_DialogDialogParts, "bare");
    TBrelloquinObject withAction = game.Create(eDialogParts, dialog, XN_DialogDialogParts, "with");
    game.Create(eActions, withAction, XN_DialogPartAction, "act");
    // No first character and no scene, so Run passes its checks without the skip flag.
    EXPECT_TRUE(TGameUpgrade::Run(game, 121, false));
    for (const TBrelloquinObject* part : {&bare, &withAction}) {
        const TBrelloquinObject& action = part->GetLink(XN_DialogPartAction);
        ASSERT_FALSE(action.IsEmpty());
        EXPECT_EQ(1, action.GetListLength(XN_ActionActionParts));
    }
    // The existing action is kept, as its unchanged name shows, rather than replaced.
    EXPECT_EQ("act", withAction.GetLink(XN_DialogPartAction).GetName());
}

TEST(TGameUpgrade, Version110AnimationsGetStandingAnimationsAndTheirLastPosition)
{
    TOlderGame older(110);
    TGameTestDatabase& db = older.Db();
    TBrelloquinObject hero = db.Create(eCharacters, db.Game(), XN_GameCharacterLinks, "hero");
    db.Game().SetLink(XN_GameFirstCharacter, hero, false);
    // XN_GameDrawActionText set to 7 at 110 is expected to end as 0.
    db.Game().SetInt(XN_GameDrawActionText, 7, false);
    TBrelloquinObject outfit = db.Create(eOutfits, hero, XN_CharacterOutfits, "outfit");
    TSprite standing;
    standing.SetPath(wxFileName("stand.png"));
    standing.SetCutting(wxRect(0, 0, 8, 8));
    // walk45 has one sprite, a standing sprite and random order. walk135 has no sprites but
    // mirrors walk45.
    TBrelloquinObject walk = db.Create(eAnimations, outfit, XN_OutfitWalkAnimations, "walk45");
    walk.SetInt(XN_AnimationDirection, 45, false);
    walk.SetSprites(XN_AnimationSprites, TSpriteList{standing}, false);
    walk.SetSprite(XN_AnimationStandingSprite, standing, false);
    walk.SetBool(XN_AnimationRandomOrder, true, false);
    TBrelloquinObject mirrored = db.Create(eAnimations, outfit, XN_OutfitWalkAnimations, "walk135");
    mirrored.SetInt(XN_AnimationDirection, 135, false);
    mirrored.SetLink(XN_AnimationMirror, walk, false);

    TBrelloquinObject scene = db.Create(eScenes, db.Game(), XN_GameSceneLinks, "hall");
    TBrelloquinObject door = db.Create(eObjects, scene, XN_SceneObjects, "door");
    TBrelloquinObject opening = db.Create(eAnimations, door, XN_ObjectAnimations, "opening");
    // opening has two frames, the last at (5, 7), with no loops and no position reset. A property
    // frame at index 1 has an action that already holds one part with command 12.
    TSprite first = standing, last = standing;
    last.SetPosition(wxPoint(5, 7));
    opening.SetSprites(XN_AnimationSprites, TSpriteList{first, last}, false);
    opening.SetInt(XN_AnimationNumberOfLoops, 0, false);
    opening.SetBool(XN_AnimationResetPosition, false, false);
    TBrelloquinObject frame = db.Create(eAnimationFrames, opening, XN_AnimationPropertyFrames, "last frame");
    frame.SetInt(XN_AnimationFrameIndex, 1, false);
    TBrelloquinObject frameAction = db.Create(eActions, frame, XN_AnimationFrameAction, "frame action");
    TBrelloquinObject earlier = db.Create(eActionParts, frameAction, XN_ActionActionParts, "earlier");
    earlier.SetInt(XN_ActionPartCommand, 12, false);
    const std::string text = older.Write();

    TGameTestDatabase game;
    ASSERT_TRUE(LoadUpgraded(game, text));
    const TBrelloquinObject upgradedOutfit = Find(game, eOutfits, "outfit");
    TObjectList standingAnimations;
    upgradedOutfit.GetLinks(XN_OutfitStandingAnimations, false, standingAnimations);
    TBrelloquinObject stand45, stand135;
    // Standing animations are picked out by direction, so the test does not depend on their order
    // in the list.
    for (const auto& animation : standingAnimations) {
        if (animation->GetInt(XN_AnimationDirection) == 45)
            stand45 = *animation;
        if (animation->GetInt(XN_AnimationDirection) == 135)
            stand135 = *animation;
    }
    ASSERT_FALSE(stand45.IsEmpty()) << "a standing animation from the walk animation's standing picture";
    EXPECT_EQ("walk45", stand45.GetName());
    // Its order is expected to equal its direction, 45.
    EXPECT_EQ(45, stand45.GetOrder());
    EXPECT_EQ(1, stand45.GetListLength(XN_AnimationSprites));
    ASSERT_FALSE(stand135.IsEmpty()) << "the mirrored walk animation gets a mirrored standing one";
    EXPECT_EQ(stand45, stand135.GetLink(XN_AnimationMirror));
    EXPECT_EQ(2, Find(game, eAnimations, "walk45").GetInt(XN_AnimationReplay)) << "random order";

    TObjectList walks;
    upgradedOutfit.GetLinks(XN_OutfitWalkAnimations, false, walks);
    // walk45 has a sprite and walk135 a mirror, so both are expected to remain.
    EXPECT_EQ(2u, walks.Size()) << "walk animations without pictures or mirror are gone";

    const TBrelloquinObject action = Find(game, eActions, "frame action");
    TObjectList parts;
    action.GetLinks(XN_ActionActionParts, true, parts);
    ASSERT_EQ(2u, parts.Size());
    // A part with command 152, the last sprite's 5 and 7, and AltInt2 1 is expected ahead of the
    // existing part.
    EXPECT_EQ(152, parts.At(0)->GetInt(XN_ActionPartCommand)) << "the position part runs first";
    EXPECT_EQ(5, parts.At(0)->GetInt(XN_ActionPartInt));
    EXPECT_EQ(7, parts.At(0)->GetInt(XN_ActionPartAltInt));
    EXPECT_EQ(1, parts.At(0)->GetInt(XN_ActionPartAltInt2));
    EXPECT_EQ("earlier", parts.At(1)->GetName());
    EXPECT_EQ(0, game.Game().GetInt(XN_GameDrawActionText));
}

TEST(TGameUpgrade, Version99ButtonsDialogPartsAndCursorsTakeTheirOlderValues)
{
    TOlderGame older(99);
    TGameTestDatabase& db = older.Db();
    TBrelloquinObject hero = db.Create(eCharacters, db.Game(), XN_GameCharacterLinks, "hero");
    TBrelloquinObject panel = db.Create(eInterfaces, hero, XN_CharacterInterfaces, "panel");
    TBrelloquinObject button = db.Create(eButtons, panel, XN_InterfaceButtons, "look");
    // At 99, ButtonType 3 is expected to move to XN_ButtonCommandType, ButtonAction 8 to
    // XN_ButtonType, and UseOnOwnCharacter to UseOnCurrentCharacter.
    button.SetInt(XN_ButtonType, 3, false);
    button.SetInt(XN_ButtonAction, 8, false);
    button.SetBool(XN_ButtonUseOnOwnCharacter, true, false);
    TBrelloquinObject dialog = db.Create(eDialogs, hero, XN_CharacterDialogs, "talk");
    TBrelloquinObject part = db.Create(eDialogParts, dialog, XN_DialogDialogParts, "ask");
    // A false condition value is expected to come back as XN_DialogPartConditionNegate true.
    part.SetBool(XN_DialogPartConditionValue, false, false);
    TBrelloquinObject cursor = db.Create(eCursors, db.Game(), XN_GameCursors, "hand");
    // The cursor may already have an active animation from Create; one is made here only if that
    // link is empty.
    TBrelloquinObject active(&cursor.GetLink(XN_CursorActiveAnimation));
    if (active.IsEmpty())
        active = db.Create(eAnimations, cursor, XN_CursorActiveAnimation, "active");
    // The 3 loops are expected to end as 0, with individual pause turned on.
    active.SetInt(XN_AnimationNumberOfLoops, 3, false);
    cursor.SetPoint(XN_CursorHotspot, wxPoint(4, 6), false);
    const std::string text = older.Write();

    TGameTestDatabase game;
    ASSERT_TRUE(LoadUpgraded(game, text, true));
    const TBrelloquinObject upgradedButton = Find(game, eButtons, "look");
    EXPECT_EQ(3, upgradedButton.GetInt(XN_ButtonCommandType));
    EXPECT_EQ(8, upgradedButton.GetInt(XN_ButtonType));
    EXPECT_TRUE(upgradedButton.GetBool(XN_ButtonUseOnCurrentCharacter));
    TObjectList parts;
    game.GetObjects(eDialogParts, parts, false);
    ASSERT_EQ(1u, parts.Size());
    EXPECT_TRUE(parts.At(0)->GetBool(XN_DialogPartConditionNegate));
    const TBrelloquinObject& animation = Find(game, eCursors, "hand").GetLink(XN_CursorActiveAnimation);
    ASSERT_FALSE(animation.IsEmpty());
    EXPECT_EQ(0, animation.GetInt(XN_AnimationNumberOfLoops));
    EXPECT_TRUE(animation.GetBool(XN_AnimationUseIndividualPause));
    // The hot spot became the centre below 100; below 113 cursor animations are centred at zero.
    EXPECT_EQ(wxPoint(0, 0), animation.GetPoint(XN_AnimationCenter));
}
