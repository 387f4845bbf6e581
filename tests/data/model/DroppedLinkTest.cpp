// Links a read does not follow: each is logged once, naming its field and the object that held it,
// and the read goes on as it did.
#include "data/model/DocumentTestDatabase.h"

#include "ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace docdb;

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A game whose scene "hall" holds the object "key", written as a game document and as a savegame.
struct TWrittenGame
{
    std::string game;
    std::string saved;

    TWrittenGame()
    {
        TDocumentDatabase db;
        db.Game().SetName("game");
        TBrelloquinObject hall = db.NewScene("hall");
        db.NewObject(hall, "key");
        game = WriteDocument(db, TBrelloquin::kGameDocument);
        saved = WriteDocument(db, TBrelloquin::kSaveGameDocument);
    }

    // The document of the mode with the text from replaced by to.
    std::string Edited(int mode, const char* from, const char* to) const
    {
        return Replaced(mode == TBrelloquin::kGameDocument ? game : saved, from, to);
    }
};

struct DroppedLinkCase
{
    const char* what;
    int mode;
    // The text of the document written from the database that is replaced, and by what.
    const char* from;
    const char* to;
    // What the one warning says, with the field and its holder.
    const char* message;
};

const DroppedLinkCase kDroppedLinks[] = {
    {"an owning link to the game object in the game's scene list", TBrelloquin::kGameDocument, "<GameSceneLinks>",
     "<GameSceneLinks><Link parentLink=\"T\" id=\"1\" tableId=\"-1\"/>",
     "is no object of a table and has no owner; the owning link in field GameSceneLinks of 'game' (id: 1) is "
     "dropped"},
    {"an owning link to the game object in the game's loading list", TBrelloquin::kGameDocument, "<GameLoading>",
     "<GameLoading><Link parentLink=\"T\" id=\"1\" tableId=\"-1\"/>",
     "the owning link in field GameLoading of 'game' (id: 1) is dropped"},
    {"an owning link to the game object in a savegame", TBrelloquin::kSaveGameDocument,
     "<GameCurrentScene parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>",
     "<GameCurrentScene parentLink=\"T\" id=\"1\" tableId=\"-1\"/>",
     "the owning link in field GameCurrentScene of 'game' (id: 1) is dropped"},
    {"a link into a table that does not exist", TBrelloquin::kGameDocument, "<GameSceneLinks>",
     "<GameSceneLinks><Link parentLink=\"F\" id=\"0\" tableId=\"999\"/>",
     "can't find table 999 of object 0, linked in field GameSceneLinks of 'game' (id: 1); the link is dropped"},
    {"a link into a table that does not exist in a savegame", TBrelloquin::kSaveGameDocument,
     "<GameCurrentScene parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>",
     "<GameCurrentScene parentLink=\"F\" id=\"0\" tableId=\"999\"/>",
     "can't find table 999 of object 0, linked in field GameCurrentScene of 'game' (id: 1); the link is dropped"},
    {"a link outside the tables to an object that is not the game", TBrelloquin::kSaveGameDocument,
     "<GameCurrentScene parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>",
     "<GameCurrentScene parentLink=\"F\" id=\"0\" tableId=\"-1\"/>",
     "can't find object 0 in table Game, linked in field GameCurrentScene of 'game' (id: 1); the link is dropped"},
    {"a link to an object that is not there", TBrelloquin::kGameDocument, "<SceneObjects>",
     "<SceneObjects><Link parentLink=\"T\" id=\"7\" tableId=\"1\"/>",
     "can't find object 7 in table Objects, linked in field SceneObjects of 'hall' (id: 0); the link is dropped"},
    {"an owning link inside a list of numbers", TBrelloquin::kGameDocument, "<SceneValues>",
     "<SceneValues><Link parentLink=\"T\" id=\"0\" tableId=\"1\"/>",
     "field SceneValues of 'hall' (id: 0) holds no links; the owning link to object 0 in table 1 inside its element "
     "is dropped"},
    {"a link inside a list of points", TBrelloquin::kGameDocument, "<SceneBorderPoints>",
     "<SceneBorderPoints><Link parentLink=\"F\" id=\"0\" tableId=\"1\"/>",
     "field SceneBorderPoints of 'hall' (id: 0) holds no links; the link to object 0 in table 1 inside its element "
     "is dropped"},
    // Read as numbers, these would be told of as the link to object 0 in table 1.
    {"a link whose id is no number inside a list of points", TBrelloquin::kGameDocument, "<SceneBorderPoints>",
     "<SceneBorderPoints><Link parentLink=\"F\" id=\"abc\" tableId=\"1\"/>",
     "field SceneBorderPoints of 'hall' (id: 0) holds no links; the link inside its element is malformed: its id "
     "\"abc\" is not a whole number; it is dropped"},
    {"an owning link without a table id inside a list of numbers", TBrelloquin::kGameDocument, "<SceneValues>",
     "<SceneValues><Link parentLink=\"T\" id=\"0\"/>",
     "field SceneValues of 'hall' (id: 0) holds no links; the owning link inside its element is malformed: it has "
     "no tableId; it is dropped"},
};

