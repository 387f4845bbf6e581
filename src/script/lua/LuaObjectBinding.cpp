// LuaObjectBinding: the object userdata, its metatable and its 25 methods. A Lua error skips C++
// destructors, so every method raises only before it creates a C++ object or after the last one
// is gone, keeps C++ values that live across calls into Lua in boxes (LuaBox), and does its
// C++ work (texts, paths, handles) in helpers that return before Lua is called again.
#include "script/lua/LuaObjectBinding.h"

#include "data/model/FieldValue.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TObjectList.h"
#include "script/lua/LuaBox.h"
#include "script/lua/LuaMetatable.h"
#include "script/lua/LuaNumbers.h"
#include "script/lua/LuaText.h"
#include "script/lua/TLuaHost.h"
#include "script/lua/TObjectPath.h"

#include <iterator>
#include <type_traits>

namespace {

constexpr const char* kFinalised = "finalised Brelloquin.TBrelloquinObject";

// The metatable of the state, known by its address: a method compares it without a registry
// lookup.
const void* gMetatable = nullptr;

// Self of a method. The metatable pushed for the comparison stays on the stack: a method's results
// are taken from the top, and popping it would cost every call.
TBrelloquinObject* CheckSelf(lua_State* L)
{
    TLuaHost::CheckTime(L);
    void* block = lua_touserdata(L, 1);
    if (block && lua_getmetatable(L, 1) && lua_topointer(L, -1) == gMetatable) {
        TBrelloquinObject* self = *static_cast<TBrelloquinObject**>(block);
        if (!self)
            luaL_argerror(L, 1, kFinalised);
        return self;
    }
    luaL_typerror(L, 1, kObjectMetatableName);
    return nullptr;
}

// The field id argument: a Lua number (a numeric string is refused) that rounds into int.
bool FieldIdArgument(lua_State* L, int& fieldId)
{
    return lua_type(L, 2) == LUA_TNUMBER && LuaNumberToIntRounded(lua_tonumber(L, 2), fieldId);
}

// ---- C++ work of the methods; none of these calls Lua.

const std::string& ObjectText(const TBrelloquinObject& object)
{
    if (object.IsEmpty())
        return TextToLuaScratch("---Empty---");
    const TObjectId& id = object.GetId();
    return TextToLuaScratch(wxString::Format("%s (%d,%d)", object.GetName(), id.fTableId, id.fObjectId));
}

const std::string& SetValueErrorText(const TBrelloquinObject& object, bool notNumber)
{
    const TObjectId& id = object.GetId();
    const TBrelloquin* database = TLuaHost::GetDatabase();
    const wxString tableName = database ? database->GetTableEnumName(id.fTableId, true) : wxString();
    return TextToLuaScratch(wxString::Format(notNumber ? "call to setValue on object %s (%s,%d) failed, "
                                                         "first argument is not a number.\n"
                                                       : "call to setValue on object %s (%s,%d) failed\n",
                                             object.GetName(), tableName, id.fObjectId));
}

void ResolveRelative(const TBrelloquinObject& self, const char* text, size_t length, TBrelloquinObject& result)
{
    result = self;
    if (!TObjectPath::ResolveFields(LuaToText(text, length), result))
        result.Release(true);
}

void SetNameFromLua(const TBrelloquinObject& self, const char* text, size_t length)
{
    self.SetName(LuaToText(text, length));
}

bool StoreNumber(const TBrelloquinObject& self, int fieldId, int fieldType, double value)
{
    switch (fieldType) {
    case ftInt: {
        int number = 0;
        return LuaNumberToIntRounded(value, number) && self.SetInt(fieldId, number, true);
    }
    case ftBool:
        return self.SetBool(fieldId, true, true);
    case ftFloat: {
        float number = 0;
        return LuaNumberToFloat(value, number) && self.SetFloat(fieldId, number, true);
    }
    default:
        return false;
    }
}

bool StoreText(const TBrelloquinObject& self, int fieldId, int fieldType, const char* text, size_t length)
{
    switch (fieldType) {
    case ftString:
        return self.SetString(fieldId, LuaToText(text, length), true);
    case ftPath:
        return self.SetPath(fieldId, LuaUnixPath(LuaToText(text, length)), true);
    case ftLink: {
        TBrelloquinObject target;
        return TObjectPath::Resolve(LuaToText(text, length), target) && self.SetLink(fieldId, target, true);
    }
    default:
        return false;
    }
}

// ---- Values that need Lua and C++ together: C++ values live in boxes while Lua is read.

template <typename Value, bool (*Read)(lua_State*, Value&, int),
          bool (TBrelloquinObject::*Set)(int, const Value&, bool) const>
bool StoreBoxed(lua_State* L, const TBrelloquinObject& self, int fieldId, bool needRead)
{
    Value* value = LuaBox::New<Value>(L);
    const bool read = Read(L, *value, 3);
    const bool stored = (read || !needRead) && (self.*Set)(fieldId, *value, true);
    LuaBox::Destroy<Value>(L, -1);
    lua_pop(L, 1);
    return stored;
}

bool StoreTable(lua_State* L, const TBrelloquinObject& self, int fieldId, int fieldType)
{
    switch (fieldType) {
    case ftPoint: {
        wxPoint point(0, 0);
        TLuaHost::ReadPoint(L, point, 3);
        return self.SetPoint(fieldId, point, true);
    }
    case ftRect: {
        wxRect rect(0, 0, 0, 0);
        TLuaHost::ReadRect(L, rect, 3);
        return self.SetRect(fieldId, rect, true);
    }
    case ftSprite:
        return StoreBoxed<TSprite, &TLuaHost::ReadSprite, &TBrelloquinObject::SetSprite>(L, self, fieldId, false);
    case ftPointList:
        return StoreBoxed<TPointList, &TLuaHost::ReadPointList, &TBrelloquinObject::SetPoints>(L, self, fieldId,
                                                                                              false);
    case ftRectList:
        return StoreBoxed<TRectList, &TLuaHost::ReadRectList, &TBrelloquinObject::SetRects>(L, self, fieldId, false);
    case ftSpriteList:
        return StoreBoxed<TSpriteList, &TLuaHost::ReadSpriteList, &TBrelloquinObject::SetSprites>(L, self, fieldId,
                                                                                                  false);
    case ftLinkList:
        return StoreBoxed<TObjectList, &TLuaHost::ReadObjectList, &TBrelloquinObject::SetLinks>(L, self, fieldId,
                                                                                                true);
    default:
        return false;
    }
}

int RaiseSetValueError(lua_State* L, const TBrelloquinObject& self, bool notNumber)
{
    const std::string& message = SetValueErrorText(self, notNumber);
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
    lua_concat(L, 2);
    return lua_error(L);
}

// ---- The methods.

int ObjectToString(lua_State* L)
{
    const std::string& text = ObjectText(*CheckSelf(L));
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int IsEmpty(lua_State* L)
{
    lua_pushboolean(L, CheckSelf(L)->IsEmpty());
    return 1;
}

int IsAnyObject(lua_State* L)
{
    lua_pushboolean(L, CheckSelf(L)->IsAny());
    return 1;
}

int GetId(lua_State* L)
{
    const TObjectId id = CheckSelf(L)->GetId();
    lua_createtable(L, 0, 2);
    lua_pushinteger(L, id.fTableId);
    lua_setfield(L, -2, "tableId");
    lua_pushinteger(L, id.fObjectId);
    lua_setfield(L, -2, "id");
    return 1;
}

int GetParent(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    self->GetParent(*NewObjectUserdata(L));
    return 1;
}

int GetObject(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    if (lua_type(L, 2) != LUA_TSTRING)
        return 0;
    size_t length = 0;
    const char* path = lua_tolstring(L, 2, &length);
    CheckScriptText(L, length);
    ResolveRelative(*self, path, length, *NewObjectUserdata(L));
    return 1;
}

int GetName(lua_State* L)
{
    PushLuaText(L, CheckSelf(L)->GetName());
    return 1;
}

int SetName(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    if (lua_type(L, 2) != LUA_TSTRING)
        return 0;
    size_t length = 0;
    const char* name = lua_tolstring(L, 2, &length);
    CheckScriptText(L, length);
    SetNameFromLua(*self, name, length);
    return 0;
}

int SetValue(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    if (lua_type(L, 2) != LUA_TNUMBER)
        return RaiseSetValueError(L, *self, true);
    int fieldId = -1;
    if (!LuaNumberToIntRounded(lua_tonumber(L, 2), fieldId))
        return RaiseSetValueError(L, *self, false);
    const int fieldType = self->GetFieldType(fieldId);
    bool stored = false;
    switch (lua_type(L, 3)) {
    case LUA_TBOOLEAN:
        stored = self->SetBool(fieldId, lua_toboolean(L, 3) != 0, true);
        break;
    case LUA_TNUMBER:
        stored = StoreNumber(*self, fieldId, fieldType, lua_tonumber(L, 3));
        break;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, 3, &length);
        if (fieldType == ftPath)
            CheckScriptPath(L, length);
        CheckScriptText(L, length);
        stored = StoreText(*self, fieldId, fieldType, text, length);
        break;
    }
    case LUA_TTABLE:
        stored = StoreTable(L, *self, fieldId, fieldType);
        break;
    case LUA_TUSERDATA:
        if (fieldType == ftLink) {
            const TBrelloquinObject* target = *CheckObjectUserdata(L, 3);
            if (!target)
                luaL_argerror(L, 3, kFinalised);
            stored = self->SetLink(fieldId, *target, true);
        }
        break;
    default:
        return 0;
    }
    if (!stored)
        return RaiseSetValueError(L, *self, false);
    return 0;
}

