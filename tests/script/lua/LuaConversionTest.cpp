// Value conversion between the data model and Lua tables: the readers with their edge cases and
// the pushers.
#include "LuaTestGame.h"

#include "data/files/TSprite.h"

#include <functional>

namespace luatest {
namespace {

using TReader = std::function<bool(lua_State*, int)>;

// Carries the reader into the protected call and its result back out, because lua_cpcall passes
// only one light userdata pointer.
struct TProtectedRead
{
    // Borrowed: it points at the caller's std::function, which outlives the protected call.
    const TReader* read;
    // Written only when the reader returns normally, so it keeps the caller's false when a Lua
    // error unwinds past the reader.
    bool result;
};

// Runs as the lua_cpcall entry point, so its only argument at index 1 is the TProtectedRead
// pointer. It pushes the global readValue and hands its absolute index to the reader. If the
// reader leaves the stack at another height, it raises a Lua error, which Read then reports as a
// failure with the message in raised.
int CallReader(lua_State* L)
{
    auto* call = static_cast<TProtectedRead*>(lua_touserdata(L, 1));
    lua_getglobal(L, "readValue");
    // top is both the index given to the reader and the stack height it must leave behind.
    const int top = lua_gettop(L);
    call->result = (*call->read)(L, top);
    if (lua_gettop(L) != top)
        return luaL_error(L, "the reader left the stack changed");
    return 0;
}

// One list-reader case: the Lua expression, whether the read should succeed, and how many elements
// the list holds afterwards, failure included.
struct TListCase
{
    const char* table;
    bool ok;
    size_t count;
};

class LuaConversionTest : public LuaTest
{
protected:
    // Reads the value of a Lua expression inside a protected call, as bindings do. A Lua error
    // raised by the reader is kept in raised.
    bool Read(const std::string& expression, const TReader& read)
    {
        // Cleared so that a message from an earlier Read cannot pass for this one.
        raised.clear();
        // Storing the value in a global lets it survive into the separate protected call. A
        // failure here is recorded, but the read still runs on whatever readValue holds.
        if (!Run(("readValue = " + expression).c_str()))
            ADD_FAILURE() << "cannot evaluate " << expression;
        lua_State* L = TLuaHost::GetState();
        TProtectedRead call{&read, false};
        // A nonzero result means a Lua error escaped the reader or the stack check, and its
        // message is on top.
        if (lua_cpcall(L, &CallReader, &call) != 0) {
            raised = lua_tostring(L, -1);
            // Pops the message so the stack stays balanced from one case to the next.
            lua_pop(L, 1);
            return false;
        }
        return call.result;
    }

    // Pushes a value and gives it to Lua as the global pushed.
    template <typename PushValue>
    void Push(PushValue push)
    {
        lua_State* L = TLuaHost::GetState();
        // The callback must leave exactly one value, which lua_setglobal pops into the global that
        // Eval then reads as pushed.
        push(L);
        lua_setglobal(L, "pushed");
    }

    // ReadList is a template parameter so that every reader with the shape (lua_State*, List&,
    // int) can share this one loop.
    template <typename List, bool (*ReadList)(lua_State*, List&, int)>
    void CheckLists(std::initializer_list<TListCase> cases)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.table);
            // Each case gets a fresh list, so counts do not carry over from earlier cases.
            List list;
            EXPECT_EQ(Read(c.table, [&](lua_State* L, int index) { return ReadList(L, list, index); }), c.ok);
            // Checked whatever the result, so it shows how many elements a failing reader kept
            // before it stopped.
            EXPECT_EQ(Count(list), c.count);
        }
    }

    // TObjectList offers Size() rather than size(), and this non-template overload wins over the
    // generic one for it.
    static size_t Count(const TObjectList& list) { return list.Size(); }
    template <typename List>
    static size_t Count(const List& list)
    {
        return list.size();
    }

    // The Lua error message caught by the last Read, or empty when none was raised.
    std::string raised;
};

struct TPointCase
{
    const char* table;
    bool ok;
    int x, y;
};

