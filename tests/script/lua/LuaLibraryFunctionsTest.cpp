// The library functions the host puts in place of Lua's own (the table library's loops, unpack,
// string.rep, pcall, xpcall, coroutine.resume, coroutine.wrap and collectgarbage with each of its
// options) give what Lua's own give: the same results, the same order of equal elements after a
// sort, the same errors.
#include "LuaTestGame.h"

#include <string>

namespace luatest {
namespace {

// A table's elements from 1 to n, and the table after a change made by a function.
constexpr const char* kHelpers = "function after(t, change, n) change(t) return unpack(t, 1, n or #t) end";

// Each expression is rendered once through the host's functions and once through plain Lua. The
// cases cover insert positions 0, -1, past #t+1 and above 2^32, and wrong argument counts. They
// cover remove at 0 and #t+1, and sort with inconsistent or non-function comparators. They cover
// concat ranges and non-string elements, unpack ranges near the int limits and too many results,
// and string.rep with zero, negative and huge counts. They also cover the error, handler and
// dead-coroutine paths of pcall, xpcall, resume and wrap, and each collectgarbage option with bad
// arguments.
const char* const kLibraryCalls[] = {
    "after({1, 2, 3}, function(t) table.insert(t, 2, 'x') end)",
    "after({1, 2, 3}, function(t) table.insert(t, 'e') end)",
    "after({1, 2, 3}, function(t) table.insert(t, 0, 'z') end, 4)",
    "(function() local t = {1, 2, 3} table.insert(t, 0, 'z') return t[0], #t end)()",
    "(function() local t = {1, 2, 3} table.insert(t, -1, 'z') return t[-1], t[0], unpack(t, 1, 4) end)()",
    "(function() local t = {1, 2, 3} table.insert(t, 6, 'z') return #t, unpack(t, 1, 6) end)()",
    "after({1, 2, 3}, function(t) table.insert(t, 2^32 + 2, 'w') end)",
    "pcall(table.insert, {}, 1, 2, 3)",
    "pcall(table.insert, {})",
    "pcall(table.insert, nil, 1)",
    "pcall(table.insert, {}, 'a', 1)",
    "(function() local t = {1, 2, 3} return table.remove(t), unpack(t, 1, 3) end)()",
    "(function() local t = {1, 2, 3} return table.remove(t, 1), unpack(t, 1, 3) end)()",
    "(function() local t = {1, 2, 3} return table.remove(t, 0), table.remove(t, 4), unpack(t, 1, 3) end)()",
    "table.remove({})",
    "pcall(table.remove)",
    "after({5, 2, 8, 1}, table.sort)",
    "after({5, 2, 8, 1}, function(t) table.sort(t, function(a, b) return a > b end) end)",
    "after({'b', 'a', 'c', 'ab'}, table.sort)",
    "(function() local t = {} for i = 1, 100 do t[i] = (i * 37) % 101 end table.sort(t) "
    "return t[1], t[50], t[100] end)()",
    // Equal elements end where Lua's own quicksort leaves them.
    "(function() local t, o = {}, {} for i = 1, 50 do t[i] = {k = i % 7, i = i} end "
    "table.sort(t, function(a, b) return a.k < b.k end) for i = 1, 50 do o[i] = t[i].i end return unpack(o) end)()",
    "pcall(table.sort, {1, 'a', 2})",
    "pcall(table.sort, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, function(a, b) return true end)",
    "pcall(table.sort, {3, 1}, 5)",
    "table.concat({1, 2, 'a'}, '-')",
    "table.concat({1, 2, 3}, ',', 2)",
    "table.concat({1, 2, 3}, ',', 2, 3)",
    "table.concat({}, ','), table.concat({1, 2}, ',', 3)",
    "table.concat({1, 2, 3}, ',', 2^32 + 1, 2)",
    "pcall(table.concat, {1, {}, 3})",
    "pcall(table.concat, {1, 2}, ',', 1, 3)",
    "pcall(table.concat, nil)",
    "table.foreachi({'a', 'b'}, function(i, v) if v == 'b' then return i end end)",
    "table.foreachi({'a', 'b'}, function(i, v) end)",
    "table.foreach({x = 1}, function(k, v) return k .. v end)",
    "table.foreach({}, print)",
    "pcall(table.foreach, {}, 1)",
    "pcall(table.foreachi, {}, nil)",
    "table.maxn({1, 2, [10] = 3, [2.5] = 4, x = 5}), table.maxn({}), table.maxn({[-3] = 1})",
    "unpack({1, 2, 3})",
    "unpack({1, 2, 3}, 2, 3)",
    "unpack({1, 2, 3}, -1, 1)",
    "unpack({1, 2, 3}, 3, 2)",
    "select('#', unpack({}, 2^31 - 1, 2^31 - 1))",
    "select('#', unpack({}, -2^31, -2^31))",
    "unpack({7, 8}, 2^32 + 1, 2^32 + 2)",
    "pcall(unpack, {}, 1, 2^31 - 1)",
    "pcall(unpack, {}, 1, 1e4)",
    "pcall(unpack, nil)",
    "select('#', unpack({}, 1, 7990))",
    "string.rep('ab', 3), string.rep('ab', 0), string.rep('ab', -1), string.rep('', 5), string.rep('x', 2^32 + 2)",
    // Long results, built in pieces: the text seven bytes long, pieces of a megabyte.
    "(function() local s = string.rep('abcdefg', 3e5 + 1) "
    "return #s, s:sub(1048570, 1048590), s:sub(-9), select(2, s:gsub('abcdefg', '')) end)()",
    "#string.rep('ab', 2^15 + 1), string.rep('ab', 2^15 + 1):sub(-3)",
    "pcall(string.rep, '', nil)",
    "pcall(string.rep)",
    "pcall(error)",
    "pcall(function(...) return ... end, 1, 2)",
    "pcall(pcall)",
    "xpcall(function() error('a', 0) end, function(m) return m .. '!' end)",
    "xpcall(function() error({}) end, function(m) return type(m) end)",
    "xpcall(function() return 1, 2 end, print)",
    "xpcall(function() error('a', 0) end, 1)",
    "xpcall(function(...) return select('#', ...) end, print, 1, 2)",
    "pcall(xpcall, function() end)",
    "xpcall(function() error('a', 0) end, function(m) error('b', 0) end)",
    "xpcall(function() local ok, m = xpcall(function() error('in', 0) end, function(m) return m .. '1' end) "
    "error(m .. '2', 0) end, function(m) return m .. '3' end)",
    "(function() local co = coroutine.create(function(a) local b = coroutine.yield(a + 1) return b * 2 end) "
    "local r1 = {coroutine.resume(co, 1)} local r2 = {coroutine.resume(co, 5)} "
    "return r1[1], r1[2], r2[1], r2[2], coroutine.resume(co) end)()",
    "pcall(coroutine.resume)",
    "coroutine.resume(coroutine.create(function() error('c', 0) end))",
    "coroutine.resume(coroutine.create(function(...) return select('#', ...), ... end), 1, nil, 3)",
    "(function() local co = coroutine.create(function() end) coroutine.resume(co) return coroutine.resume(co) end)()",
    "(function() local co co = coroutine.create(function() return coroutine.resume(co) end) "
    "return coroutine.resume(co) end)()",
    "(function() local outer outer = coroutine.create(function() "
    "return coroutine.resume(coroutine.create(function() return coroutine.resume(outer) end)) end) "
    "return coroutine.resume(outer) end)()",
    "pcall(coroutine.resume, 1)",
    "(function() local f = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end) "
    "return f(1), f(5) end)()",
    "select('#', coroutine.wrap(function(...) return ... end)(1, nil, 3))",
    "pcall(coroutine.wrap(function() error('w', 0) end))",
    "(function() local f = coroutine.wrap(function() end) f() return pcall(f) end)()",
    "pcall(coroutine.wrap, print)",
    "pcall(coroutine.wrap)",
    "type(collectgarbage('count')), collectgarbage('step', 0) ~= nil, collectgarbage()",
    "pcall(collectgarbage, 'nope')",
    "pcall(collectgarbage, 'step', 'x')",
    "collectgarbage('collect'), collectgarbage('step', 2^20), collectgarbage('step', -1)",
    "collectgarbage('stop'), collectgarbage('restart')",
    // Each call leaves the settings as they were: the host's end with the run, Lua's stay.
    "collectgarbage('setpause', 150.7), collectgarbage('setpause'), collectgarbage('setpause', 200)",
    "collectgarbage('setstepmul', 2^30), collectgarbage('setstepmul', 0), collectgarbage('setstepmul', -5), "
    "collectgarbage('setstepmul', 200)",
};

// The fixture's state carries the host's replacement functions. TPlainLua is a separate state that
// serves as the reference with Lua's own library.
TEST_F(LuaTest, TheHostsLibraryFunctionsGiveWhatLuasOwnGive)
{
    TPlainLua plain;
    // Without a working reference state, none of the comparisons mean anything, so the test stops
    // here.
    ASSERT_TRUE(plain.IsReady());
    // Both states need the after helper, because many cases call it.
    ASSERT_TRUE(plain.Run(kHelpers));
    // Defines show in the host state, so its results are rendered in the form compared against
    // plain.Show.
    ASSERT_TRUE(Run(TPlainLua::kShow));
    ASSERT_TRUE(Run(kHelpers));
    for (const char* call : kLibraryCalls) {
        // Names the failing expression, since every case shares this one assertion.
        SCOPED_TRACE(call);
        // Comparing the rendered text checks values, result counts and error messages in a single
        // string.
        EXPECT_EQ(Eval(std::string("show(") + call + ")"), plain.Show(call));
    }
}

} // namespace
} // namespace luatest
