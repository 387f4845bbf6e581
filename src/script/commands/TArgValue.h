// TArgValue: the tagged value of the script commands: one argument, flag or result of any
// TArgKind, owning what it holds. The process-wide command return value is one of these.
#pragma once

#include "data/files/ValueLists.h"
#include "data/model/TBrelloquinObject.h"
#include "data/model/TObjectList.h"

#include <lua.hpp>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <variant>

enum TArgKind
{
    eArgNone,
    eArgBool,
    eArgInt,
    eArgFloat,
    eArgPoint,
    eArgRect,
    eArgString,
    eArgSprite,
    eArgObject,
    eArgIntList,
    eArgFloatList,
    eArgPointList,
    eArgRectList,
    eArgStringList,
    eArgSpriteList,
    eArgObjectList,
    eArgVariant,
};

inline constexpr int kArgKindCount = eArgVariant + 1;

// "none", "bool", "int" ... "variant": parser messages and the console's syntax dump; "" above 16.
const char* ArgKindName(int kind);
// The kind's notation in the written syntax documentation; "" above 16.
const char* ArgKindLuaType(int kind);

class TArgValue
{
public:
    TArgValue() = default;
    TArgValue(const TArgValue& other) = default;
    TArgValue& operator=(const TArgValue& other) = default;

    // Never variant: a value read as a variant takes the kind of what was read.
    TArgKind GetKind() const { return static_cast<TArgKind>(fPayload.index()); }
    bool IsNone() const { return GetKind() == eArgNone; }
    void Clear() { fPayload.emplace<std::monostate>(); }

    void SetBool(bool value) { fPayload.emplace<bool>(value); }
    void SetInt(int value) { fPayload.emplace<int>(value); }
    void SetFloat(double value) { fPayload.emplace<double>(value); }
    void SetPoint(const wxPoint& value) { fPayload.emplace<wxPoint>(value); }
    void SetRect(const wxRect& value) { fPayload.emplace<wxRect>(value); }
    void SetString(const wxString& value) { fPayload.emplace<wxString>(value); }
    void SetSprite(const TSprite& value) { fPayload.emplace<TSprite>(value); }
    void SetObject(const TBrelloquinObject& value) { fPayload.emplace<TBrelloquinObject>(value); }

    // A value of the list's kind is assigned in place; any other becomes that list.
    void SetIntList(const TIntList& list) { List<TIntList>() = list; }
    void SetFloatList(const TFloatList& list) { List<TFloatList>() = list; }
    void SetPointList(const TPointList& list) { List<TPointList>() = list; }
    void SetRectList(const TRectList& list) { List<TRectList>() = list; }
    void SetStringList(const TStringList& list) { List<TStringList>() = list; }
    void SetSpriteList(const TSpriteList& list) { List<TSpriteList>() = list; }
    void SetObjectList(const TObjectList& list) { List<TObjectList>() = list; }

    // A value of another kind first becomes an empty list of the element's kind.
    void AppendInt(int value) { List<TIntList>().push_back(value); }
    void AppendFloat(float value) { List<TFloatList>().push_back(value); }
    void AppendPoint(const wxPoint& value) { List<TPointList>().push_back(value); }
    void AppendRect(const wxRect& value) { List<TRectList>().push_back(value); }
    void AppendString(const wxString& value) { List<TStringList>().push_back(value); }
    void AppendSprite(const TSprite& value) { List<TSpriteList>().push_back(value); }
    void AppendObject(const TBrelloquinObject& value) { List<TObjectList>().PushBack(value); }

    // The datum, or the kind's default when the value holds another kind: false, 0, 0.0, (-1,-1),
    // (0,0,0,0), "", a default sprite, an empty handle, an empty list.
    bool GetBool() const;
    int GetInt() const;
    double GetFloat() const;
    wxPoint GetPoint() const;
    wxRect GetRect() const;
    const wxString& GetString() const;
    const TSprite& GetSprite() const;
    const TBrelloquinObject& GetObject() const;
    const TIntList& GetIntList() const;
    const TFloatList& GetFloatList() const;
    const TPointList& GetPointList() const;
    const TRectList& GetRectList() const;
    const TStringList& GetStringList() const;
    const TSpriteList& GetSpriteList() const;
    const TObjectList& GetObjectList() const;

    // A deep copy of the other value.
    void Assign(const TArgValue& other) { fPayload = other.fPayload; }

    // Pushes the value onto L: one Lua value, nothing for none. Call from a Lua frame: no memory
    // left raises Lua's memory error.
    void PushToLua(lua_State* L) const;

    // Conversions of values read as variants; false leaves the value as it was.
    // A float truncated toward zero.
    bool ConvertToInt();
    // A float list truncated element by element; none becomes an empty list.
    bool ConvertToIntList();
    // A tuple or path text resolved to an object ("(-2,-2)": the any-object marker); none becomes
    // the empty object.
    bool ConvertToObject();
    // Every text of a string list resolved; the first that does not resolve refuses.
    bool ConvertToObjectList();

private:
    template <typename TList>
    TList& List()
    {
        if (!std::holds_alternative<TList>(fPayload))
            fPayload.template emplace<TList>();
        return std::get<TList>(fPayload);
    }

    // In the order of TArgKind.
    std::variant<std::monostate, bool, int, double, wxPoint, wxRect, wxString, TSprite, TBrelloquinObject, TIntList,
                 TFloatList, TPointList, TRectList, TStringList, TSpriteList, TObjectList>
        fPayload;
};

// The value of the command that runs; it decides whether its Lua call returns a value.
TArgValue& GetCommandReturnValue();
void ResetCommandReturnValue();
