// The argument parser on calls left on the Lua stack: counts, kinds, rounding, variants, flags
// tables and the errors Lua raises inside a read.
#include "script/commands/TArgParser.h"

#include "../lua/LuaTestGame.h"

#include <functional>

namespace luatest {
namespace {

// Fixture for calls whose arguments are placed on the Lua stack directly instead of going through
// a registered command.
class ArgParserTest : public LuaTest
{
protected:
    // Leaves the values of a Lua expression list on the otherwise empty stack, as a call's arguments.
    void SetArguments(const std::string& list)
    {
        // Clears the stack first so the first value lands at index 1, where the parser starts
        // reading. The list is compiled as "return " plus the list and called with LUA_MULTRET, so
        // every value stays: "1, 2" leaves two values and "" leaves none.
        lua_State* L = TLuaHost::GetState();
        lua_settop(L, 0);
        ASSERT_EQ(luaL_loadstring(L, ("return " + list).c_str()), 0) << list;
        ASSERT_EQ(lua_pcall(L, 0, LUA_MULTRET, 0), 0) << list;
    }

    void TearDown() override
    {
        // Failed reads can leave an error value on the stack (see the raise test, where the top is
        // 2), so the stack is emptied before the base tear-down.
        lua_settop(TLuaHost::GetState(), 0);
        LuaTest::TearDown();
    }
};

// Adds the kinds in order, with the first mandatory ones marked mandatory: with two kinds and
// mandatory 1, i++ < 1 is true for the first and false for the second. It returns the same syntax
// so it can be built inline.
TArgSyntax& SyntaxOf(TArgSyntax& syntax, std::initializer_list<TArgKind> kinds, int mandatory)
{
    int i = 0;
    for (TArgKind kind : kinds)
        syntax.AddArgument(kind, i++ < mandatory);
    return syntax;
}

struct ParseCase
{
    const char* arguments;
    std::initializer_list<TArgKind> kinds;
    int mandatory;
    bool ok;
    const char* error;
};

// A string '3' is not coerced to an int. NaN (0/0) and 2^40, which is out of int range, are both
// rejected as ints. nil and a function are not variants. A table lacking y is not a point. A flags
// table in place of a mandatory argument gets its own message. {flags=false} is not read as the
// optional int.
const ParseCase kParses[] = {
    {"", {eArgObject}, 1, false, "Command has too few arguments."},
    {"{flags=1}", {eArgObject}, 1, false, "Command has too few arguments, flags found instead of Argument #1."},
    {"1, 2", {eArgInt}, 1, false, "Command has more arguments than defined in command syntax."},
    {"'3'", {eArgInt}, 1, false, "Wrong argument type for Argument #1 (expected int)"},
    {"1", {eArgBool}, 1, false, "Wrong argument type for Argument #1 (expected bool)"},
    {"true, 0/0", {eArgBool, eArgInt}, 1, false, "Wrong argument type for Argument #2 (expected int)"},
    {"2^40", {eArgInt}, 1, false, "Wrong argument type for Argument #1 (expected int)"},
    {"nil", {eArgVariant}, 0, false, "Wrong argument type for Argument #1 (expected variant)"},
    {"print", {eArgVariant}, 0, false, "Wrong argument type for Argument #1 (expected variant)"},
    {"'Scenes[Cellar]'", {eArgObject}, 1, false, "Wrong argument type for Argument #1 (expected brqobject)"},
    {"{x=1}", {eArgPoint}, 1, false, "Wrong argument type for Argument #1 (expected point)"},
    {"{flags=1}, 2", {eArgInt, eArgInt}, 0, false, "Flags must be last parameter."},
    {"{flags=false}", {eArgInt}, 0, true, nullptr},
    {"", {eArgInt}, 0, true, nullptr},
    {"1, 2", {eArgInt, eArgFloat}, 1, true, nullptr},
};

TEST_F(ArgParserTest, ChecksTheCallAgainstTheSyntax)
{
    for (const auto& c : kParses) {
        SCOPED_TRACE(c.arguments);
        SetArguments(c.arguments);
        log.Clear();
        TArgSyntax syntax;
        TArgParser parser;
        // Each call gets a fresh syntax and parser, so no state carries over between rows.
        EXPECT_EQ(parser.Parse(SyntaxOf(syntax, c.kinds, c.mandatory)), c.ok);
        if (c.error)
            EXPECT_TRUE(log.Contains(c.error, wxLOG_Error)) << (log.Entries().empty() ? wxString() : log.Entries().back().text);
        else
            EXPECT_FALSE(log.HasErrors());
        // These failures are reported only through the log; none of them leaves a Lua error for
        // the caller to raise.
        EXPECT_EQ(parser.GetLuaRaise().kind, TArgParser::TLuaRaise::eNone);
    }
    log.Clear();
}

// kind is what the syntax asks for and read is what the value ends up holding; a variant request
// resolves to a concrete kind.
struct ValueCase
{
    const char* argument;
    TArgKind kind;
    TArgKind read;
    std::function<void(const TArgValue&)> check;
};

TEST_F(ArgParserTest, ReadsValuesByLuaTypeAndKind)
{
    // A single int rounds half to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 2.6
    // gives 3. Elements of an int list are not rounded this way: {1, 2.9} gives {1, 2}. An empty
    // string read as an object gives an empty object. A variant number is read as a float. Both {}
    // and {{}} read as a variant give no kind.
    const ValueCase cases[] = {
        {"2.6", eArgInt, eArgInt, [](const TArgValue& v) { EXPECT_EQ(v.GetInt(), 3); }},
        {"2.5", eArgInt, eArgInt, [](const TArgValue& v) { EXPECT_EQ(v.GetInt(), 2); }},
        {"3.5", eArgInt, eArgInt, [](const TArgValue& v) { EXPECT_EQ(v.GetInt(), 4); }},
        {"-2.5", eArgInt, eArgInt, [](const TArgValue& v) { EXPECT_EQ(v.GetInt(), -2); }},
        {"2.5", eArgFloat, eArgFloat, [](const TArgValue& v) { EXPECT_EQ(v.GetFloat(), 2.5); }},
        {"'Grüße'", eArgString, eArgString, [](const TArgValue& v) { EXPECT_EQ(v.GetString(), wxString::FromUTF8("Grüße")); }},
        {"''", eArgObject, eArgObject, [](const TArgValue& v) { EXPECT_TRUE(v.GetObject().IsEmpty()); }},
        {"'Scenes[Kitchen]'", eArgObject, eArgObject, [](const TArgValue& v) { EXPECT_EQ(v.GetObject().GetName(), "Kitchen"); }},
        {"door", eArgObject, eArgObject, [](const TArgValue& v) { EXPECT_EQ(v.GetObject().GetName(), "Door"); }},
        {"door", eArgVariant, eArgObject, [](const TArgValue& v) { EXPECT_EQ(v.GetObject().GetName(), "Door"); }},
        {"true", eArgVariant, eArgBool, [](const TArgValue& v) { EXPECT_TRUE(v.GetBool()); }},
        {"7", eArgVariant, eArgFloat, [](const TArgValue& v) { EXPECT_EQ(v.GetFloat(), 7.0); }},
        {"'text'", eArgVariant, eArgString, [](const TArgValue& v) { EXPECT_EQ(v.GetString(), "text"); }},
        {"{x=1, y=2}", eArgVariant, eArgPoint, [](const TArgValue& v) { EXPECT_EQ(v.GetPoint(), wxPoint(1, 2)); }},
        {"{x=1, y=2, width=3, height=4}", eArgVariant, eArgRect,
         [](const TArgValue& v) { EXPECT_EQ(v.GetRect(), wxRect(1, 2, 3, 4)); }},
        {"{1, 2}", eArgVariant, eArgFloatList, [](const TArgValue& v) { EXPECT_EQ(v.GetFloatList(), TFloatList({1, 2})); }},
        {"{}", eArgVariant, eArgNone, [](const TArgValue&) {}},
        {"{'a', 'b'}", eArgVariant, eArgStringList, [](const TArgValue& v) { EXPECT_EQ(v.GetStringList().size(), 2u); }},
        {"{{x=1, y=2}}", eArgVariant, eArgPointList, [](const TArgValue& v) { EXPECT_EQ(v.GetPointList().size(), 1u); }},
        {"{{x=1, y=2, width=3, height=4}}", eArgVariant, eArgRectList,
         [](const TArgValue& v) { EXPECT_EQ(v.GetRectList().size(), 1u); }},
        {"{{path='a.png'}}", eArgVariant, eArgSpriteList, [](const TArgValue& v) { EXPECT_EQ(v.GetSpriteList().size(), 1u); }},
        {"{path='a.png'}", eArgVariant, eArgSprite,
         [](const TArgValue& v) { EXPECT_EQ(v.GetSprite().GetPath().GetFullName(), "a.png"); }},
        {"{door, kitchen}", eArgVariant, eArgObjectList, [](const TArgValue& v) { EXPECT_EQ(v.GetObjectList().Size(), 2u); }},
        {"{{}}", eArgVariant, eArgNone, [](const TArgValue&) {}},
        {"{1, 2.9}", eArgIntList, eArgIntList, [](const TArgValue& v) { EXPECT_EQ(v.GetIntList(), TIntList({1, 2})); }},
        {"{'Scenes[Hall]'}", eArgObjectList, eArgObjectList,
         [](const TArgValue& v) { EXPECT_EQ(v.GetObjectList().At(0)->GetName(), "Hall"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        SetArguments(c.argument);
        TArgValue value;
        TArgParser parser;
        // The last argument is the 1-based stack index of the value to read.
        ASSERT_TRUE(parser.ReadValue(value, c.kind, 1));
        EXPECT_EQ(value.GetKind(), c.read);
        c.check(value);
    }
}

// A table with a path string and x, y infers as a sprite even though it also has point keys. Width
// and height of 0 still make a rect. A list is judged by its first element, so {true} fits no list
// kind.
TEST_F(ArgParserTest, InferKindLooksAtKeysThenAtTheFirstElement)
{
    SetArguments("{path='p', x=1, y=2}, {x=1, y=2, width=0, height=0}, {{path='p'}}, {true}");
    TArgParser parser;
    EXPECT_EQ(parser.InferKind(1), eArgSprite);
    EXPECT_TRUE(parser.HasPathString(1));
    EXPECT_TRUE(parser.HasPointKeys(1));
    EXPECT_FALSE(parser.HasRectKeys(1));
    EXPECT_EQ(parser.InferKind(2), eArgRect);
    EXPECT_TRUE(parser.HasRectKeys(2));
    EXPECT_EQ(parser.InferKind(3), eArgSpriteList);
    EXPECT_EQ(parser.InferKind(4), eArgVariant);
}

struct InferCase
{
    const char* table;
    TArgKind kind;
};

// Without height a table stays a point, and without y it is no shape. A non-string path falls back
// to the point keys. An empty object still makes an object list. Mixed array and hash keys, a
// first element that is not a full point, and {} all give a variant, although ReadValue resolves
// {} to no kind.
const InferCase kInferred[] = {
    {"{x=1, y=2}", eArgPoint},
    {"{x=1, y=2, width=3}", eArgPoint},
    {"{x=1, width=3, height=4}", eArgVariant},
    {"{path=1, x=1, y=2}", eArgPoint},
    {"{3, 4}", eArgFloatList},
    {"{'a'}", eArgStringList},
    {"{emptyObject}", eArgObjectList},
    {"{{x=1, y=2}}", eArgPointList},
    {"{{x=1, y=2, width=3, height=4}}", eArgRectList},
    {"{{x=1}}", eArgVariant},
    {"{n=1, [2]=3}", eArgVariant},
    {"{}", eArgVariant},
};

TEST_F(ArgParserTest, InferKindTellsEveryShapeAndListKind)
{
    for (const auto& c : kInferred) {
        SCOPED_TRACE(c.table);
        SetArguments(c.table);
        TArgParser parser;
        EXPECT_EQ(parser.InferKind(1), c.kind);
    }
}

// The syntax takes one mandatory int plus two flags: an optional bool e/edit and a mandatory int
// sz/size.
class FlagParserTest : public ArgParserTest
{
protected:
    void SetUp() override
    {
        ArgParserTest::SetUp();
        syntax.AddArgument(eArgInt, true);
        syntax.AddFlag("e", "edit", eArgBool, false);
        syntax.AddFlag("sz", "size", eArgInt, true);
    }

    TArgSyntax syntax;
};

struct FlagCase
{
    const char* arguments;
    bool ok;
    const char* error;
    int size;
    bool edit;
};

// A flag's int value is rounded (3.4 gives 3). Short names are accepted, and when both names are
// given the long name wins (6 over 7). Unknown keys are ignored. A call with no flags table still
// misses the mandatory flag. An error is always reported under the flag's long name, even when the
// short name was used.
const FlagCase kFlagCases[] = {
    {"1, {flags=1, size=3.4}", true, nullptr, 3, false},
    {"1, {flags=1, sz=5, edit=true}", true, nullptr, 5, true},
    {"1, {flags=1, size=6, sz=7, unknown=1}", true, nullptr, 6, false},
    {"1, {flags=1}", false, "Mandatory flag size is missing.", 0, false},
    {"1", false, "Mandatory flag size is missing.", 0, false},
    {"1, {flags=1, size='big'}", false, "Wrong argument type for Flag size (expected int)", 0, false},
    {"1, {flags=1, size=1, e=2}", false, "Wrong argument type for Flag edit (expected bool)", 0, false},
};

TEST_F(FlagParserTest, ReadsTheFlagsTableByLongAndShortName)
{
    for (const auto& c : kFlagCases) {
        SCOPED_TRACE(c.arguments);
        SetArguments(c.arguments);
        const int top = lua_gettop(TLuaHost::GetState());
        log.Clear();
        TArgParser parser;
        EXPECT_EQ(parser.Parse(syntax), c.ok);
        // Parse must leave the stack height unchanged, so reading the flags table pops everything
        // it pushes.
        EXPECT_EQ(lua_gettop(TLuaHost::GetState()), top);
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error, wxLOG_Error));
            continue;
        }
        EXPECT_FALSE(log.HasErrors());
        ASSERT_NE(parser.FindFlagArgument("size"), nullptr);
        EXPECT_EQ(parser.FindFlagArgument("size")->GetInt(), c.size);
        // The same parsed value is found by either name.
        EXPECT_EQ(parser.FindFlagArgument("sz")->GetInt(), c.size);
        EXPECT_EQ(parser.IsEditFlagSet(), c.edit);
    }
    log.Clear();
}

TEST_F(FlagParserTest, LooksUpFlagsAndArguments)
{
    SetArguments("4, {flags=1, size=2}");
    TArgParser parser;
    ASSERT_TRUE(parser.Parse(syntax));
    TArgValue value;
    // Argument positions are 0-based; position 1 is past the single argument and gives false.
    EXPECT_TRUE(parser.GetArgument(0, &value));
    EXPECT_EQ(value.GetInt(), 4);
    EXPECT_FALSE(parser.GetArgument(1, &value));
    EXPECT_TRUE(parser.GetFlagValue("size", &value));
    EXPECT_EQ(value.GetInt(), 2);
    // A null output pointer makes GetFlagValue return false even for a flag that is present.
    EXPECT_FALSE(parser.GetFlagValue("size", nullptr));
    wxString name;
    // Position 0 names size, the only flag this call passed, although edit was added to the syntax
    // first.
    EXPECT_TRUE(parser.GetFlagName(0, name));
    EXPECT_EQ(name, "size");

    // Both unknown names give null, but only "xy" logs an error.
    EXPECT_EQ(parser.FindFlagArgument("nothing"), nullptr);
    EXPECT_FALSE(log.HasErrors());
    EXPECT_EQ(parser.FindFlagArgument("xy"), nullptr);
    EXPECT_TRUE(log.Contains("TArgParser::FindFlagArgument Invalid flag \"xy\".", wxLOG_Error));
    EXPECT_FALSE(parser.GetFlagName(1, name));
    EXPECT_TRUE(log.Contains("TArgParser::GetFlagName Position out of range.", wxLOG_Error));
    log.Clear();
}

struct RaiseCase
{
    const char* arguments;
    TArgKind kind;
    TArgParser::TLuaRaise::TKind raise;
    const char* text; // the error value left on top, for eValueOnTop
};

// The first three reads fail inside Lua: indexing a number while reading a point-list element, an
// __index that throws, and a sprite in an object list. Each leaves its error value on top of the
// stack. A sprite given where an object is expected instead yields a type error with the argument
// index and the expected type name.
const RaiseCase kRaises[] = {
    {"{1}", eArgPointList, TArgParser::TLuaRaise::eValueOnTop, "attempt to index a number value"},
    {"setmetatable({}, {__index = function() error('boom', 0) end})", eArgPoint, TArgParser::TLuaRaise::eValueOnTop,
     "boom"},
    {"{door, createSprite('a.png')}", eArgObjectList, TArgParser::TLuaRaise::eValueOnTop, "Brelloquin.TBrelloquinObject expected"},
    {"createSprite('a.png')", eArgObject, TArgParser::TLuaRaise::eTypeError, nullptr},
};

TEST_F(ArgParserTest, AnErrorRaisedInsideAReadIsKeptForTheCaller)
{
    for (const auto& c : kRaises) {
        SCOPED_TRACE(c.arguments);
        SetArguments(c.arguments);
        lua_State* L = TLuaHost::GetState();
        TArgSyntax syntax;
        syntax.AddArgument(c.kind, true);
        TArgParser parser;
        EXPECT_FALSE(parser.Parse(syntax));
        // Nothing is logged; the error is kept so the caller can raise it in Lua.
        EXPECT_FALSE(log.HasErrors());
        EXPECT_EQ(parser.GetLuaRaise().kind, c.raise);
        if (c.raise == TArgParser::TLuaRaise::eValueOnTop) {
            // Two values: the argument at index 1 and the error value above it.
            ASSERT_EQ(lua_gettop(L), 2);
            const char* text = lua_tostring(L, -1);
            ASSERT_NE(text, nullptr);
            EXPECT_NE(std::string(text).find(c.text), std::string::npos) << text;
        } else {
            EXPECT_EQ(parser.GetLuaRaise().index, 1);
            EXPECT_STREQ(parser.GetLuaRaise().text, "Brelloquin.TBrelloquinObject");
        }
    }
}

} // namespace
} // namespace luatest
