// TArgParser: the call check, the value readers by Lua type and kind, and the look-ups.
#include "script/commands/TArgParser.h"

#include "script/lua/LuaNumbers.h"
#include "script/lua/LuaObjectBinding.h"
#include "script/lua/LuaText.h"
#include "script/lua/TLuaHost.h"
#include "script/lua/TObjectPath.h"

#include <wx/log.h>

namespace {

// ReadString raises this as an argument error for strings longer than kMaxScriptText.
const char kTextTooLong[] = "text too long for the player";

// The registry key of the runner function.
const char kReaderKey = 0;

// One protected read: the runner calls it with the value at stack index 1.
struct TReadJob
{
    // Returns how many results it left on the stack, as a Lua C function does; context points at
    // the read lambda of Protected.
    int (*call)(void* context, lua_State* L);
    void* context;
};

int RunReadJob(lua_State* L)
{
    // The runner's two arguments are the value to read at index 1 and the job as light userdata at
    // index 2.
    auto* job = static_cast<TReadJob*>(lua_touserdata(L, 2));
    return job->call(job->context, L);
}

void PushReader(lua_State* L)
{
    // The key is the address of kReaderKey, not its value, so the registry slot cannot clash with
    // any string or number key.
    lua_pushlightuserdata(L, const_cast<char*>(&kReaderKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isfunction(L, -1))
        return;
    // When no runner is registered for this state, the nil is popped and the same function is
    // pushed directly.
    lua_pop(L, 1);
    lua_pushcfunction(L, &RunReadJob);
}

// The keys of a point, then the two more of a rect.
const char* const kShapeKeys[] = {"x", "y", "width", "height"};

// The tests below read through metamethods: they run inside a protected read.

// How many of the first `keys` shape keys a table at the index holds, counted up to the first nil.
int CountShapeKeys(lua_State* L, int index, int keys)
{
    if (!lua_istable(L, index))
        return 0;
    int present = 0;
    // Keys are tested in order and counting stops at the first nil: a table with x, y and height
    // but no width counts 2.
    for (; present < keys; ++present) {
        lua_getfield(L, index, kShapeKeys[present]);
        const bool nil = lua_isnil(L, -1);
        lua_pop(L, 1);
        if (nil)
            break;
    }
    return present;
}

// A table at the index whose "path" is a string.
bool HasPathStringAt(lua_State* L, int index)
{
    if (!lua_istable(L, index))
        return false;
    lua_getfield(L, index, "path");
    const bool path = lua_type(L, -1) == LUA_TSTRING;
    lua_pop(L, 1);
    return path;
}

// A sprite (a path string), a rect (all four shape keys), a point (x and y), otherwise a variant.
TArgKind ShapeKindAt(lua_State* L, int index)
{
    // A string path wins over shape keys, so a table with path, x and y is a sprite.
    if (HasPathStringAt(L, index))
        return eArgSprite;
    const int keys = CountShapeKeys(L, index, 4);
    // Four keys make a rect and two or three make a point ({x, y, width} counts 3); fewer make a
    // variant.
    return keys == 4 ? eArgRect : keys >= 2 ? eArgPoint : eArgVariant;
}

// The list kind of a table by its first element.
TArgKind ListKindAt(lua_State* L, int index)
{
    if (!lua_istable(L, index))
        return eArgVariant;
    // The first element is read raw, without metamethods; an empty table gives nil and so stays a
    // variant.
    lua_rawgeti(L, index, 1);
    TArgKind kind = eArgVariant;
    switch (lua_type(L, -1)) {
    case LUA_TNUMBER: kind = eArgFloatList; break;
    case LUA_TSTRING: kind = eArgStringList; break;
    case LUA_TUSERDATA: kind = eArgObjectList; break;
    case LUA_TTABLE:
        // The element is passed by its absolute index because ShapeKindAt pushes fields, which
        // would shift a relative -1.
        switch (ShapeKindAt(L, lua_gettop(L))) {
        case eArgSprite: kind = eArgSpriteList; break;
        case eArgRect: kind = eArgRectList; break;
        case eArgPoint: kind = eArgPointList; break;
        default: break;
        }
        break;
    default: break;
    }
    lua_pop(L, 1);
    return kind;
}

} // namespace

void TArgParser::RegisterReader(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kReaderKey));
    // Stores the runner under kReaderKey so that PushReader finds it; this is called during the
    // Lua state's build.
    lua_pushcfunction(L, &RunReadJob);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