// The cases expect these results. 3.9 and -3.9 give 3 and -3. {x=1} writes x, then fails on the
// missing y, which stays 99. Numeric strings, spaces included, are accepted. Non-numbers give 0
// and still succeed. NaN and 2^31 fail, while -2^31 and 2^31-1 are accepted. An __index metamethod
// is consulted.
const TPointCase kPoints[] = {
    {"{x=3.9, y=-3.9}", true, 3, -3},
    {"{x=1}", false, 1, 99},
    {"{y=1}", false, 99, 99},
    {"{x='5', y=' 6 '}", true, 5, 6},
    {"{x='a', y={}}", true, 0, 0},
    {"{x=0/0, y=1}", false, 99, 99},
    {"{x=1, y=2^31}", false, 1, 99},
    {"{x=-2^31, y=2^31-1}", true, INT32_MIN, INT32_MAX},
    {"'text'", false, 99, 99},
    {"setmetatable({}, {__index = function(t, k) return k == 'x' and 7 or 8 end})", true, 7, 8},
};

TEST_F(LuaConversionTest, ReadPoint)
{
    for (const auto& c : kPoints) {
        SCOPED_TRACE(c.table);
        // Starting at 99,99 makes any field the reader never wrote show up in the comparison.
        wxPoint point(99, 99);
        EXPECT_EQ(Read(c.table, [&](lua_State* L, int index) { return TLuaHost::ReadPoint(L, point, index); }), c.ok);
        EXPECT_EQ(point, wxPoint(c.x, c.y));
    }
}

TEST_F(LuaConversionTest, ReadRectStopsAtTheFirstMissingKey)
{
    // Width is missing in the second case, so the read stops after x and y. Height is present but
    // left at 9.
    wxRect rect(9, 9, 9, 9);
    EXPECT_TRUE(Read("{x=1, y=2, width=3.5, height=4}",
                     [&](lua_State* L, int index) { return TLuaHost::ReadRect(L, rect, index); }));
    EXPECT_EQ(rect, wxRect(1, 2, 3, 4));
    rect = wxRect(9, 9, 9, 9);
    EXPECT_FALSE(Read("{x=1, y=2, height=4}", [&](lua_State* L, int index) { return TLuaHost::ReadRect(L, rect, index); }));
    EXPECT_EQ(rect, wxRect(1, 2, 9, 9));
}

struct TSpriteCase
{
    const char* table;
    bool ok;
    const char* path;
    int x, y, mode, color, cutWidth, pause;
};

// The expected results: a missing path fails the read. Transparency 0.6 gives mode 1 and 2.5 gives
// mode 2, and transpcolor 255.9 gives 255. Backslashes become '/', and a numeric path becomes its
// text. A boolean path gives an empty path but still succeeds, and a non-table position is
// ignored. NaN transparency and a pause of 1e12 fail after the path has already been set.
const TSpriteCase kSprites[] = {
    // The colour stays the default sprite's: it is stored only together with colour-key mode.
    {"{path='p'}", true, "p", 0, 0, -1, 0, 0, -1},
    {"{position={x=1, y=2}}", false, "", 0, 0, -1, 0, 0, -1},
    {"{path='p', transparency=0.6, transpcolor=255.9}", true, "p", 0, 0, 1, 255, 0, -1},
    {"{path='p', transparency=2.5}", true, "p", 0, 0, 2, 0, 0, -1},
    {"{path='dir\\\\pic.png', position={x=4.5, y=-1}, cutting={x=1, y=1, width=8, height=8}, pause=40}", true,
     "dir/pic.png", 4, -1, -1, 0, 8, 40},
    {"{path=12, position='no'}", true, "12", 0, 0, -1, 0, 0, -1},
    {"{path=true}", true, "", 0, 0, -1, 0, 0, -1},
    {"{path='p', transparency=0/0}", false, "p", 0, 0, -1, 0, 0, -1},
    {"{path='p', pause=1e12}", false, "p", 0, 0, -1, 0, 0, -1},
};

TEST_F(LuaConversionTest, ReadSprite)
{
    for (const auto& c : kSprites) {
        SCOPED_TRACE(c.table);
        // A default sprite supplies the -1 mode and pause that the cases expect when those keys
        // are absent.
        TSprite sprite;
        EXPECT_EQ(Read(c.table, [&](lua_State* L, int index) { return TLuaHost::ReadSprite(L, sprite, index); }), c.ok);
        // Comparing the Unix form keeps the expectation independent of the host's separator.
        EXPECT_EQ(sprite.GetPath().GetFullPath(wxPATH_UNIX), c.path);
        EXPECT_EQ(sprite.GetPosition(), wxPoint(c.x, c.y));
        EXPECT_EQ(sprite.GetTransparencyMode(), c.mode);
        EXPECT_EQ(sprite.GetTransparencyColor(), c.color);
        EXPECT_EQ(sprite.GetCutWidth(), c.cutWidth);
        EXPECT_EQ(sprite.GetPause(), c.pause);
    }
}