int ClearLink(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    int fieldId = -1;
    if (FieldIdArgument(L, fieldId))
        self->ClearLink(fieldId, true);
    return 0;
}

int GetInt(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    int fieldId = -1;
    if (!FieldIdArgument(L, fieldId))
        return 0;
    lua_pushinteger(L, self->GetInt(fieldId));
    return 1;
}

int GetFloat(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    int fieldId = -1;
    if (!FieldIdArgument(L, fieldId))
        return 0;
    lua_pushnumber(L, self->GetFloat(fieldId));
    return 1;
}

int GetBool(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    int fieldId = -1;
    if (!FieldIdArgument(L, fieldId))
        return 0;
    lua_pushboolean(L, self->GetBool(fieldId));
    return 1;
}

int GetStr(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    int fieldId = -1;
    if (!FieldIdArgument(L, fieldId))
        return 0;
    PushLuaText(L, self->GetString(fieldId));
    return 1;
}

int GetPath(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    int fieldId = -1;
    if (!FieldIdArgument(L, fieldId))
        return 0;
    PushLuaPath(L, self->GetPath(fieldId));
    return 1;
}

int GetSprite(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    int fieldId = -1;
    if (!FieldIdArgument(L, fieldId))
        return 0;
    TLuaHost::PushSprite(L, self->GetSprite(fieldId));
    return 1;
}