// A value list of the hall with a link element between its first two items.
struct StrayLinkCase
{
    const char* what;
    int fieldId;
    // The name of the list's items.
    const char* item;
};

const StrayLinkCase kStrayLinks[] = {
    {"points of a polygon", XN_SceneBorderPoints, "point"},
    {"rectangles", XN_SceneSavegameAreas, "rect"},
    {"sprites", XN_SceneLightMap, "sprite"},
    {"texts", XN_SceneActions, "string"},
    {"numbers", XN_SceneValues, "int"},
    {"paths", XN_SceneSavegameFont, "path"},
    {"decimals", XN_SceneScrollableArea, "float"},
};

// The document with the element inserted before the second item of the hall's field.
std::string WithElementBeforeSecondItem(const std::string& text, int fieldId, const std::string& item,
                                        const std::string& element)
{
    const size_t field = text.find("<" + GetXMLName(fieldId).ToStdString() + ">", text.find("<Scene name=\"hall\""));
    const size_t first = field == std::string::npos ? field : text.find("<" + item + " ", field);
    const size_t second = first == std::string::npos ? first : text.find("<" + item + " ", first + 1);
    EXPECT_NE(std::string::npos, second) << item;
    return second == std::string::npos ? text : text.substr(0, second) + element + text.substr(second);
}

// A link element that names no object, the field it stands in and what that field holds after
// the read.
struct MalformedLinkCase
{
    const char* what;
    int mode;
    const char* from;
    const char* to;
    // The field, of the game object or else of the hall, and the length of its list after the read
    // (-1: a single link, read empty).
    bool ofGame;
    int fieldId;
    int length;
    // What the one warning says, with the field, its holder and the attribute.
    const char* message;
};