TEST_F(LuaConversionTest, ListReadersStopAtAHoleAndFailOnAWrongElement)
{
    // The first nil ends the list without an error, so {1, 2, nil, 4} keeps 2 elements. A wrong
    // element fails and keeps the elements before it. A non-table fails with nothing read, and a
    // table that has only an __index metamethod reads as empty.
    CheckLists<TIntList, &TLuaHost::ReadIntList>(
        {{"{1, 2, nil, 4}", true, 2}, {"{1, '2'}", false, 1}, {"{1, 0/0}", false, 1}, {"{}", true, 0},
         {"'text'", false, 0}, {"setmetatable({}, {__index = function() return 1 end})", true, 0}});
    CheckLists<TFloatList, &TLuaHost::ReadFloatList>(
        {{"{0.5, 2}", true, 2}, {"{1, 1/0}", false, 1}, {"{1e300}", false, 0}});
    // DIVIDING_POINT is read as an ordinary element, so the first case counts three points.
    CheckLists<TPointList, &TLuaHost::ReadPointList>(
        {{"{{x=1, y=2}, DIVIDING_POINT, {x=3, y=4}}", true, 3}, {"{{x=1, y=2}, 's'}", false, 1},
         {"{{x=1, y=2}, {x=1}}", false, 1}});
    CheckLists<TRectList, &TLuaHost::ReadRectList>(
        {{"{{x=1, y=2, width=3, height=4}}", true, 1}, {"{{x=1, y=2, width=3, height=4}, {x=1}}", false, 1}});
    CheckLists<TStringList, &TLuaHost::ReadStringList>(
        {{"{'a', 'b'}", true, 2}, {"{'a', 1}", false, 1}});
    CheckLists<TPathList, &TLuaHost::ReadPathList>(
        {{"{'a/b.png'}", true, 1}, {"{'a', 1}", false, 1}});
    CheckLists<TSpriteList, &TLuaHost::ReadSpriteList>(
        {{"{{path='a'}, {path='b'}}", true, 2}, {"{{path='a'}, {position={}}}", false, 1}, {"{{path='a'}, 3}", false, 1}});
    // Object lists take userdata, path strings and '(-1,-1)'. A path that resolves to nothing
    // fails after the elements already read.
    CheckLists<TObjectList, &TLuaHost::ReadObjectList>(
        {{"{game, 'Scenes[Kitchen]', '(-1,-1)'}", true, 3}, {"{game, 'Scenes[Nowhere]'}", false, 1},
         {"{game, 5}", false, 1}});
}

TEST_F(LuaConversionTest, ListReadersKeepTheElementsOfTheirKind)
{
    TPathList paths;
    // The doubled backslash in the Lua source is a single backslash, which the path reader turns
    // into '/'.
    ASSERT_TRUE(Read("{'a\\\\b.png', 'c/d.png'}", [&](lua_State* L, int index) { return TLuaHost::ReadPathList(L, paths, index); }));
    EXPECT_EQ(paths[0].GetFullPath(wxPATH_UNIX), "a/b.png");
    EXPECT_EQ(paths[1].GetFullPath(wxPATH_UNIX), "c/d.png");

    TObjectList objects;
    ASSERT_TRUE(Read("{door, 'Scenes[Hall]'}", [&](lua_State* L, int index) { return TLuaHost::ReadObjectList(L, objects, index); }));
    ASSERT_EQ(objects.Size(), 2u);
    // The first element comes from a userdata and the second from a path string, and both must
    // match the fixture's objects.
    EXPECT_TRUE(*objects.At(0) == door);
    EXPECT_TRUE(*objects.At(1) == hall);
    EXPECT_TRUE(log.Contains("Can't find object \"Nowhere\"", wxLOG_Error) == false);
}

// Errors that Lua itself raises during a read are not turned into false. Examples are indexing a
// number element, or the type check on userdata of another kind. They propagate as Lua errors and
// are caught into raised.
TEST_F(LuaConversionTest, LuaRaisesItsOwnErrorsInsideAReader)
{
    TPointList points;
    EXPECT_FALSE(Read("{{x=1, y=2}, 5}", [&](lua_State* L, int index) { return TLuaHost::ReadPointList(L, points, index); }));
    EXPECT_NE(raised.find("attempt to index a number value"), std::string::npos) << raised;
    TObjectList objects;
    EXPECT_FALSE(Read("{game, createSprite('x')}", [&](lua_State* L, int index) { return TLuaHost::ReadObjectList(L, objects, index); }));
    EXPECT_NE(raised.find("Brelloquin.TBrelloquinObject expected, got userdata"), std::string::npos) << raised;
    // The game element read before the bad userdata stays in the list.
    EXPECT_EQ(objects.Size(), 1u);
}