lua_State* TArgParser::State() const
{
    // Before Parse has set a state, the host's current state is used.
    return fState ? fState : TLuaHost::GetState();
}

template <typename TRead>
bool TArgParser::Protected(int index, int results, TRead read)
{
    lua_State* L = State();
    // A negative index is made absolute before the pushes below shift the stack: with 3 values, -1
    // becomes 3.
    index = index > 0 ? index : lua_gettop(L) + index + 1;
    // The job points at read, which lives on this frame. The runner calls it through the
    // capture-free lambda, which converts to a plain function pointer.
    TReadJob job{[](void* context, lua_State* state) { return (*static_cast<TRead*>(context))(state); }, &read};
    PushReader(L);
    lua_pushvalue(L, index);
    lua_pushlightuserdata(L, &job);
    // The runner receives the value and the job; on success, the requested results stay on top of
    // the stack.
    if (lua_pcall(L, 2, results, 0) == 0)
        return true;
    // A Lua error, for example from an __index metamethod, leaves its message on top; eValueOnTop
    // records that it is to be raised as it stands.
    fRaise = {TLuaRaise::eValueOnTop, 0, nullptr};
    return false;
}

template <typename T>
bool TArgParser::ReadTable(TArgValue& value, int index, bool (*read)(lua_State*, T&, int),
                           void (TArgValue::*set)(const T&))
{
    // The target lives on this frame, which the protected read never unwinds.
    T target{};
    bool ok = false;
    // read sees the value at index 1, which is the copy Protected pushed.
    const bool ran = Protected(index, 0, [&](lua_State* L) {
        ok = read(L, target, 1);
        return 0;
    });
    // Neither a Lua error nor a refused table writes anything into value.
    if (!ran || !ok)
        return false;
    (value.*set)(target);
    return true;
}

bool TArgParser::Parse(const TArgSyntax& syntax)
{
    return Parse(TLuaHost::GetState(), syntax);
}

bool TArgParser::Parse(lua_State* L, const TArgSyntax& syntax)
{
    // State and syntax are kept even when L is null, so FindFlagArgument can still map short
    // names.
    fState = L;
    fSyntax = &syntax;
    if (!L)
        return false;
    // Every value on the stack counts as an argument; for example, startAnimation(obj, true) gives
    // n = 2.
    const int n = lua_gettop(L);
    int flagsAt = 0;
    if (!ParsePositional(syntax, n, flagsAt))
        return false;
    // With no flags table, the call fails if the syntax has any mandatory flag.
    if (flagsAt == 0) {
        for (const auto& [longName, flag] : syntax.GetLongNameMap()) {
            if (flag->mandatory) {
                wxLogError("Mandatory flag %s is missing.", longName);
                return false;
            }
        }
        return true;
    }
    // The flags table must be the last value: with n = 3 and flags found at 2, the call fails.
    if (flagsAt < n) {
        wxLogError("Flags must be last parameter.");
        return false;
    }
    return ParseFlags(syntax, flagsAt, n);
}