const MalformedLinkCase kMalformedLinks[] = {
    {"a table id with letters after its digits in a list", TBrelloquin::kGameDocument, "<GameSceneLinks>",
     "<GameSceneLinks><Link parentLink=\"F\" id=\"0\" tableId=\"0abc\"/>", true, XN_GameSceneLinks, 1,
     "the link in field GameSceneLinks of 'game' (id: 1) is malformed: its tableId \"0abc\" is not a whole number; "
     "it is dropped"},
    {"an id past the int range in a list", TBrelloquin::kGameDocument, "<GameSceneLinks>",
     "<GameSceneLinks><Link parentLink=\"F\" id=\"4294967296\" tableId=\"0\"/>", true, XN_GameSceneLinks, 1,
     "the link in field GameSceneLinks of 'game' (id: 1) is malformed: its id \"4294967296\" is not a whole number; "
     "it is dropped"},
    {"an owning link without an id in a list", TBrelloquin::kGameDocument, "<SceneObjects>",
     "<SceneObjects><Link parentLink=\"T\" tableId=\"1\"/>", false, XN_SceneObjects, 1,
     "the owning link in field SceneObjects of 'hall' (id: 0) is malformed: it has no id; it is dropped"},
    {"a single link whose id is no whole number", TBrelloquin::kGameDocument,
     "<GameFirstScene parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>",
     "<GameFirstScene parentLink=\"F\" id=\"0x1\" tableId=\"0\"/>", true, XN_GameFirstScene, -1,
     "the link in field GameFirstScene of 'game' (id: 1) is malformed: its id \"0x1\" is not a whole number; "
     "it is dropped"},
    {"an owning single link with an empty table id", TBrelloquin::kGameDocument,
     "<SceneCharacter parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>",
     "<SceneCharacter parentLink=\"T\" id=\"0\" tableId=\"\"/>", false, XN_SceneCharacter, -1,
     "the owning link in field SceneCharacter of 'hall' (id: 0) is malformed: its tableId \"\" is not a whole "
     "number; it is dropped"},
    {"a single link without a table id in a savegame", TBrelloquin::kSaveGameDocument,
     "<GameCurrentScene parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>",
     "<GameCurrentScene parentLink=\"F\" id=\"0\"/>", true, XN_GameCurrentScene, -1,
     "the link in field GameCurrentScene of 'game' (id: 1) is malformed: it has no tableId; it is dropped"},
    {"a single link whose id is no number in a savegame", TBrelloquin::kSaveGameDocument,
     "<GameCurrentScene parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>",
     "<GameCurrentScene parentLink=\"F\" id=\"abc\" tableId=\"0\"/>", true, XN_GameCurrentScene, -1,
     "the link in field GameCurrentScene of 'game' (id: 1) is malformed: its id \"abc\" is not a whole number; "
     "it is dropped"},
};

} // namespace

TEST(DroppedLink, EachIsLoggedOnceWithItsFieldAndHolder)
{
    const TWrittenGame written;
    for (const auto& c : kDroppedLinks) {
        SCOPED_TRACE(c.what);
        TDocumentDatabase player;
        ASSERT_TRUE(ReadDocument(player, written.game, TBrelloquin::kGameDocument));
        ScopedLogCapture log;
        ASSERT_TRUE(ReadDocument(player, written.Edited(c.mode, c.from, c.to), c.mode));
        int warnings = 0;
        for (const auto& entry : log.Entries())
            warnings += entry.level <= wxLOG_Warning ? 1 : 0;
        EXPECT_EQ(1, warnings);
        EXPECT_TRUE(log.Contains(c.message, wxLOG_Warning));
        EXPECT_EQ(1, player.GetReadProblemCount());
        // The rest reads as before: the game owns the hall, which owns the key.
        const TBrelloquinObject readHall = player.Find(kScenes, 0);
        EXPECT_EQ("hall", readHall.GetName());
        const TBrelloquinObject key = player.Find(kObjects, 0);
        EXPECT_EQ("key", key.GetName());
        EXPECT_TRUE(readHall.HasLinkTo(XN_SceneObjects, key));
        EXPECT_TRUE(player.Game().HasLinkTo(XN_GameSceneLinks, readHall));
    }
}

