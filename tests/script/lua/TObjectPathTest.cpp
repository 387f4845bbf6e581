// Object paths and tuples: resolving with every error message, numeric indexes, building paths
// that resolve back, and the small lookups around them.
#include "LuaTestGame.h"

#include "data/model/TFieldDefinition.h"
#include "data/game/kinds/core/TGame.h"
#include "data/game/kinds/world/TScene.h"
#include "script/lua/TObjectPath.h"

#include <climits>

namespace luatest {
namespace {

// Fixture whose Resolved helper turns each outcome of TObjectPath::Resolve into one string, so the
// table rows and the tests below can state results as plain text.
class TObjectPathTest : public LuaTest
{
protected:
    // The object a path names: its name, "<game>", "<empty>" or "<failed>".
    std::string Resolved(const wxString& path)
    {
        // The handle starts empty, so a success that leaves it untouched shows as "<empty>".
        TBrelloquinObject object;
        // A failure that leaves the handle non-empty yields "<failed, not emptied>". No row
        // expects that text, so any failure path that forgets to empty the handle fails the
        // comparison.
        if (!TObjectPath::Resolve(path, object))
            return object.IsEmpty() ? "<failed>" : "<failed, not emptied>";
        if (object.IsEmpty())
            return "<empty>";
        // The game object is checked before the name, so the game always reads "<game>" whatever
        // its name is.
        if (object == game)
            return "<game>";
        return object.GetName().utf8_string();
    }
};

// One row of kPaths: the path, the text Resolved must return, and the single error message that
// must be logged, or nullptr when no error may be logged.
struct TPathCase
{
    const char* path;
    const char* result;
    const char* error;
};

// A bracket runs to its first "]", so "Big Table.[1" is read as a plain name. Table -1 is the game
// table, so "(-1,7)" gives the game. "(-1,-1)", an unreadable tuple and an overflowing number all
// succeed with an empty handle, and "" fails without an error. Names of tables, fields and objects
// are matched case-sensitively.
const TPathCase kPaths[] = {
    {"Game", "<game>", nullptr},
    {"Game.GameCurrentScene", "<empty>", nullptr},
    {"Game.GameCurrentScene.GameFirstScene", "<empty>", nullptr},
    {"Scenes[Kitchen]", "Kitchen", nullptr},
    {"Scenes[Kitchen].SceneObjects[Door]", "Door", nullptr},
    {"Scenes[Kitchen].SceneObjects[Big Table.[1]", "Big Table.[1", nullptr},
    {"Game.GameSceneLinks[Hall]", "Hall", nullptr},
    {"(-1,7)", "<game>", nullptr},
    {"(-1,-1)", "<empty>", nullptr},
    {"(x,y)", "<empty>", nullptr},
    {"(99999999999,1)", "<empty>", nullptr},
    {"", "<failed>", nullptr},
    {"Game[1]", "<failed>", "Table \"Game\" must not be indexed. There is only one game-object."},
    {"Scenes", "<failed>", "Table is missing \"index\". You must give an object-name or a number in square-brackets."},
    {"Scenes.SceneObjects", "<failed>",
     "Table is missing \"index\". You must give an object-name or a number in square-brackets."},
    {"Scenes[Kitchen", "<failed>", "Missing closing bracket."},
    {"Scenes[Kitchen]SceneObjects[Door]", "<failed>", "Expecting '.' before next field-name in path."},
    {"Scenes[Kitchen].SceneObjects", "<failed>",
     "Field is missing \"index\". You must give an object-name or a number in square-brackets."},
    {"Scenes[Kitchen].SceneObjects[Door", "<failed>", "Missing closing bracket."},
    {"Game.GameCurrentScene[Hall]", "<failed>", "Field \"GameCurrentScene\" must not be indexed."},
    {"Scenes[Kitchen].SceneMusicVolume", "<failed>", "Field \"SceneMusicVolume\" is not a link-field."},
    {"Scenes[Kitchen].sceneObjects[Door]", "<failed>", "Unknown data-field \"sceneObjects\"."},
    {"Scenes[Kitchen].", "<failed>", "Unknown data-field \"\"."},
    {"Scenes[kitchen]", "<failed>", "Can't find object \"kitchen\" in table \"Scenes\"."},
    {"Scenes[Kitchen].SceneObjects[door]", "<failed>", "Can't find object \"door\" in field \"SceneObjects\"."},
    {"Scenes[99999999999]", "<failed>", "Can't find object \"99999999999\" in table \"Scenes\"."},
    {"scenes[Kitchen]", "<failed>", "Path must start with a valid table-name."},
    {"Scenez[Kitchen]", "<failed>", "Path must start with a valid table-name."},
};

TEST_F(TObjectPathTest, ResolvesPathsAndReportsEachFault)
{
    for (const auto& c : kPaths) {
        SCOPED_TRACE(c.path);
        // Clears messages left by the previous row so only this path's errors are counted.
        log.Clear();
        EXPECT_EQ(Resolved(c.path), c.result);
        const auto errors = Messages(wxLOG_Error);
        if (c.error) {
            // ASSERT rather than EXPECT, so errors[0] is never read when the list is empty.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], c.error);
        } else
            EXPECT_TRUE(errors.empty());
    }
}

// The lower-case table name also appears as a row in kPaths. Here it checks the extra warning
// logged before the error that row compares.
TEST_F(TObjectPathTest, AnUnknownTableNameIsFirstWarnedAboutByTheDatabase)
{
    EXPECT_EQ(Resolved("scenes[Kitchen]"), "<failed>");
    EXPECT_TRUE(log.Contains("Invalid table name (plural): scenes", wxLOG_Warning));
}

TEST_F(TObjectPathTest, TuplesAndNumericIndexesSelectByObjectId)
{
    TBrelloquinObject seventh;
    // Creates a scene with object id 7 and names it, so "Scenes[7]" can only succeed by selecting
    // on the id.
    fGame.CreateObjectWithId(seventh, eScenes, game, XN_GameSceneLinks, TObjectId(7, -1, eScenes, -1), false, true);
    seventh.SetName("Seventh");
    EXPECT_EQ(Resolved("Scenes[7]"), "Seventh");
    // The tuple's first number is the table id that ObjectIdText reports for the kitchen, which is
    // 4.
    EXPECT_EQ(Resolved(wxString::Format("(4,%d)", kitchen.GetId().fObjectId)), "Kitchen");
    // White space before a tuple number is allowed, as kTuples below shows case by case.
    EXPECT_EQ(Resolved(wxString::Format("( 4,%d)", hall.GetId().fObjectId)), "Hall");
    // Numeric indexes work inside a field path as well as on a table.
    EXPECT_EQ(Resolved(wxString::Format("Game.GameSceneLinks[%d].SceneObjects[%d]", kitchen.GetId().fObjectId,
                                        door.GetId().fObjectId)),
              "Door");
    log.Clear();
    // An unknown id inside a tuple is reported as a warning, unlike the error an unknown name
    // gives in kPaths.
    EXPECT_EQ(Resolved("(4,12345)"), "<failed>");
    EXPECT_TRUE(log.Contains("can't find object", wxLOG_Warning));
    // An id 100 above the hall's is expected not to be in the kitchen's SceneObjects, so the
    // numeric index fails.
    EXPECT_EQ(Resolved(wxString::Format("Scenes[Kitchen].SceneObjects[%d]", hall.GetId().fObjectId + 100)), "<failed>");
}

TEST_F(TObjectPathTest, TheCurrentSceneIsFollowed)
{
    // Once the link is set, the path that resolved to "<empty>" in kPaths now reaches the hall.
    ASSERT_TRUE(game.SetLink(XN_GameCurrentScene, hall, false));
    EXPECT_EQ(Resolved("Game.GameCurrentScene"), "Hall");
}

TEST_F(TObjectPathTest, AFailedResolveEmptiesTheHandle)
{
    // The handle starts as the kitchen, so emptying it on failure can be observed.
    TBrelloquinObject object(kitchen);
    EXPECT_FALSE(TObjectPath::Resolve("Scenes[Nowhere]", object));
    EXPECT_TRUE(object.IsEmpty());
    TBrelloquinObject walked(kitchen);
    // ResolveFields walks from the object it is given. When it fails at "Nothing", the handle is
    // left on the last object it reached, the door, and is not emptied as Resolve empties it.
    EXPECT_FALSE(TObjectPath::ResolveFields(".SceneObjects[Door].Nothing", walked));
    EXPECT_TRUE(walked == door);
    TBrelloquinObject unchanged(hall);
    // An empty tuple succeeds without touching the handle, so it still holds the hall.
    EXPECT_TRUE(TObjectPath::Resolve("(-1,-1)", unchanged));
    EXPECT_TRUE(unchanged == hall);
}

TEST_F(TObjectPathTest, BuiltPathsResolveBackToTheirObject)
{
    const TBrelloquinObject objects[] = {game, kitchen, hall, door, table, hero, value, condition, particle};
    for (const TBrelloquinObject& object : objects) {
        // With true, Build writes the full path from Game through the links. With false it writes
        // the short table form checked below.
        const wxString path = TObjectPath::Build(object, true);
        SCOPED_TRACE(path.utf8_string());
        TBrelloquinObject resolved;
        ASSERT_TRUE(TObjectPath::Resolve(path, resolved));
        EXPECT_TRUE(resolved == object);
    }
    EXPECT_EQ(TObjectPath::Build(door, true), "Game.GameSceneLinks[Kitchen].SceneObjects[Door]");
    EXPECT_EQ(TObjectPath::Build(door, false), "Objects[Door]");
    EXPECT_EQ(TObjectPath::Build(game, false), "Game");
    EXPECT_EQ(TObjectPath::Build(game, true), "Game");
    // An empty handle builds an empty path, which Resolve rejects, as the "" row of kPaths shows.
    EXPECT_EQ(TObjectPath::Build(TBrelloquinObject(), true), "");
}

TEST_F(TObjectPathTest, BuiltPathsOfNamesThatDoNotLeadBackNameTheObjectById)
{
    // A "]" in a name, a name of digits only (here the id of another object), a name that an
    // object before it holds in its table, in its list, or both.
    const TBrelloquinObject objects[] = {
        fGame.Create(eObjects, kitchen, XN_SceneObjects, "Shelf]2"),
        fGame.Create(eObjects, kitchen, XN_SceneObjects, wxString::Format("%d", door.GetId().fObjectId)),
        fGame.Create(eObjects, hall, XN_SceneObjects, "Door"),
        fGame.Create(eObjects, kitchen, XN_SceneObjects, "Door"),
        fGame.Create(eScenes, game, XN_GameSceneLinks, "Kitchen"),
        fGame.Create(eScenes, game, XN_GameSceneLinks, "]"),
    };
    for (const TBrelloquinObject& object : objects) {
        // Both the full and the short form must resolve back to the same object.
        for (const bool full : {true, false}) {
            const wxString path = TObjectPath::Build(object, full);
            SCOPED_TRACE(path.utf8_string());
            TBrelloquinObject resolved;
            ASSERT_TRUE(TObjectPath::Resolve(path, resolved));
            EXPECT_TRUE(resolved == object);
        }
    }
    // A "]" in the name cannot sit inside brackets, so the object is named by its id.
    EXPECT_EQ(TObjectPath::Build(objects[0], true),
              wxString::Format("Game.GameSceneLinks[Kitchen].SceneObjects[%d]", objects[0].GetId().fObjectId));
    // Where the name leads back it stays.
    EXPECT_EQ(TObjectPath::Build(objects[2], true), "Game.GameSceneLinks[Hall].SceneObjects[Door]");
    // The full path keeps "Door" because the name is unique in the hall's list. The short form
    // would find the earlier kitchen door, so it uses the id.
    EXPECT_EQ(TObjectPath::Build(objects[2], false), wxString::Format("Objects[%d]", objects[2].GetId().fObjectId));
    EXPECT_EQ(TObjectPath::Build(door, false), "Objects[Door]");
}

TEST_F(TObjectPathTest, TupleTextsAndFieldLookups)
{
    // The tuple writes the third constructor argument (the table) first and the first argument
    // (the object) second: TObjectId(3, -1, 0, -1) gives "(0,3)".
    EXPECT_EQ(TObjectPath::IdText(TObjectId(3, -1, 0, -1)), "(0,3)");
    EXPECT_EQ(TObjectPath::ObjectIdText(kitchen), wxString::Format("(4,%d)", kitchen.GetId().fObjectId));
    EXPECT_EQ(TObjectPath::ObjectIdText(TBrelloquinObject()), "(-1,-1)");
    EXPECT_EQ(TObjectPath::ObjectIdText(TBrelloquinObject(1)), "(-2,-2)");

    // The leading character is dropped before the lookup. Unknown and empty names give -1.
    EXPECT_EQ(TObjectPath::FieldIdOfPrefixedName("VScenes"), XN_Scenes);
    EXPECT_EQ(TObjectPath::FieldIdOfPrefixedName("VNoSuchName"), -1);
    EXPECT_EQ(TObjectPath::FieldIdOfPrefixedName(""), -1);

    // -1 selects the game's class, while ids outside the tables, such as 34 or -2, give nullptr.
    EXPECT_EQ(TObjectPath::GetTableClass(-1), TGame::GetTableClass());
    EXPECT_EQ(TObjectPath::GetTableClass(eScenes), TScene::GetTableClass());
    EXPECT_EQ(TObjectPath::GetTableClass(34), nullptr);
    EXPECT_EQ(TObjectPath::GetTableClass(-2), nullptr);

    const TFieldDefinition* objects = TObjectPath::FindFieldDefinition(TScene::GetTableClass(), XN_SceneObjects);
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->GetType(), ftLinkList);
    // A field of the game class is not found in the scene class. A null class also gives nullptr.
    EXPECT_EQ(TObjectPath::FindFieldDefinition(TScene::GetTableClass(), XN_GameCurrentScene), nullptr);
    EXPECT_EQ(TObjectPath::FindFieldDefinition(nullptr, XN_SceneObjects), nullptr);
}

// A tuple reads as "(%d,%d)" reads: any white space before a number, none before the comma.
struct TTupleCase
{
    const char* text;
    // The count of numbers read, as scanf returns it.
    int read;
    int tableId, objectId;
    // The index just past the last character consumed. For "(4,7)" that is 4, the ")".
    size_t end;
};

// "(4 ,7)" stops at the space before the comma, so it reads 1 and ends at 2. A non-breaking space
// is not white space, so that row reads 0. 2147483648 overflows int, so that row reads 0 after the
// digits and ends at 11, while -2147483648 still fits. Without "(" nothing is consumed.
const TTupleCase kTuples[] = {
    {"(4,7)", 2, 4, 7, 4},
    {"( 4, 7)", 2, 4, 7, 6},
    {"(\t-4,\n+7)", 2, -4, 7, 8},
    {"(\v\f\r4,  7)", 2, 4, 7, 9},
    {"(4 ,7)", 1, 4, -1, 2},
    {"(4,7 )", 2, 4, 7, 4},
    {"(- 4,7)", 0, -1, -1, 2},
    {"(\u00a04,7)", 0, -1, -1, 1},
    {"(2147483648,7)", 0, -1, -1, 11},
    {"(-2147483648,7)", 2, INT_MIN, 7, 14},
    {"4,7)", 0, -1, -1, 0},
};

TEST(TObjectPathTuple, ReadsWhiteSpaceBeforeEachNumberOnly)
{
    for (const auto& c : kTuples) {
        const wxString text = wxString::FromUTF8(c.text);
        SCOPED_TRACE(text.utf8_string());
        // Starting at -1 shows that numbers which were not read leave their outputs unchanged.
        int tableId = -1;
        int objectId = -1;
        size_t end = 0;
        EXPECT_EQ(TObjectPath::ReadTuple(text, tableId, objectId, end), c.read);
        EXPECT_EQ(tableId, c.tableId);
        EXPECT_EQ(objectId, c.objectId);
        EXPECT_EQ(end, c.end);
    }
}

} // namespace
} // namespace luatest