TEST_F(LuaConversionTest, PushersBuildTablesOfTheValues)
{
    Push([](lua_State* L) { TLuaHost::PushPointList(L, TPointList()); });
    // An empty list still pushes a table, whose length is 0.
    EXPECT_EQ(Eval("#pushed"), "0");

    Push([](lua_State* L) {
        TLuaHost::PushPointList(L, TPointList{{1, 2}, {3, 4}, kDividingPoint, {5, 6}});
    });
    // kDividingPoint keeps its place as element 3 and is pushed as a table whose x and y are
    // -10000.
    EXPECT_EQ(Eval("#pushed .. ' ' .. pushed[3].x .. ',' .. pushed[3].y .. ' ' .. pushed[4].x"), "4 -10000,-10000 5");

    Push([](lua_State* L) { TLuaHost::PushRect(L, wxRect(1, 2, 3, 4)); });
    // Weighting the fields as digits checks that each one lands on its own key: 1 + 20 + 300 +
    // 4000 = 4321.
    EXPECT_EQ(Eval("pushed.x + pushed.y * 10 + pushed.width * 100 + pushed.height * 1000"), "4321");

    TSprite sprite;
    sprite.SetPath(wxFileName("dir\\pic.png", wxPATH_WIN));
    sprite.SetCutting(wxRect(1, 2, 30, 40));
    sprite.SetPosition(wxPoint(5, 6));
    // Colour-key mode is expected in Lua as transparency 1, together with transpcolor 255.
    sprite.SetTransparency(TSprite::eTransparencyColorKey, 255);
    sprite.SetPause(80);
    Push([&](lua_State* L) { TLuaHost::PushSprite(L, sprite); });
    // A path set in Windows form is pushed in Unix form.
    EXPECT_EQ(Eval("pushed.path"), "dir/pic.png");
    EXPECT_EQ(Eval("table.concat({pushed.position.x, pushed.position.y, pushed.transparency, pushed.transpcolor, "
                   "pushed.cutting.width, pushed.cutting.height, pushed.pause}, ',')"),
              "5,6,1,255,30,40,80");

    Push([](lua_State* L) { TLuaHost::PushIntList(L, TIntList{3, -4}); });
    EXPECT_EQ(Eval("table.concat(pushed, ',')"), "3,-4");
    Push([](lua_State* L) { TLuaHost::PushFloatList(L, TFloatList{0.5f, 2.25f}); });
    EXPECT_EQ(Eval("table.concat(pushed, ',')"), "0.5,2.25");
    Push([](lua_State* L) { TLuaHost::PushStringList(L, TStringList{"a", wxString::FromUTF8("ü")}); });
    // Built from UTF-8, the string must come back in Lua as the same UTF-8 bytes.
    EXPECT_EQ(Eval("table.concat(pushed, ',')"), "a,ü");
    Push([](lua_State* L) { TLuaHost::PushPathList(L, TPathList{wxFileName("x\\y.png", wxPATH_WIN)}); });
    EXPECT_EQ(Eval("pushed[1]"), "x/y.png");
    Push([](lua_State* L) {
        // Two default sprites: the second one's transparency reads -1, so the concatenation gives
        // "2" and then "-1".
        TLuaHost::PushSpriteList(L, TSpriteList(2));
    });
    EXPECT_EQ(Eval("#pushed .. pushed[2].transparency"), "2-1");
}

TEST_F(LuaConversionTest, PushedObjectListsHoldNewHandles)
{
    TObjectList objects;
    objects.PushBack(kitchen);
    objects.PushBack(kitchen);
    Push([&](lua_State* L) { TLuaHost::PushObjectList(L, objects); });
    // Each element gets its own userdata even when both hold the same object: the names match, but
    // rawequal gives false.
    EXPECT_EQ(Eval("#pushed .. ' ' .. pushed[2]:getName() .. ' ' .. tostring(rawequal(pushed[1], pushed[2]))"),
              "2 Kitchen false");
}

} // namespace
} // namespace luatest