bool TArgParser::ParsePositional(const TArgSyntax& syntax, int n, int& flagsAt)
{
    const int m = syntax.GetMandatoryCount();
    // Too few values fail before any is read, for example m = 1 and n = 0.
    if (n < m) {
        wxLogError("Command has too few arguments.");
        return false;
    }
    for (int i = 1; i <= n; ++i) {
        const bool flags = IsFlagsTable(i);
        // Looking for the "flags" key can run a metamethod that errors, and that raise stops the
        // parse.
        if (fRaise.kind != TLuaRaise::eNone)
            return false;
        if (flags) {
            // Flags may only take the place of an optional argument: with m = 2, a flags table at
            // 1 or 2 fails, while one at 3 ends the positional part.
            if (i > m) {
                flagsAt = i;
                return true;
            }
            wxLogError("Command has too few arguments, flags found instead of Argument #%d.", i);
            return false;
        }
        // With kinds for 2 arguments, a third value that is not a flags table fails here.
        if (syntax.GetKinds().size() < static_cast<size_t>(i)) {
            wxLogError("Command has more arguments than defined in command syntax.");
            return false;
        }
        const TArgKind kind = syntax.GetKinds()[i - 1];
        auto value = std::make_unique<TArgValue>();
        if (!ReadValue(*value, kind, i)) {
            // The command entry reports a pending raise later, so only a plain type mismatch is
            // logged here.
            if (fRaise.kind == TLuaRaise::eNone)
                wxLogError("Wrong argument type for Argument #%d (expected %s)", i, ArgKindName(kind));
            return false;
        }
        // Arguments keep their Lua order, so GetArgument(0) is Lua argument 1.
        fArguments.push_back(std::move(value));
    }
    return true;
}

bool TArgParser::ParseFlags(const TArgSyntax& syntax, int flagsAt, int n)
{
    // Each flag the syntax defines is looked up, present or not, so that mandatory flags are
    // checked by name.
    for (const auto& [longName, flag] : syntax.GetLongNameMap()) {
        bool present = false;
        bool wrongType = false;
        // A false return means a raise is pending; the type and mandatory checks come only after a
        // clean read.
        if (!ReadFlag(longName, *flag, flagsAt, n, present, wrongType))
            return false;
        if (wrongType) {
            wxLogError("Wrong argument type for Flag %s (expected %s)", longName, ArgKindName(flag->kind));
            return false;
        }
        if (flag->mandatory && !present) {
            wxLogError("Mandatory flag %s is missing.", longName);
            return false;
        }
    }
    return true;
}

bool TArgParser::ReadFlag(const wxString& longName, const TArgFlag& flag, int flagsAt, int n, bool& present,
                          bool& wrongType)
{
    lua_State* L = State();
    // The long name is tried first and the short name only when the long one is nil, so a value
    // under both names counts once.
    for (const wxString* name : {&flag.longName, &flag.shortName}) {
        const std::string key = name->utf8_string();
        // keyText stays valid for the lambda because key lives to the end of this loop pass.
        const char* keyText = key.c_str();
        // The look-up runs protected because the table may have an __index metamethod; one result,
        // the entry, is kept.
        const bool looked = Protected(flagsAt, 1, [keyText](lua_State* state) {
            lua_getfield(state, 1, keyText);
            return 1;
        });
        if (!looked)
            return false;
        // The entry sits on top, at n + 1.
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        auto value = std::make_unique<TArgValue>();
        const bool read = ReadValue(*value, flag.kind, n + 1);
        if (fRaise.kind == TLuaRaise::eValueOnTop) {
            // The error lies above the entry: the entry goes, the error stays on top.
            lua_remove(L, -2);
            return false;
        }
        // An error still to raise names the entry at n + 1: it stays.
        if (fRaise.kind != TLuaRaise::eNone)
            return false;
        lua_pop(L, 1);
        // A present value of the wrong kind still counts as present, so ParseFlags reports a wrong
        // type, not a missing flag.
        if (read)
            fFlags[longName] = std::move(value);
        else
            wrongType = true;
        present = true;
        return true;
    }
    // When neither name is found, present stays false.
    return true;
}

bool TArgParser::ReadValue(TArgValue& value, TArgKind kind, int index)
{
    lua_State* L = State();
    if (!L)
        return false;
    // nil, functions, threads and light userdata fail. A number string such as "3" is not
    // converted for eArgInt.
    switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
        if (kind != eArgBool && kind != eArgVariant)
            return false;
        value.SetBool(lua_toboolean(L, index) != 0);
        return true;
    case LUA_TNUMBER: return ReadNumber(value, kind, lua_tonumber(L, index));
    case LUA_TSTRING: return ReadString(value, kind, index);
    case LUA_TUSERDATA: return ReadUserdata(value, kind, index);
    case LUA_TTABLE: return ReadTableOfKind(value, kind, index);
    default: return false;
    }
}

