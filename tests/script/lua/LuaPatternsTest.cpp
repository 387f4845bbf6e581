// The host's pattern functions give what Lua's own give, for every kind of pattern item and for
// the errors of malformed patterns; only a pattern nesting too deep is refused.
#include "LuaTestGame.h"

#include "script/lua/LuaPatterns.h"

namespace luatest {
namespace {

// Each entry is the Lua source of one call. The test wraps it in show(...), so the number of
// results is compared as well as each result, and a missing nil or an extra position capture
// counts as a difference.
const char* const kPatternCalls[] = {
    "string.find('hello world', 'o w')",
    "string.find('hello world', 'l+')",
    "string.find('hello world', 'o', 6)",
    "string.find('hello world', 'o', -3)",
    "string.find('hello world', 'xyz')",
    "string.find('a.b', '.', 1, true)",
    "string.find('a+b', '+', 1, true)",
    "string.find('hello', '')",
    "string.find('hello', '', 10)",
    "string.find('abc', '^b')",
    "string.find('abc', 'c$')",
    "string.find('a$c', '$c')",
    "string.find('THE (quick) fox', '%((%a+)%)')",
    "string.find('key = value', '(%w+)%s*=%s*(%w+)')",
    "string.match('key = value', '^(%w+)%s*=%s*(%w+)$')",
    "string.match('2024-01-15', '(%d+)-(%d+)-(%d+)')",
    "string.match('hello', '()ll()')",
    "string.match('[[nested [x] ]]', '%b[]')",
    "string.match('THE quick', '%f[%a]%a+', 4)",
    "string.match('aaab', 'a-b')",
    "string.match('aaab', 'a*')",
    "string.match('aaab', 'a?a?b')",
    "string.match('x = \"q\"', '([\"\\'])(.-)%1')",
    "string.match('abc123', '[%a]+')",
    "string.match('abc-123', '[^%-]+$')",
    "string.match('a]b', '[]]')",
    "string.match('A1 b2', '%u%d')",
    "string.find('\\0x', '%z')",
    "string.match('tab\\there', '%c')",
    "string.match('a.b', '%.')",
    "string.match('hello', '.-', 3)",
    "string.gsub('hello world', 'o', '0')",
    "string.gsub('hello world', '(o)(%s?)', '%2%1')",
    "string.gsub('hello world', '%w+', '<%0>', 1)",
    "string.gsub('abc', '', '-')",
    "string.gsub('abc', '^', '>')",
    "string.gsub('$name is $age', '%$(%w+)', {name = 'Bo', age = 7})",
    "string.gsub('a b c', '%a', string.upper)",
    "string.gsub('a b c', '%a', function(c) if c == 'b' then return false end return c .. c end)",
    "string.gsub('100%', '%%', ' percent')",
    "(function() local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do "
    "t[#t + 1] = k .. v end return table.concat(t, ',') end)()",
    "(function() local t = {} for w in string.gmatch('one two  three', '%a*') do t[#t + 1] = '[' .. w .. ']' end "
    "return table.concat(t) end)()",
    "('x'):rep(3):gsub('x', 'y')",
    "pcall(string.find, 'a', '%')",
    "pcall(string.find, 'a', '[a')",
    "pcall(string.find, 'a', '(a')",
    "pcall(string.find, 'a', 'a)')",
    "pcall(string.find, 'a', '%1')",
    "pcall(string.find, 'a', '%b')",
    "pcall(string.find, 'a', '%fa')",
    "pcall(string.gsub, 'a', 'a', '%2')",
    "pcall(string.gsub, 'a', 'a', true)",
    "pcall(string.gsub, 'a', 'a', function() return {} end)",
    "pcall(string.find, 'a', string.rep('(a)', 33))",
    "pcall(string.find, 'aaa', string.rep('a?', 150))",
    // gfind is gmatch under its old name.
    "string.gfind == string.gmatch",
};

TEST_F(LuaTest, PatternFunctionsGiveWhatLuasOwnGive)
{
    // This is a separate state with only Lua's stock libraries, used as the reference the host's
    // functions are measured against.
    TPlainLua plain;
    ASSERT_TRUE(plain.IsReady());
    // show must also exist in the host's state, because Eval evaluates show(call) there.
    ASSERT_TRUE(Run(TPlainLua::kShow));
    for (const char* call : kPatternCalls) {
        SCOPED_TRACE(call);
        // On an error, Eval gives "<error>" and Show gives "<error> " plus the message, so the two
        // sides can never be equal. Every listed call must therefore run without raising on both
        // states, which is why the malformed patterns go through pcall and are compared by their
        // false and message.
        EXPECT_EQ(Eval(std::string("show(") + call + ")"), plain.Show(call));
    }
}

TEST_F(LuaTest, APatternNestingDeeperThanTheLimitIsRefused)
{
    // This builds kMaxPatternDepth - 1 optional items, the deepest pattern still accepted. Every
    // a? may match empty, so the find on 'aaa' starts at 1, and tostring keeps only that first
    // result.
    const std::string deepest = "string.rep('a?', " + std::to_string(kMaxPatternDepth - 1) + ")";
    EXPECT_EQ(Eval("string.find('aaa', " + deepest + ")"), "1");
    // With 3e5 optional items the pattern is far past the limit, so the run fails and logs the
    // refusal.
    EXPECT_FALSE(Run("string.find(string.rep('a', 3e5), string.rep('a?', 3e5))"));
    EXPECT_TRUE(log.Contains("pattern too complex", wxLOG_Error));
    // These two lines check the same refusal through gsub, with 300 nested captures, and through
    // gmatch. The message is not checked again for them.
    EXPECT_FALSE(Run("string.gsub('x', string.rep('(', 300) .. 'x' .. string.rep(')', 300), '')"));
    EXPECT_FALSE(Run("for w in string.gmatch(string.rep('x', 3e5), string.rep('x?', 3e5)) do end"));
}

} // namespace
} // namespace luatest