int GetRect(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    int fieldId = -1;
    if (!FieldIdArgument(L, fieldId))
        return 0;
    TLuaHost::PushRect(L, self->GetRect(fieldId));
    return 1;
}

int GetPoint(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    int fieldId = -1;
    if (!FieldIdArgument(L, fieldId))
        return 0;
    TLuaHost::PushPoint(L, self->GetPoint(fieldId));
    return 1;
}

int GetLink(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    int fieldId = -1;
    if (!FieldIdArgument(L, fieldId))
        return 0;
    TBrelloquinObject* target = NewObjectUserdata(L);
    *target = self->GetLink(fieldId);
    return 1;
}

bool GetLinksInStoredOrder(const TBrelloquinObject& self, int fieldId, TObjectList& list)
{
    return self.GetLinks(fieldId, false, list);
}

// A list getter: the list lives in a box while its Lua array is built.
template <typename List, auto Get, void (*Push)(lua_State*, const List&)>
int GetList(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf(L);
    int fieldId = -1;
    if (!FieldIdArgument(L, fieldId))
        return 0;
    List* list = LuaBox::New<List>(L);
    if constexpr (std::is_same_v<List, TObjectList>)
        Get(*self, fieldId, *list);
    else
        (self->*Get)(fieldId, *list);
    Push(L, *list);
    LuaBox::Destroy<List>(L, -2);
    lua_remove(L, -2);
    return 1;
}


