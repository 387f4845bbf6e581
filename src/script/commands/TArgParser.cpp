// TArgParser: the call check, the value readers by Lua type and kind, and the look-ups.
#include "script/commands/TArgParser.h"

#include "script/lua/LuaNumbers.h"
#include "script/lua/LuaObjectBinding.h"
#include "script/lua/LuaText.h"
#include "script/lua/TLuaHost.h"
#include "script/lua/TObjectPath.h"

#include <wx/log.h>

namespace {

const char kFinalisedObject[] = "finalised Brelloquin.TBrelloquinObject";
const char kTextTooLong[] = "text too long for the player";

// The registry key of the runner function.
const char kReaderKey = 0;

// One protected read: the runner calls it with the value at stack index 1.
struct TReadJob
{
    int (*call)(void* context, lua_State* L);
    void* context;
};

int RunReadJob(lua_State* L)
{
    auto* job = static_cast<TReadJob*>(lua_touserdata(L, 2));
    return job->call(job->context, L);
}

void PushReader(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kReaderKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isfunction(L, -1))
        return;
    lua_pop(L, 1);
    lua_pushcfunction(L, &RunReadJob);
}

} // namespace

void TArgParser::RegisterReader(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kReaderKey));
    lua_pushcfunction(L, &RunReadJob);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

lua_State* TArgParser::State() const
{
    return fState ? fState : TLuaHost::GetState();
}

template <typename TRead>
bool TArgParser::Protected(int index, int results, TRead read)
{
    lua_State* L = State();
    index = index > 0 ? index : lua_gettop(L) + index + 1;
    TReadJob job{[](void* context, lua_State* state) { return (*static_cast<TRead*>(context))(state); }, &read};
    PushReader(L);
    lua_pushvalue(L, index);
    lua_pushlightuserdata(L, &job);
    if (lua_pcall(L, 2, results, 0) == 0)
        return true;
    fRaise = {TLuaRaise::eValueOnTop, 0, nullptr};
    return false;
}

template <typename T>
bool TArgParser::ReadTable(int index, T& target, bool (*read)(lua_State*, T&, int))
{
    bool ok = false;
    return Protected(index, 0, [&](lua_State* L) {
        ok = read(L, target, 1);
        return 0;
    }) && ok;
}

bool TArgParser::Parse(const TArgSyntax& syntax)
{
    return Parse(TLuaHost::GetState(), syntax);
}

