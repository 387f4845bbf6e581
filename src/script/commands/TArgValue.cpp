// TArgValue: kind names, getters with their defaults, pushing to Lua and the variant conversions.
#include "script/commands/TArgValue.h"

#include "script/lua/LuaNumbers.h"
#include "script/lua/LuaObjectBinding.h"
#include "script/lua/LuaText.h"
#include "script/lua/TLuaHost.h"
#include "script/lua/TObjectPath.h"

namespace {

struct TKindText
{
    const char* name;
    const char* luaType;
};

// Indexed by TArgKind, so the rows must follow the enum's order, and each new kind needs its row
// here.
constexpr TKindText kKindTexts[kArgKindCount] = {
    {"none", "NONE"},
    {"bool", "true|false"},
    {"int", "int"},
    {"float", "float"},
    {"point", "{x=int,y=int}"},
    {"rect", "{x=int,y=int,width=int,height=int}"},
    {"string", "\"string\""},
    {"sprite", "{x=int,y=int,path=\"string\",cutting={x=int,y=int,width=int,height=int},transparent={x=int,y=int}}"},
    {"brqobject", "\"object path\"|\"object id\"|object"},
    {"intlist", "{int,...}"},
    {"floatlist", "{float,...}"},
    {"pointlist", "{{x=int,y=int},...}"},
    {"rectlist", "{{x=int,y=int,width=int,height=int},...}"},
    {"stringlist", "{\"string1\",\"string2\",...}"},
    {"spritelist", "{{x=xval1,y=yval1,path=\"string\",cutting={x=int,y=int,width=int,height=int},"
                   "transparent={x=int,y=int}},...}"},
    {"brqobjectlist", "{\"object path1\"|\"object id1\"|object1,...}"},
    {"variant", "VARIANT"},
};

// Defaults of the owning kinds, made on first use and kept for the process.
template <typename T>
const T& DefaultOf()
{
    // A function-local static is built once, on the first call, and lives until the process ends,
    // so the getters can hand out a reference to it.
    static const T value{};
    return value;
}

template <typename T, typename TPayload>
const T* Held(const TPayload& payload)
{
    // Null when the payload holds any other alternative. The getters then fall back to defaults
    // without converting, so an int read as a float gives 0.0.
    return std::get_if<T>(&payload);
}

// "(%d,%d)" and nothing after the closing parenthesis.
bool ReadWholeTuple(const wxString& text, int& tableId, int& objectId)
{
    // The tuple must hold two numbers and its closing parenthesis must be the last character:
    // "(3,4)" passes, "(3,4)x" does not.
    size_t end = 0;
    return TObjectPath::ReadTuple(text, tableId, objectId, end) == 2 && end + 1 == text.length() && text[end] == ')';
}

} // namespace

const char* ArgKindName(int kind)
{
    // Negative and too-large values both give "" rather than reading outside the table.
    return kind >= 0 && kind < kArgKindCount ? kKindTexts[kind].name : "";
}

const char* ArgKindLuaType(int kind)
{
    return kind >= 0 && kind < kArgKindCount ? kKindTexts[kind].luaType : "";
}

bool TArgValue::GetBool() const
{
    const bool* value = Held<bool>(fPayload);
    return value ? *value : false;
}

int TArgValue::GetInt() const
{
    const int* value = Held<int>(fPayload);
    return value ? *value : 0;
}

double TArgValue::GetFloat() const
{
    const double* value = Held<double>(fPayload);
    return value ? *value : 0.0;
}

wxPoint TArgValue::GetPoint() const
{
    const wxPoint* value = Held<wxPoint>(fPayload);
    return value ? *value : wxPoint(-1, -1);
}

wxRect TArgValue::GetRect() const
{
    const wxRect* value = Held<wxRect>(fPayload);
    return value ? *value : wxRect(0, 0, 0, 0);
}

// Each getter returns a reference either into the payload or to the shared default. A reference
// into the payload becomes invalid once a setter replaces the held alternative.
#define BRQ_OWNED_GETTER(Getter, Type)                                                                                  \
    const Type& TArgValue::Getter() const                                                                              \
    {                                                                                                                  \
        const Type* value = Held<Type>(fPayload);                                                                      \
        return value ? *value : DefaultOf<Type>();                                                                     \
    }
BRQ_OWNED_GETTER(GetString, wxString)
BRQ_OWNED_GETTER(GetSprite, TSprite)
BRQ_OWNED_GETTER(GetObject, TBrelloquinObject)
BRQ_OWNED_GETTER(GetIntList, TIntList)
BRQ_OWNED_GETTER(GetFloatList, TFloatList)
BRQ_OWNED_GETTER(GetPointList, TPointList)
BRQ_OWNED_GETTER(GetRectList, TRectList)
BRQ_OWNED_GETTER(GetStringList, TStringList)
BRQ_OWNED_GETTER(GetSpriteList, TSpriteList)
BRQ_OWNED_GETTER(GetObjectList, TObjectList)
#undef BRQ_OWNED_GETTER

