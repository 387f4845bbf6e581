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

// Pairs TBrelloquinObject with its metatable name and with the argument error text for a finalised
// userdata, for the templates instantiated below with this type (CheckSelf,
// RegisterOwnedMetatable, NewOwnedUserdata).
template <>
struct TOwnedKind<TBrelloquinObject>
{
    static constexpr const char* kName = kObjectMetatableName;
    static constexpr const char* kFinalised = kFinalisedObjectText;
};

namespace {

// The field id argument: a Lua number (a numeric string is refused) that rounds into int.
bool FieldIdArgument(lua_State* L, int& fieldId)
{
    // Testing lua_type first refuses a numeric string such as "3", which lua_tonumber would
    // convert. A number rounds half to even, so 2.5 gives 2 and 3.5 gives 4. NaN, infinities and
    // numbers beyond int fail.
    return lua_type(L, 2) == LUA_TNUMBER && LuaNumberToIntRounded(lua_tonumber(L, 2), fieldId);
}

// A getter of one field (getInt, getLinks, ...): pushes the field's value, or nothing when the
// field id argument is no number that fits. No C++ object of this frame lives across the push.
template <typename TPush>
int GetField(lua_State* L, TPush push)
{
    // CheckSelf runs before any C++ object of this frame exists. When the field id is missing or
    // unusable, the getter returns 0 values, so the Lua call yields nil.
    const TBrelloquinObject* self = CheckSelf<TBrelloquinObject>(L);
    int fieldId = -1;
    if (!FieldIdArgument(L, fieldId))
        return 0;
    // push is the only step that may call Lua. self points at the handle of the userdata at index
    // 1, which stays on the stack for the whole call.
    push(*self, fieldId);
    return 1;
}

// ---- C++ work of the methods; none of these calls Lua.

const std::string& ObjectText(const TBrelloquinObject& object)
{
    // An empty handle gets a fixed text. Otherwise an object named Door in table 3 with id 12
    // becomes "Door (3,12)", and the Lua side reads it from the returned reference.
    if (object.IsEmpty())
        return TextToLuaScratch("---Empty---");
    const TObjectId& id = object.GetId();
    return TextToLuaScratch(wxString::Format("%s (%d,%d)", object.GetName(), id.fTableId, id.fObjectId));
}

// Builds setValue's error message in C++. The string comes back by reference from
// TextToLuaScratch, so no wxString of this frame is alive when RaiseSetValueError raises.
const std::string& SetValueErrorText(const TBrelloquinObject& object, bool notNumber)
{
    const TObjectId& id = object.GetId();
    const TBrelloquin* database = TLuaHost::GetDatabase();
    // Without a database the table name is empty, which gives for example "... object Door (,12)
    // failed".
    const wxString tableName = database ? database->GetTableEnumName(id.fTableId, true) : wxString();
    return TextToLuaScratch(wxString::Format(notNumber ? "call to setValue on object %s (%s,%d) failed, "
                                                         "first argument is not a number.\n"
                                                       : "call to setValue on object %s (%s,%d) failed\n",
                                             object.GetName(), tableName, id.fObjectId));
}

// The path is resolved from a copy of self. On failure result.Release(true) is called, so
// getObject still returns a userdata, holding the released handle rather than nil.
void ResolveRelative(const TBrelloquinObject& self, const char* text, size_t length, TBrelloquinObject& result)
{
    result = self;
    if (!TObjectPath::ResolveFields(LuaToText(text, length), result))
        result.Release(true);
}

// The converted text is a temporary of this call, destroyed before SetName returns to Lua.
void SetNameFromLua(const TBrelloquinObject& self, const char* text, size_t length)
{
    self.SetName(LuaToText(text, length));
}

// Chooses the store by the field's type. An int field rounds half to even, and a float field needs
// a finite value within float range. Any other type, or a refused number, gives false, which
// SetValue turns into an error.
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

// A string field stores the converted text. A path field passes it through LuaUnixPath first. A
// link field treats the text as an object path and stores the object it resolves to; it fails when
// the path does not resolve.
bool StoreText(const TBrelloquinObject& self, int fieldId, int fieldType, const char* text, size_t length)
{
    switch (fieldType) {
    case ftString:
        return self.SetString(fieldId, LuaToText(text, length), true);
    case ftPath:
        return self.SetPath(fieldId, LuaUnixPath(LuaToText(text, length)), true);
    case ftLink: {
        // target is a C++ local, but neither Resolve nor SetLink calls Lua, so nothing can skip
        // its destructor.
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
    // The value lives in a box pushed on the stack, not in this frame, because Read reads the Lua
    // table at index 3 and may raise.
    Value* value = LuaBox::New<Value>(L);
    const bool read = Read(L, *value, 3);
    // When needRead is false, the value is stored even if Read reports failure, with whatever Read
    // left in it. Only link lists pass true and need a successful read.
    const bool stored = (read || !needRead) && (self.*Set)(fieldId, *value, true);
    // The box is at the top of the stack. Its value is destroyed first and the box popped after,
    // which leaves the stack as it was on entry.
    LuaBox::Destroy<Value>(L, -1);
    lua_pop(L, 1);
    return stored;
}

// Point and rect values are plain locals. Each other table-shaped type goes through StoreBoxed
// with its own reader and setter.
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

// luaL_where(L, 1) pushes the calling Lua code's position, and the message is concatenated after
// it. lua_error then longjmps. The message reference is copied into a Lua string before the raise.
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
    // Serves as __tostring. It returns the same "Name (table,id)" text as ObjectText, or the fixed
    // empty text.
    const std::string& text = ObjectText(*CheckSelf<TBrelloquinObject>(L));
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int IsEmpty(lua_State* L)
{
    lua_pushboolean(L, CheckSelf<TBrelloquinObject>(L)->IsEmpty());
    return 1;
}

int IsAnyObject(lua_State* L)
{
    lua_pushboolean(L, CheckSelf<TBrelloquinObject>(L)->IsAny());
    return 1;
}

int GetId(lua_State* L)
{
    // Returns a fresh table. For object 12 of table 3 it gives {tableId = 3, id = 12}.
    const TObjectId id = CheckSelf<TBrelloquinObject>(L)->GetId();
    lua_createtable(L, 0, 2);
    lua_pushinteger(L, id.fTableId);
    lua_setfield(L, -2, "tableId");
    lua_pushinteger(L, id.fObjectId);
    lua_setfield(L, -2, "id");
    return 1;
}

int GetParent(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf<TBrelloquinObject>(L);
    // The userdata is pushed before GetParent fills its handle, so Lua owns the new handle before
    // any C++ work runs.
    self->GetParent(*NewObjectUserdata(L));
    return 1;
}

int GetObject(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf<TBrelloquinObject>(L);
    size_t length = 0;
    const char* path = CheckedStringArgument(L, 2, length);
    if (!path)
        return 0;
    // The userdata is pushed first and then filled by ResolveRelative. ResolveRelative does all
    // its text work in C++ without calling Lua.
    ResolveRelative(*self, path, length, *NewObjectUserdata(L));
    return 1;
}

int GetName(lua_State* L)
{
    PushLuaText(L, CheckSelf<TBrelloquinObject>(L)->GetName());
    return 1;
}

int SetName(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf<TBrelloquinObject>(L);
    size_t length = 0;
    const char* name = CheckedStringArgument(L, 2, length);
    if (!name)
        return 0;
    SetNameFromLua(*self, name, length);
    return 0;
}

// setValue(fieldId, value). The Lua type of the value picks the store path. nil, functions,
// threads and light userdata return silently. Every other store that fails raises an error naming
// the object and its table.
int SetValue(lua_State* L)
{
    const TBrelloquinObject* self = CheckSelf<TBrelloquinObject>(L);
    if (lua_type(L, 2) != LUA_TNUMBER)
        return RaiseSetValueError(L, *self, true);
    int fieldId = -1;
    if (!LuaNumberToIntRounded(lua_tonumber(L, 2), fieldId))
        return RaiseSetValueError(L, *self, false);
    // The field type is read once and drives every branch except booleans, which always go to
    // SetBool.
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
        // These checks look at the length alone. They run before StoreText makes any C++ text, so
        // an error they raise skips no destructor. Path fields get both checks.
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
        // Only a link field takes an object userdata; for any other field stored stays false and
        // the call raises below. CheckObjectUserdata raises for userdata that is not an object,
        // and a finalised object yields null and an argument error.
        if (fieldType == ftLink) {
            const TBrelloquinObject* target = *CheckObjectUserdata(L, 3);
            if (!target)
                luaL_argerror(L, 3, kFinalisedObjectText);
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
    const TBrelloquinObject* self = CheckSelf<TBrelloquinObject>(L);
    int fieldId = -1;
    // A missing or unusable field id makes clearLink do nothing instead of raising.
    if (FieldIdArgument(L, fieldId))
        self->ClearLink(fieldId, true);
    return 0;
}

// Each getter below passes GetField a lambda that pushes one typed value. The lambda captures only
// L.
int GetInt(lua_State* L)
{
    return GetField(L, [L](const TBrelloquinObject& self, int fieldId) { lua_pushinteger(L, self.GetInt(fieldId)); });
}

int GetFloat(lua_State* L)
{
    return GetField(L, [L](const TBrelloquinObject& self, int fieldId) { lua_pushnumber(L, self.GetFloat(fieldId)); });
}

int GetBool(lua_State* L)
{
    return GetField(L, [L](const TBrelloquinObject& self, int fieldId) { lua_pushboolean(L, self.GetBool(fieldId)); });
}

int GetStr(lua_State* L)
{
    return GetField(L, [L](const TBrelloquinObject& self, int fieldId) { PushLuaText(L, self.GetString(fieldId)); });
}

int GetPath(lua_State* L)
{
    // Path fields are pushed with PushLuaPath, not PushLuaText.
    return GetField(L, [L](const TBrelloquinObject& self, int fieldId) { PushLuaPath(L, self.GetPath(fieldId)); });
}

int GetSprite(lua_State* L)
{
    return GetField(L, [L](const TBrelloquinObject& self, int fieldId) {
        TLuaHost::PushSprite(L, self.GetSprite(fieldId));
    });
}

int GetRect(lua_State* L)
{
    return GetField(L, [L](const TBrelloquinObject& self, int fieldId) {
        TLuaHost::PushRect(L, self.GetRect(fieldId));
    });
}

int GetPoint(lua_State* L)
{
    return GetField(L, [L](const TBrelloquinObject& self, int fieldId) {
        TLuaHost::PushPoint(L, self.GetPoint(fieldId));
    });
}

int GetLink(lua_State* L)
{
    return GetField(L, [L](const TBrelloquinObject& self, int fieldId) {
        // The userdata first: making it may raise, and the link's handle must not exist yet.
        TBrelloquinObject* target = NewObjectUserdata(L);
        *target = self.GetLink(fieldId);
    });
}

// Adapts GetLinks to the (self, fieldId, list) shape that GetList calls, always passing false as
// its second argument.
bool GetLinksInStoredOrder(const TBrelloquinObject& self, int fieldId, TObjectList& list)
{
    return self.GetLinks(fieldId, false, list);
}

// A list getter: the list lives in a box while its Lua array is built.
template <typename List, auto Get, void (*Push)(lua_State*, const List&)>
int GetList(lua_State* L)
{
    return GetField(L, [L](const TBrelloquinObject& self, int fieldId) {
        // The box is pushed first and Push builds the array above it, which puts the box at -2.
        // Its value is destroyed and the box removed, so only the array remains as the result.
        List* list = LuaBox::New<List>(L);
        // Link lists go through a free function and the other lists through a member pointer; the
        // call form is chosen at compile time.
        if constexpr (std::is_same_v<List, TObjectList>)
            Get(self, fieldId, *list);
        else
            (self.*Get)(fieldId, *list);
        Push(L, *list);
        LuaBox::Destroy<List>(L, -2);
        lua_remove(L, -2);
    });
}

// The registered methods. Each getter here yields nothing when its field id is not a number that
// rounds into int.
constexpr TLuaMethod kObjectMethods[] = {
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
// Keeps the table at 25 entries.
static_assert(std::size(kObjectMethods) == 25);

} // namespace

void RegisterObjectMetatable(lua_State* L)
{
    RegisterOwnedMetatable<TBrelloquinObject>(L, &ObjectToString, kObjectMethods);
}

TBrelloquinObject* NewObjectUserdata(lua_State* L)
{
    return NewOwnedUserdata<TBrelloquinObject>(L);
}

// The userdata exists before the handle is copied into it, so creating it can raise with no copy
// alive.
void PushObjectUserdata(lua_State* L, const TBrelloquinObject& handle)
{
    *NewObjectUserdata(L) = handle;
}

TBrelloquinObject** CheckObjectUserdata(lua_State* L, int index)
{
    // luaL_checkudata raises for any value whose metatable is not the registered one. The block
    // holds a pointer to the handle, which can be null.
    return static_cast<TBrelloquinObject**>(luaL_checkudata(L, index, kObjectMetatableName));
}

TBrelloquinObject* TestObjectUserdata(lua_State* L, int index)
{
    // Unlike CheckObjectUserdata this never raises. A non-userdata, a userdata without a
    // metatable, or one with another metatable gives null. lua_getmetatable pushes nothing on
    // failure, so the early return leaves the stack unchanged.
    void* block = lua_touserdata(L, index);
    if (!block || !lua_getmetatable(L, index))
        return nullptr;
    luaL_getmetatable(L, kObjectMetatableName);
    const bool same = lua_rawequal(L, -1, -2) != 0;
    // Pops both the userdata's metatable and the registered one, so the stack is as it was on
    // entry whichever way the comparison went.
    lua_pop(L, 2);
    return same ? *static_cast<TBrelloquinObject**>(block) : nullptr;
}

bool ReadObjectUserdata(lua_State* L, TBrelloquinObject& handle, int index)
{
    // Raises for a wrong type and for a finalised userdata, which is why true is the only value
    // returned.
    const TBrelloquinObject* object = *CheckObjectUserdata(L, index);
    if (!object)
        luaL_argerror(L, index, kFinalisedObjectText);
    handle = *object;
    return true;
}