TEST(DroppedLink, ALinkInsideAValueListAddsNoItem)
{
    TDocumentDatabase db;
    db.Game().SetName("game");
    const TBrelloquinObject hall = db.NewScene("hall");
    ASSERT_TRUE(hall.SetPoints(XN_SceneBorderPoints, TPointList{{1, 1}, {2, 2}}, false));
    ASSERT_TRUE(hall.SetRects(XN_SceneSavegameAreas, TRectList{{0, 0, 4, 4}, {5, 5, 2, 2}}, false));
    TSprite sky;
    sky.SetName("sky");
    TSprite sea;
    sea.SetName("sea");
    ASSERT_TRUE(hall.SetSprites(XN_SceneLightMap, TSpriteList{sky, sea}, false));
    ASSERT_TRUE(hall.SetStrings(XN_SceneActions, TStringList{"open", "close"}, false));
    ASSERT_TRUE(hall.SetInts(XN_SceneValues, TIntList{3, 4}, false));
    ASSERT_TRUE(hall.SetPaths(XN_SceneSavegameFont, TPathList{wxFileName("a.fnt"), wxFileName("b.fnt")}, false));
    ASSERT_TRUE(hall.SetFloats(XN_SceneScrollableArea, TFloatList{0.5f, 1.5f}, false));
    const std::string game = WriteDocument(db, TBrelloquin::kGameDocument);
    TDocumentDatabase plain;
    ASSERT_TRUE(ReadDocument(plain, game, TBrelloquin::kGameDocument));
    const std::string expected = WriteDocument(plain, TBrelloquin::kGameDocument);
    for (const auto& c : kStrayLinks) {
        SCOPED_TRACE(c.what);
        const std::string document = WithElementBeforeSecondItem(game, c.fieldId, c.item,
                                                                 "<Link parentLink=\"F\" id=\"0\" tableId=\"10\"/>");
        TDocumentDatabase player;
        ScopedLogCapture log;
        ASSERT_TRUE(ReadDocument(player, document, TBrelloquin::kGameDocument));
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ("TDataGroup::ReadXML: field " + GetXMLName(c.fieldId) +
                      " of 'hall' (id: 0) holds no links; the link to object 0 in table 10 inside its element is "
                      "dropped",
                  log.Entries().front().text);
        EXPECT_EQ(1, player.GetReadProblemCount());
        // The lists hold the values written and nothing else.
        EXPECT_EQ(2, player.Find(kScenes, 0).GetListLength(c.fieldId));
        EXPECT_EQ(expected, WriteDocument(player, TBrelloquin::kGameDocument));
    }
    TDocumentDatabase player;
    wxLogNull quiet;
    ASSERT_TRUE(ReadDocument(player,
                             WithElementBeforeSecondItem(game, XN_SceneBorderPoints, "point",
                                                         "<Link parentLink=\"F\" id=\"0\" tableId=\"10\"/>"),
                             TBrelloquin::kGameDocument));
    TPointList points;
    player.Find(kScenes, 0).GetPoints(XN_SceneBorderPoints, points);
    EXPECT_EQ((TPointList{{1, 1}, {2, 2}}), points);
}

// An id or table id that is missing or no whole number names no object: the link is dropped and
// logged, where read as a number it would name another object or be told of as one.
TEST(DroppedLink, AMalformedLinkIsDroppedAndLoggedOnceNamingItsAttribute)
{
    const TWrittenGame written;
    for (const auto& c : kMalformedLinks) {
        SCOPED_TRACE(c.what);
        TDocumentDatabase player;
        ASSERT_TRUE(ReadDocument(player, written.game, TBrelloquin::kGameDocument));
        ScopedLogCapture log;
        ASSERT_TRUE(ReadDocument(player, written.Edited(c.mode, c.from, c.to), c.mode));
        EXPECT_EQ(1u, log.Entries().size());
        EXPECT_TRUE(log.Contains(wxString("TDataGroup::ReadXML: ") + c.message, wxLOG_Warning));
        EXPECT_EQ(1, player.GetReadProblemCount());

        const TBrelloquinObject readHall = player.Find(kScenes, 0);
        const TBrelloquinObject key = player.Find(kObjects, 0);
        const TBrelloquinObject holder = c.ofGame ? player.Game() : readHall;
        if (c.length < 0)
            EXPECT_TRUE(holder.GetLink(c.fieldId).IsEmpty());
        else
            EXPECT_EQ(c.length, holder.GetListLength(c.fieldId));
        // The rest reads as before: the game owns the hall, which owns the key.
        EXPECT_EQ("hall", readHall.GetName());
        EXPECT_EQ("key", key.GetName());
        EXPECT_TRUE(readHall.HasLinkTo(XN_SceneObjects, key));
        EXPECT_TRUE(player.Game().HasLinkTo(XN_GameSceneLinks, readHall));
        TBrelloquinObject owner;
        readHall.GetParent(owner);
        EXPECT_TRUE(owner == player.Game());
    }
}
