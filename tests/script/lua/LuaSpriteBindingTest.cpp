// Free-standing sprites as Lua userdata: createSprite, the methods and their argument checks.
#include "LuaTestGame.h"

namespace luatest {
namespace {

// Each case pairs a script whose last statement returns a value with the text that tostring of
// that value must give.
struct TSpriteCase
{
    const char* script;
    const char* expected;
};

// Cases include the following. A rect table missing a field leaves the sprite empty. Coordinates
// truncate toward zero (1.9 gives 1, -1.9 gives -1), while NaN and 2^40 give 0. Arguments of the
// wrong type are ignored without raising. A missing position field reads 0. The right edge is x +
// width - 1 without wrapping: 2147483647 + 2147483647 - 1 = 4294967293. A number path becomes its
// text.
const TSpriteCase kSprites[] = {
    {"return tostring(createSprite('p'))", "Sprite: Empty"},
    {"return createSprite('dir/p.png'):getPath()", "dir/p.png"},
    {"local s = createSprite('p') s:setRect({x=0, y=0, width=10, height=20}) s:setPosition({x=5, y=6}) "
     "return tostring(s)",
     "Sprite: path p, rect (0,0) - (9,19), pos (5,6)"},
    {"local s = createSprite('') s:setPath('other.png') s:setRect({x=2, y=3, width=1, height=1}) return tostring(s)",
     "Sprite: path other.png, rect (2,3) - (2,3), pos (0,0)"},
    {"local s = createSprite('p') s:setRect({x=0, y=0, width=10}) return tostring(s)", "Sprite: Empty"},
    {"local s = createSprite('p') s:setRect({x=1.9, y=-1.9, width=0/0, height=2^40}) local r = s:getRect() "
     "return r.x .. ',' .. r.y .. ',' .. r.width .. ',' .. r.height",
     "1,-1,0,0"},
    {"local s = createSprite('p') s:setPath('a\\\\b.png') return s:getPath()", "a\\b.png"},
    {"local s = createSprite('p') s:setPath(5) s:setRect('no') s:setPosition(nil) return s:getPath()", "p"},
    {"local s = createSprite('p') s:setPosition({x=7}) local p = s:getPosition() return p.x .. ',' .. p.y", "7,0"},
    {"local s = createSprite('p') s:setRect({x=2147483647, y=0, width=2147483647, height=1}) return tostring(s)",
     "Sprite: path p, rect (2147483647,0) - (4294967293,0), pos (0,0)"},
    {"return createSprite(12):getPath()", "12"},
    {"return tostring(createSprite('ü.png'):getPath() == 'ü.png')", "true"},
};

TEST_F(LuaTest, SpritesAreEditedThroughTheirMethods)
{
    for (const auto& c : kSprites) {
        SCOPED_TRACE(c.script);
        // Wrapping the script in a function that is called at once lets it use local and return.
        // The result is kept in a global so that Eval can read it in a later run.
        ASSERT_TRUE(Run((std::string("result = (function() ") + c.script + " end)()").c_str()));
        EXPECT_EQ(Eval("result"), c.expected);
    }
}

// A dot call in place of a colon passes the wrong self. game is also userdata, so the check must
// go by the sprite's metatable and not by Lua type.
const TSpriteCase kSpriteErrors[] = {
    {"local s = createSprite('p') s.getPath(game)",
     "bad argument #1 to 'getPath' (Brelloquin.TSprite expected, got userdata)"},
    {"local s = createSprite('p') s.getRect(7)", "bad argument #1 to 'getRect' (Brelloquin.TSprite expected, got number)"},
    {"createSprite()", "bad argument #1 to 'createSprite' (string expected, got no value)"},
    {"createSprite({})", "bad argument #1 to 'createSprite' (string expected, got table)"},
};

TEST_F(LuaTest, SpriteMethodsCheckTheirSelf)
{
    for (const auto& c : kSpriteErrors) {
        SCOPED_TRACE(c.script);
        // The log is cleared for each case so that a message left by an earlier case cannot
        // satisfy Contains.
        log.Clear();
        EXPECT_FALSE(Run(c.script));
        EXPECT_TRUE(log.Contains(c.expected, wxLOG_Error));
    }
}

TEST_F(LuaTest, AFinalisedSpriteRaisesInsteadOfBeingRead)
{
    // The test calls the metatable's __gc by hand on a sprite that a global still holds, as a
    // collector would. A later method call must then raise rather than read the finalised sprite.
    lua_State* L = TLuaHost::GetState();
    ASSERT_TRUE(Run("victim = createSprite('p')"));
    luaL_getmetatable(L, "Brelloquin.TSprite");
    lua_getfield(L, -1, "__gc");
    lua_getglobal(L, "victim");
    lua_call(L, 1, 0);
    // lua_call consumed the function and its argument, so only the metatable pushed by
    // luaL_getmetatable is left to pop.
    lua_pop(L, 1);
    EXPECT_FALSE(Run("victim:getPath()"));
    EXPECT_TRUE(log.Contains("calling 'getPath' on bad self (finalised Brelloquin.TSprite)", wxLOG_Error));
}

} // namespace
} // namespace luatest