bool TArgParser::ReadNumber(TArgValue& value, TArgKind kind, double number)
{
    if (kind == eArgInt) {
        int rounded = 0;
        // A number that LuaNumberToIntRounded refuses counts as the wrong type.
        if (!LuaNumberToIntRounded(number, rounded))
            return false;
        value.SetInt(rounded);
        return true;
    }
    // A variant number is stored as a float, even a whole number such as 3.
    if (kind != eArgFloat && kind != eArgVariant)
        return false;
    value.SetFloat(number);
    return true;
}

bool TArgParser::ReadString(TArgValue& value, TArgKind kind, int index)
{
    lua_State* L = State();
    // The host's copy of a longer text would escape the state's memory limit.
    if (lua_objlen(L, index) > kMaxScriptText) {
        fRaise = {TLuaRaise::eArgError, index, kTextTooLong};
        return false;
    }
    if (kind == eArgString || kind == eArgVariant) {
        value.SetString(LuaStringToText(L, index));
        return true;
    }
    if (kind != eArgObject)
        return false;
    const wxString text = LuaStringToText(L, index);
    TBrelloquinObject object;
    // An empty string gives the empty object without a look-up; a non-empty path that does not
    // resolve counts as a wrong type.
    if (!text.empty() && !TObjectPath::Resolve(text, object))
        return false;
    value.SetObject(object);
    return true;
}

bool TArgParser::ReadUserdata(TArgValue& value, TArgKind kind, int index)
{
    lua_State* L = State();
    if (kind != eArgObject && kind != eArgVariant)
        return false;
    // A valid object userdata is copied; anything else fails with the raise set below.
    if (const TBrelloquinObject* object = TestObjectUserdata(L, index)) {
        value.SetObject(*object);
        return true;
    }
    // What reading it unprotected would raise: the kind of userdata, or a finalised object.
    bool ours = false;
    // The metatable is compared raw with the one registered under kObjectMetatableName. A match
    // with no object means a finalised object; otherwise a type error names the expected kind.
    if (lua_getmetatable(L, index)) {
        luaL_getmetatable(L, kObjectMetatableName);
        ours = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 2);
    }
    fRaise = ours ? TLuaRaise{TLuaRaise::eArgError, index, kFinalisedObjectText}
                  : TLuaRaise{TLuaRaise::eTypeError, index, kObjectMetatableName};
    return false;
}

bool TArgParser::ReadTableOfKind(TArgValue& value, TArgKind kind, int index)
{
    if (kind == eArgVariant) {
        // Inference reads the table protected, and an error in it stops the read here with the
        // raise kept.
        kind = InferKind(index);
        if (fRaise.kind != TLuaRaise::eNone)
            return false;
        // A table that is no shape, and whose first element fits no list, is accepted as an empty
        // value.
        if (kind == eArgVariant) {
            value.Clear();
            return true;
        }
    }
    switch (kind) {
    case eArgPoint: return ReadTable(value, index, &TLuaHost::ReadPoint, &TArgValue::SetPoint);
    case eArgRect: return ReadTable(value, index, &TLuaHost::ReadRect, &TArgValue::SetRect);
    case eArgSprite: return ReadTable(value, index, &TLuaHost::ReadSprite, &TArgValue::SetSprite);
    case eArgIntList: return ReadTable(value, index, &TLuaHost::ReadIntList, &TArgValue::SetIntList);
    case eArgFloatList: return ReadTable(value, index, &TLuaHost::ReadFloatList, &TArgValue::SetFloatList);
    case eArgPointList: return ReadTable(value, index, &TLuaHost::ReadPointList, &TArgValue::SetPointList);
    case eArgRectList: return ReadTable(value, index, &TLuaHost::ReadRectList, &TArgValue::SetRectList);
    case eArgStringList: return ReadTable(value, index, &TLuaHost::ReadStringList, &TArgValue::SetStringList);
    case eArgSpriteList: return ReadTable(value, index, &TLuaHost::ReadSpriteList, &TArgValue::SetSpriteList);
    case eArgObjectList: return ReadTable(value, index, &TLuaHost::ReadObjectList, &TArgValue::SetObjectList);
    // Kinds that a table cannot hold, such as int or string, fail.
    default: return false;
    }
}

