// Tagged command values: kinds and their texts, setters and getters with their defaults, deep
// copies, pushing to Lua and the conversions of values read as variants.
#include "script/commands/TArgValue.h"

#include "../lua/LuaTestGame.h"

#include "script/lua/TObjectPath.h"

#include <cmath>

namespace luatest {
namespace {

struct KindTextCase
{
    int kind;
    const char* name;
    const char* luaType;
};

// The last two rows, 17 and -1, are kinds outside the listed ones. Both texts must be empty
// strings and not null, because EXPECT_STREQ treats a null pointer and "" as different.
const KindTextCase kKindTexts[] = {
    {eArgNone, "none", "NONE"},
    {eArgBool, "bool", "true|false"},
    {eArgInt, "int", "int"},
    {eArgPoint, "point", "{x=int,y=int}"},
    {eArgString, "string", "\"string\""},
    {eArgObject, "brqobject", "\"object path\"|\"object id\"|object"},
    {eArgSpriteList, "spritelist",
     "{{x=xval1,y=yval1,path=\"string\",cutting={x=int,y=int,width=int,height=int},transparent={x=int,y=int}},...}"},
    {eArgObjectList, "brqobjectlist", "{\"object path1\"|\"object id1\"|object1,...}"},
    {eArgVariant, "variant", "VARIANT"},
    {17, "", ""},
    {-1, "", ""},
};

TEST(ArgKind, NamesAndLuaTypes)
{
    for (const auto& c : kKindTexts) {
        // SCOPED_TRACE puts the kind number into every failure message, so a failing row can be
        // told apart from the others in the loop.
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(ArgKindName(c.kind), c.name);
        EXPECT_STREQ(ArgKindLuaType(c.kind), c.luaType);
    }
}

TEST(ArgValue, SettersReplaceAndFreeThePreviousPayload)
{
    TArgValue value;
    EXPECT_TRUE(value.IsNone());
    // Setting an int after a string switches the kind. The string getter then gives its empty
    // default, which shows the old payload is gone rather than kept beside the new one.
    value.SetString("text");
    value.SetInt(7);
    EXPECT_EQ(value.GetKind(), eArgInt);
    EXPECT_EQ(value.GetString(), "");
    EXPECT_EQ(value.GetInt(), 7);

    // A second SetFloatList replaces the whole list instead of appending to it: {1.5, 2.5}
    // followed by {3.5} leaves just {3.5}.
    value.SetFloatList({1.5f, 2.5f});
    value.SetFloatList({3.5f});
    EXPECT_EQ(value.GetFloatList(), TFloatList({3.5f}));
    value.Clear();
    EXPECT_TRUE(value.IsNone());
    EXPECT_TRUE(value.GetFloatList().empty());

    // AppendPoint on an int-list value switches the kind to point list and starts it with that one
    // point. The ints are dropped, so the point list is {(3,4)} and the int-list getter gives an
    // empty list.
    value.SetIntList({1, 2});
    value.AppendPoint(wxPoint(3, 4));
    EXPECT_EQ(value.GetKind(), eArgPointList);
    EXPECT_EQ(value.GetPointList(), TPointList({wxPoint(3, 4)}));
    EXPECT_TRUE(value.GetIntList().empty());
    // Once the value is already a point list, AppendPoint adds to its end, so the size grows from
    // 1 to 2.
    value.AppendPoint(wxPoint(5, 6));
    EXPECT_EQ(value.GetPointList().size(), 2u);
}

TEST(ArgValue, GettersOfAnotherKindGiveTheirDefaults)
{
    // Each getter called on an int value gives its own default: false, 0.0, the point (-1,-1), a
    // rect of zeros, "", an empty object, a sprite with an empty path and empty lists.
    TArgValue value;
    value.SetInt(3);
    EXPECT_FALSE(value.GetBool());
    EXPECT_EQ(value.GetFloat(), 0.0);
    EXPECT_EQ(value.GetPoint(), wxPoint(-1, -1));
    EXPECT_EQ(value.GetRect(), wxRect(0, 0, 0, 0));
    EXPECT_EQ(value.GetString(), "");
    EXPECT_TRUE(value.GetObject().IsEmpty());
    EXPECT_TRUE(value.GetSprite().GetPath().GetFullPath().empty());
    EXPECT_TRUE(value.GetObjectList().Empty());
    EXPECT_TRUE(value.GetStringList().empty());
}

TEST(ArgValue, CopiesAreDeep)
{
    TArgValue original;
    original.SetStringList({"a", "b"});
    TArgValue copy;
    copy.Assign(original);
    // Appending to the original after Assign must leave the copy at {"a","b"}. Assigning a none
    // value afterwards turns the copy back into none.
    original.AppendString("c");
    EXPECT_EQ(copy.GetStringList(), TStringList({"a", "b"}));
    TArgValue none;
    copy.Assign(none);
    EXPECT_TRUE(copy.IsNone());
}

// One row: the float that is set, whether ConvertToInt should succeed, and the int it should give.
struct ConvertIntCase
{
    double number;
    bool converts;
    int result;
};

// Successful rows truncate toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN and 1e12, which lies
// beyond the int range, fail and leave the value a float.
const ConvertIntCase kConvertInts[] = {
    {2.9, true, 2},
    {-2.9, true, -2},
    {0.0, true, 0},
    {NAN, false, 0},
    {1e12, false, 0},
};

TEST(ArgValue, ConvertToIntTruncatesFloatsOnly)
{
    for (const auto& c : kConvertInts) {
        SCOPED_TRACE(c.number);
        TArgValue value;
        value.SetFloat(c.number);
        EXPECT_EQ(value.ConvertToInt(), c.converts);
        // On failure the kind stays eArgFloat, so the int result is compared only for rows that
        // convert.
        EXPECT_EQ(value.GetKind(), c.converts ? eArgInt : eArgFloat);
        if (c.converts) {
            EXPECT_EQ(value.GetInt(), c.result);
        }
    }
    // An int is not converted again. ConvertToInt returns false here yet keeps 4, so false means
    // "was not a float", not a lost value.
    TArgValue integer;
    integer.SetInt(4);
    EXPECT_FALSE(integer.ConvertToInt());
    EXPECT_EQ(integer.GetInt(), 4);
}

TEST(ArgValue, ConvertToIntListTakesFloatListsAndNone)
{
    TArgValue floats;
    floats.SetFloatList({1.7f, -1.7f});
    // {1.7, -1.7} truncates to {1, -1}. The second call fails because the value is already an int
    // list, not a float list.
    EXPECT_TRUE(floats.ConvertToIntList());
    EXPECT_EQ(floats.GetIntList(), TIntList({1, -1}));
    EXPECT_FALSE(floats.ConvertToIntList());

    TArgValue none;
    // A none value converts to an empty int list and counts as success.
    EXPECT_TRUE(none.ConvertToIntList());
    EXPECT_EQ(none.GetKind(), eArgIntList);
    EXPECT_TRUE(none.GetIntList().empty());
}

TEST_F(LuaTest, ConvertToObjectResolvesTuplesAndPaths)
{
    TArgValue any;
    // Only this exact text converts to the marker object that IsAny reports.
    any.SetString("(-2,-2)");
    EXPECT_TRUE(any.ConvertToObject());
    EXPECT_TRUE(any.GetObject().IsAny());

    TArgValue tuple;
    // ObjectIdText gives kitchen's tuple text. Reading it back yields the same object, just as the
    // path "Scenes[Kitchen]" does.
    tuple.SetString(TObjectPath::ObjectIdText(kitchen));
    EXPECT_TRUE(tuple.ConvertToObject());
    EXPECT_EQ(tuple.GetObject(), kitchen);

    TArgValue path;
    path.SetString("Scenes[Kitchen]");
    EXPECT_TRUE(path.ConvertToObject());
    EXPECT_EQ(path.GetObject(), kitchen);

    TArgValue none;
    EXPECT_TRUE(none.ConvertToObject());
    EXPECT_EQ(none.GetKind(), eArgObject);
    EXPECT_TRUE(none.GetObject().IsEmpty());

    // A path that resolves to nothing fails, keeps the string in place and logs an error.
    TArgValue missing;
    missing.SetString("Scenes[Cellar]");
    EXPECT_FALSE(missing.ConvertToObject());
    EXPECT_EQ(missing.GetString(), "Scenes[Cellar]");
    EXPECT_TRUE(log.HasErrors());

    // Only the exact tuple is the marker; a number beyond the int range is no -2.
    for (const char* text : {"(-2,-2)x", "(-4294967298,-2)"}) {
        SCOPED_TRACE(text);
        TArgValue notAny;
        notAny.SetString(text);
        // The return value is ignored; only the marker result is checked. Taken modulo 2^32,
        // -4294967298 is -2 - 4294967296, so cutting it to 32 bits would wrongly read as -2.
        notAny.ConvertToObject();
        EXPECT_FALSE(notAny.GetObject().IsAny());
    }
    log.Clear();

    TArgValue number;
    number.SetInt(3);
    // An int value is no text, so ConvertToObject refuses it.
    EXPECT_FALSE(number.ConvertToObject());
}

// The marker's tuple reads as the object paths read tuples: white space may stand before each
// number, nowhere else.
TEST_F(LuaTest, ConvertToObjectReadsTheMarkerTupleWithWhiteSpaceBeforeEachNumber)
{
    struct TMarkerCase
    {
        const char* text;
        bool any;
    };
    // Blanks, a tab or a newline just before either number still give the marker. A blank after a
    // number, or a missing closing parenthesis, does not.
    const TMarkerCase cases[] = {
        {"( -2, -2)", true}, {"(\t-2,\n-2)", true}, {"(-2 ,-2)", false}, {"(-2,-2 )", false}, {"(-2,-2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TArgValue value;
        value.SetString(c.text);
        value.ConvertToObject();
        EXPECT_EQ(value.GetObject().IsAny(), c.any);
    }
    log.Clear();
}

TEST_F(LuaTest, ConvertToObjectListStopsAtTheFirstTextThatDoesNotResolve)
{
    TArgValue good;
    good.SetStringList({"Scenes[Kitchen]", "Scenes[Hall]"});
    EXPECT_TRUE(good.ConvertToObjectList());
    ASSERT_EQ(good.GetObjectList().Size(), 2u);
    EXPECT_EQ(*good.GetObjectList().At(1), hall);

    TArgValue bad;
    bad.SetStringList({"Scenes[Kitchen]", "Scenes[Cellar]"});
    // The failed conversion leaves both texts in the string list, not a partial object list, and
    // logs an error.
    EXPECT_FALSE(bad.ConvertToObjectList());
    EXPECT_EQ(bad.GetStringList().size(), 2u);
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(LuaTest, PushToLuaPushesOneValuePerKindAndNothingForNone)
{
    lua_State* L = TLuaHost::GetState();
    // The stack is emptied first so lua_gettop counts exactly what each push leaves.
    lua_settop(L, 0);
    TArgValue value;
    value.PushToLua(L);
    EXPECT_EQ(lua_gettop(L), 0);

    // An empty sprite list still pushes one value: a table of length 0.
    value.SetSpriteList({});
    value.PushToLua(L);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_type(L, 1), LUA_TTABLE);
    EXPECT_EQ(lua_objlen(L, 1), 0u);

    value.SetPoint(wxPoint(3, 4));
    value.PushToLua(L);
    // The point table stays below its field y, so two values are popped. The sprite-list table at
    // index 1 remains until lua_settop(L, 0).
    lua_getfield(L, -1, "y");
    EXPECT_EQ(lua_tointeger(L, -1), 4);
    lua_pop(L, 2);

    // The text is built from UTF-8, and the pushed Lua string must give the same UTF-8 bytes back.
    value.SetString(wxString::FromUTF8("Grüße"));
    value.PushToLua(L);
    EXPECT_STREQ(lua_tostring(L, -1), "Grüße");
    lua_pop(L, 1);

    value.SetObject(door);
    value.PushToLua(L);
    // The object is stored as a Lua global and a method is called on it, which shows it is pushed
    // as a value with methods rather than as text.
    lua_setglobal(L, "pushed");
    EXPECT_EQ(Eval("pushed:getName()"), "Door");
    lua_settop(L, 0);
}

} // namespace
} // namespace luatest