constexpr TLuaMethod kMethods[] = {
    {"isEmpty", &IsEmpty},
    {"isAnyObject", &IsAnyObject},
    {"getId", &GetId},
    {"getParent", &GetParent},
    {"getObject", &GetObject},
    {"getName", &GetName},
    {"setName", &SetName},
    {"setValue", &SetValue},
    {"clearLink", &ClearLink},
    {"getInt", &GetInt},
    {"getFloat", &GetFloat},
    {"getBool", &GetBool},
    {"getStr", &GetStr},
    {"getPath", &GetPath},
    {"getSprite", &GetSprite},
    {"getRect", &GetRect},
    {"getPoint", &GetPoint},
    {"getLink", &GetLink},
    {"getLinks", &GetList<TObjectList, &GetLinksInStoredOrder, &TLuaHost::PushObjectList>},
    {"getPoints", &GetList<TPointList, &TBrelloquinObject::GetPoints, &TLuaHost::PushPointList>},
    {"getRects", &GetList<TRectList, &TBrelloquinObject::GetRects, &TLuaHost::PushRectList>},
    {"getSprites", &GetList<TSpriteList, &TBrelloquinObject::GetSprites, &TLuaHost::PushSpriteList>},
    {"getPaths", &GetList<TPathList, &TBrelloquinObject::GetPaths, &TLuaHost::PushPathList>},
    {"getInts", &GetList<TIntList, &TBrelloquinObject::GetInts, &TLuaHost::PushIntList>},
    {"getFloats", &GetList<TFloatList, &TBrelloquinObject::GetFloats, &TLuaHost::PushFloatList>},
};
static_assert(std::size(kMethods) == 25);

} // namespace

void RegisterObjectMetatable(lua_State* L)
{
    gMetatable = RegisterClosedMetatable(L, kObjectMetatableName, &CollectOwnedPointer<TBrelloquinObject>, &ObjectToString, kMethods);
}

TBrelloquinObject* NewObjectUserdata(lua_State* L)
{
    auto* block = static_cast<TBrelloquinObject**>(lua_newuserdata(L, sizeof(TBrelloquinObject*)));
    *block = nullptr;
    luaL_getmetatable(L, kObjectMetatableName);
    lua_setmetatable(L, -2);
    *block = new TBrelloquinObject();
    return *block;
}

void PushObjectUserdata(lua_State* L, const TBrelloquinObject& handle)
{
    *NewObjectUserdata(L) = handle;
}

TBrelloquinObject** CheckObjectUserdata(lua_State* L, int index)
{
    return static_cast<TBrelloquinObject**>(luaL_checkudata(L, index, kObjectMetatableName));
}

TBrelloquinObject* TestObjectUserdata(lua_State* L, int index)
{
    void* block = lua_touserdata(L, index);
    if (!block || !lua_getmetatable(L, index))
        return nullptr;
    luaL_getmetatable(L, kObjectMetatableName);
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same ? *static_cast<TBrelloquinObject**>(block) : nullptr;
}

bool ReadObjectUserdata(lua_State* L, TBrelloquinObject& handle, int index)
{
    const TBrelloquinObject* object = *CheckObjectUserdata(L, index);
    if (!object)
        luaL_argerror(L, index, kFinalised);
    handle = *object;
    return true;
}