TArgKind TArgParser::InferKind(int index)
{
    TArgKind kind = eArgVariant;
    // Protected's result is not checked here; the caller tests fRaise afterwards.
    Protected(index, 0, [&kind](lua_State* L) {
        kind = ShapeKindAt(L, 1);
        if (kind == eArgVariant)
            kind = ListKindAt(L, 1);
        return 0;
    });
    return kind;
}

bool TArgParser::TestKeys(int index, int keys)
{
    bool all = false;
    // After a Lua error, all stays false and fRaise holds the error.
    Protected(index, 0, [&](lua_State* L) {
        all = CountShapeKeys(L, 1, keys) == keys;
        return 0;
    });
    return all;
}

bool TArgParser::HasPathString(int index)
{
    bool path = false;
    Protected(index, 0, [&path](lua_State* L) {
        path = HasPathStringAt(L, 1);
        return 0;
    });
    return path;
}

bool TArgParser::HasPointKeys(int index)
{
    return TestKeys(index, 2);
}

bool TArgParser::HasRectKeys(int index)
{
    return TestKeys(index, 4);
}

bool TArgParser::IsFlagsTable(int index)
{
    lua_State* L = State();
    // lua_type raises nothing, so non-tables are ruled out without a protected call.
    if (lua_type(L, index) != LUA_TTABLE)
        return false;
    bool flags = false;
    Protected(index, 0, [&flags](lua_State* state) {
        lua_getfield(state, 1, "flags");
        // Any non-nil "flags" value marks the table as the flags table, even false.
        flags = !lua_isnil(state, -1);
        lua_pop(state, 1);
        return 0;
    });
    return flags;
}

bool TArgParser::GetArgument(size_t index, TArgValue* value) const
{
    // index is 0-based over the positional arguments only; flags are kept in fFlags.
    if (index >= fArguments.size())
        return false;
    if (value)
        value->Assign(*fArguments[index]);
    return true;
}

const TArgValue* TArgParser::FindFlagArgument(const wxString& name) const
{
    wxString longName = name;
    // A name of three characters or fewer is taken as a short name and mapped to its long name,
    // and an unknown short name is logged. For example, "edit" has four characters and is looked
    // up as given.
    if (name.length() <= 3 && !(fSyntax && fSyntax->ShortToLongName(longName))) {
        wxLogError("TArgParser::FindFlagArgument Invalid flag \"%s\".", name);
        return nullptr;
    }
    const auto found = fFlags.find(longName);
    return found == fFlags.end() ? nullptr : found->second.get();
}

bool TArgParser::GetFlagValue(const wxString& name, TArgValue* value) const
{
    const TArgValue* found = FindFlagArgument(name);
    // This is also false when value is null, even if the flag is present.
    if (!found || !value)
        return false;
    value->Assign(*found);
    return true;
}

bool TArgParser::GetFlagName(size_t position, wxString& name) const
{
    if (position >= fFlags.size()) {
        wxLogError("TArgParser::GetFlagName Position out of range.");
        return false;
    }
    // position follows the iteration order of fFlags.
    auto it = fFlags.begin();
    std::advance(it, position);
    name = it->first;
    return true;
}

bool TArgParser::IsEditFlagSet() const
{
    const auto found = fFlags.find("edit");
    // The edit flag counts only as a bool that is true; an edit flag of any other kind is ignored.
    return found != fFlags.end() && found->second->GetKind() == eArgBool && found->second->GetBool();
}

void TArgParser::Clear()
{
    // Only the parsed values are cleared; state, syntax and any pending raise stay.
    fFlags.clear();
    fArguments.clear();
}