bool TArgParser::Parse(lua_State* L, const TArgSyntax& syntax)
{
    fState = L;
    fSyntax = &syntax;
    if (!L)
        return false;
    const int n = lua_gettop(L);
    const int m = syntax.GetMandatoryCount();
    if (n < m) {
        wxLogError("Command has too few arguments.");
        return false;
    }
    int flagsAt = 0;
    for (int i = 1; i <= n; ++i) {
        const bool flags = IsFlagsTable(i);
        if (fRaise.kind != TLuaRaise::eNone)
            return false;
        if (flags) {
            if (i > m) {
                flagsAt = i;
                break;
            }
            wxLogError("Command has too few arguments, flags found instead of Argument #%d.", i);
            return false;
        }
        if (syntax.GetKinds().size() < static_cast<size_t>(i)) {
            wxLogError("Command has more arguments than defined in command syntax.");
            return false;
        }
        const TArgKind kind = syntax.GetKinds()[i - 1];
        auto value = std::make_unique<TArgValue>();
        if (!ReadValue(*value, kind, i)) {
            if (fRaise.kind == TLuaRaise::eNone)
                wxLogError("Wrong argument type for Argument #%d (expected %s)", i, ArgKindName(kind));
            return false;
        }
        fArguments.push_back(std::move(value));
    }

    if (flagsAt == 0) {
        for (const auto& [longName, flag] : syntax.GetLongNameMap()) {
            if (flag->mandatory) {
                wxLogError("Mandatory flag %s is missing.", longName);
                return false;
            }
        }
        return true;
    }
    if (flagsAt < n) {
        wxLogError("Flags must be last parameter.");
        return false;
    }

    for (const auto& [longName, flag] : syntax.GetLongNameMap()) {
        bool present = false;
        bool wrongType = false;
        for (const wxString* name : {&flag->longName, &flag->shortName}) {
            const std::string key = name->utf8_string();
            const char* keyText = key.c_str();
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
            const bool read = ReadValue(*value, flag->kind, n + 1);
            if (fRaise.kind == TLuaRaise::eValueOnTop) {
                // The error lies above the entry: the entry goes, the error stays on top.
                lua_remove(L, -2);
                return false;
            }
            // An error still to raise names the entry at n + 1: it stays.
            if (fRaise.kind != TLuaRaise::eNone)
                return false;
            lua_pop(L, 1);
            if (read)
                fFlags[longName] = std::move(value);
            else
                wrongType = true;
            present = true;
            break;
        }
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

bool TArgParser::ReadValue(TArgValue& value, TArgKind kind, int index)
{
    lua_State* L = State();
    if (!L)
        return false;
    switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
        if (kind != eArgBool && kind != eArgVariant)
            return false;
        value.SetBool(lua_toboolean(L, index) != 0);
        return true;
    case LUA_TNUMBER: {
        const double number = lua_tonumber(L, index);
        if (kind == eArgInt) {
            int rounded = 0;
            if (!LuaNumberToIntRounded(number, rounded))
                return false;
            value.SetInt(rounded);
            return true;
        }
        if (kind != eArgFloat && kind != eArgVariant)
            return false;
        value.SetFloat(number);
        return true;
    }
    case LUA_TSTRING: {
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
        if (!text.empty() && !TObjectPath::Resolve(text, object))
            return false;
        value.SetObject(object);
        return true;
    }
    case LUA_TTABLE:
        break;
    case LUA_TUSERDATA: {
        if (kind != eArgObject && kind != eArgVariant)
            return false;
        if (const TBrelloquinObject* object = TestObjectUserdata(L, index)) {
            value.SetObject(*object);
            return true;
        }
        // What reading it unprotected would raise: the kind of userdata, or a finalised object.
        bool ours = false;
        if (lua_getmetatable(L, index)) {
            luaL_getmetatable(L, kObjectMetatableName);
            ours = lua_rawequal(L, -1, -2) != 0;
            lua_pop(L, 2);
        }
        fRaise = ours ? TLuaRaise{TLuaRaise::eArgError, index, kFinalisedObject}
                      : TLuaRaise{TLuaRaise::eTypeError, index, kObjectMetatableName};
        return false;
    }
    default:
        return false;
    }

    if (kind == eArgVariant) {
        kind = InferKind(index);
        if (fRaise.kind != TLuaRaise::eNone)
            return false;
        if (kind == eArgVariant) {
            value.Clear();
            return true;
        }
    }
    // Each target lives on this frame, which the protected read never unwinds.
    switch (kind) {
    case eArgPoint: {
        wxPoint point(0, 0);
        if (!ReadTable(index, point, &TLuaHost::ReadPoint))
            return false;
        value.SetPoint(point);
        return true;
    }
    case eArgRect: {
        wxRect rect(0, 0, 0, 0);
        if (!ReadTable(index, rect, &TLuaHost::ReadRect))
            return false;
        value.SetRect(rect);
        return true;
    }
    case eArgSprite: {
        TSprite sprite;
        if (!ReadTable(index, sprite, &TLuaHost::ReadSprite))
            return false;
        value.SetSprite(sprite);
        return true;
    }
    case eArgIntList: {
        TIntList list;
        if (!ReadTable(index, list, &TLuaHost::ReadIntList))
            return false;
        value.SetIntList(list);
        return true;
    }
    case eArgFloatList: {
        TFloatList list;
        if (!ReadTable(index, list, &TLuaHost::ReadFloatList))
            return false;
        value.SetFloatList(list);
        return true;
    }
    case eArgPointList: {
        TPointList list;
        if (!ReadTable(index, list, &TLuaHost::ReadPointList))
            return false;
        value.SetPointList(list);
        return true;
    }
    case eArgRectList: {
        TRectList list;
        if (!ReadTable(index, list, &TLuaHost::ReadRectList))
            return false;
        value.SetRectList(list);
        return true;
    }
    case eArgStringList: {
        TStringList list;
        if (!ReadTable(index, list, &TLuaHost::ReadStringList))
            return false;
        value.SetStringList(list);
        return true;
    }
    case eArgSpriteList: {
        TSpriteList list;
        if (!ReadTable(index, list, &TLuaHost::ReadSpriteList))
            return false;
        value.SetSpriteList(list);
        return true;
    }
    case eArgObjectList: {
        TObjectList list;
        if (!ReadTable(index, list, &TLuaHost::ReadObjectList))
            return false;
        value.SetObjectList(list);
        return true;
    }
    default: return false;
    }
}

TArgKind TArgParser::InferKind(int index)
{
    TArgKind kind = eArgVariant;
    Protected(index, 0, [&kind](lua_State* L) {
        lua_getfield(L, 1, "path");
        const bool path = lua_type(L, -1) == LUA_TSTRING;
        lua_pop(L, 1);
        if (path) {
            kind = eArgSprite;
            return 0;
        }
        static const char* const kKeys[] = {"x", "y", "width", "height"};
        int present = 0;
        while (present < 4) {
            lua_getfield(L, 1, kKeys[present]);
            const bool nil = lua_isnil(L, -1);
            lua_pop(L, 1);
            if (nil)
                break;
            ++present;
        }
        if (present == 4) {
            kind = eArgRect;
            return 0;
        }
        if (present >= 2) {
            kind = eArgPoint;
            return 0;
        }
        lua_rawgeti(L, 1, 1);
        switch (lua_type(L, -1)) {
        case LUA_TNUMBER: kind = eArgFloatList; break;
        case LUA_TSTRING: kind = eArgStringList; break;
        case LUA_TUSERDATA: kind = eArgObjectList; break;
        case LUA_TTABLE: {
            lua_getfield(L, -1, "path");
            const bool elementPath = lua_type(L, -1) == LUA_TSTRING;
            lua_pop(L, 1);
            int keys = 0;
            while (!elementPath && keys < 4) {
                lua_getfield(L, -1, kKeys[keys]);
                const bool nil = lua_isnil(L, -1);
                lua_pop(L, 1);
                if (nil)
                    break;
                ++keys;
            }
            kind = elementPath ? eArgSpriteList : keys == 4 ? eArgRectList : keys >= 2 ? eArgPointList : eArgVariant;
            break;
        }
        default: break;
        }
        lua_pop(L, 1);
        return 0;
    });
    return kind;
}

bool TArgParser::TestKeys(int index, int keys)
{
    static const char* const kKeys[] = {"x", "y", "width", "height"};
    bool all = false;
    Protected(index, 0, [&](lua_State* L) {
        if (!lua_istable(L, 1))
            return 0;
        for (int key = 0; key < keys; ++key) {
            lua_getfield(L, 1, kKeys[key]);
            const bool nil = lua_isnil(L, -1);
            lua_pop(L, 1);
            if (nil)
                return 0;
        }
        all = true;
        return 0;
    });
    return all;
}

bool TArgParser::HasPathString(int index)
{
    bool path = false;
    Protected(index, 0, [&path](lua_State* L) {
        if (!lua_istable(L, 1))
            return 0;
        lua_getfield(L, 1, "path");
        path = lua_type(L, -1) == LUA_TSTRING;
        lua_pop(L, 1);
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
    if (lua_type(L, index) != LUA_TTABLE)
        return false;
    bool flags = false;
    Protected(index, 0, [&flags](lua_State* state) {
        lua_getfield(state, 1, "flags");
        flags = !lua_isnil(state, -1);
        lua_pop(state, 1);
        return 0;
    });
    return flags;
}

bool TArgParser::GetArgument(size_t index, TArgValue* value) const
{
    if (index >= fArguments.size())
        return false;
    if (value)
        value->Assign(*fArguments[index]);
    return true;
}

const TArgValue* TArgParser::FindFlagArgument(const wxString& name) const
{
    wxString longName = name;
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
    auto it = fFlags.begin();
    std::advance(it, position);
    name = it->first;
    return true;
}

bool TArgParser::IsEditFlagSet() const
{
    const auto found = fFlags.find("edit");
    return found != fFlags.end() && found->second->GetKind() == eArgBool && found->second->GetBool();
}

void TArgParser::Clear()
{
    fFlags.clear();
    fArguments.clear();
}