void TArgValue::PushToLua(lua_State* L) const
{
    // None pushes nothing, so a caller that counts results must allow for zero values.
    switch (GetKind()) {
    case eArgNone:
    case eArgVariant: return;
    case eArgBool: lua_pushboolean(L, GetBool()); return;
    case eArgInt: lua_pushinteger(L, GetInt()); return;
    case eArgFloat: lua_pushnumber(L, GetFloat()); return;
    case eArgPoint: TLuaHost::PushPoint(L, GetPoint()); return;
    case eArgRect: TLuaHost::PushRect(L, GetRect()); return;
    case eArgString: PushLuaText(L, GetString()); return;
    case eArgSprite: TLuaHost::PushSprite(L, GetSprite()); return;
    case eArgObject: PushObjectUserdata(L, GetObject()); return;
    case eArgIntList: TLuaHost::PushIntList(L, GetIntList()); return;
    case eArgFloatList: TLuaHost::PushFloatList(L, GetFloatList()); return;
    case eArgPointList: TLuaHost::PushPointList(L, GetPointList()); return;
    case eArgRectList: TLuaHost::PushRectList(L, GetRectList()); return;
    case eArgStringList: TLuaHost::PushStringList(L, GetStringList()); return;
    case eArgSpriteList: TLuaHost::PushSpriteList(L, GetSpriteList()); return;
    case eArgObjectList: TLuaHost::PushObjectList(L, GetObjectList()); return;
    }
}

bool TArgValue::ConvertToInt()
{
    // Only a held float converts, and the value is truncated: 2.7 becomes 2 and -2.7 becomes -2.
    // When LuaNumberToIntTruncated refuses the number, the value stays the float.
    const double* value = Held<double>(fPayload);
    int whole = 0;
    if (!value || !LuaNumberToIntTruncated(*value, whole))
        return false;
    SetInt(whole);
    return true;
}

bool TArgValue::ConvertToIntList()
{
    if (IsNone()) {
        SetIntList({});
        return true;
    }
    const TFloatList* floats = Held<TFloatList>(fPayload);
    if (!floats)
        return false;
    // The ints are built aside and assigned only after every element converts, so one refused
    // element leaves the float list as it was.
    TIntList ints;
    ints.reserve(floats->size());
    for (float element : *floats) {
        int whole = 0;
        if (!LuaNumberToIntTruncated(element, whole))
            return false;
        ints.push_back(whole);
    }
    SetIntList(ints);
    return true;
}

bool TArgValue::ConvertToObject()
{
    if (IsNone()) {
        // The empty object is the default-constructed one, the same object GetObject returns for a
        // value of another kind.
        SetObject(TBrelloquinObject());
        return true;
    }
    const wxString* text = Held<wxString>(fPayload);
    if (!text)
        return false;
    int tableId = 0;
    int objectId = 0;
    // Only the exact text "(-2,-2)" becomes the marker object built with 1. Any other tuple, such
    // as "(3,4)", goes to TObjectPath::Resolve like a path.
    if (ReadWholeTuple(*text, tableId, objectId) && tableId == -2 && objectId == -2) {
        SetObject(TBrelloquinObject(1));
        return true;
    }
    // The object is resolved into a local, so a failed lookup leaves the text in place.
    TBrelloquinObject object;
    if (!TObjectPath::Resolve(*text, object))
        return false;
    SetObject(object);
    return true;
}

bool TArgValue::ConvertToObjectList()
{
    if (IsNone()) {
        SetObjectList(TObjectList());
        return true;
    }
    const TStringList* texts = Held<TStringList>(fPayload);
    if (!texts)
        return false;
    TObjectList objects;
    // Texts are resolved in list order into a local list, and the payload is replaced only when
    // all of them resolve.
    for (const wxString& text : *texts) {
        TBrelloquinObject object;
        if (!TObjectPath::Resolve(text, object))
            return false;
        objects.PushBack(object);
    }
    SetObjectList(objects);
    return true;
}

TArgValue& GetCommandReturnValue()
{
    // One value for the whole process, made on the first call and shared by every command.
    // ResetCommandReturnValue sets it back to none, which then pushes no Lua value.
    static TArgValue value;
    return value;
}

void ResetCommandReturnValue()
{
    GetCommandReturnValue().Clear();
}
