// Per-type operations on value slots, one switch per operation.
#include "data/model/FieldValue.h"

#include "data/model/TBrelloquinObject.h"
#include "data/model/TLink.h"

#include <wx/log.h>

#include <algorithm>
#include <new>

namespace {

template <typename T>
T& Inline(void* slot)
{
    return *static_cast<T*>(slot);
}

template <typename T>
T*& Pointer(void* slot)
{
    return *static_cast<T**>(slot);
}

template <typename T>
void MakePointer(void* slot)
{
    new (slot) T*(new T());
}

template <typename T>
void DestroyPointer(void* slot)
{
    delete Pointer<T>(slot);
    Pointer<T>(slot) = nullptr;
}

// The shared fallback of a type, reset each time it is handed out.
template <typename T>
T& Fallback(const char* message)
{
    static T value;
    wxLogMessage(wxString(message));
    value = T();
    return value;
}

template <typename T>
T& Access(void* slot, const char* message)
{
    return slot ? Inline<T>(slot) : Fallback<T>(message);
}

template <typename T>
T& AccessPointer(void* slot, const char* message)
{
    return slot ? *Pointer<T>(slot) : Fallback<T>(message);
}

template <typename List, typename Equal>
bool ListsEqual(const List& a, const List& b, Equal equal)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), equal);
}

int PathLength(const wxFileName& path)
{
    return static_cast<int>(path.GetFullPath().length());
}

constexpr int kPointerSize = static_cast<int>(sizeof(void*));

} // namespace

int GetFieldValueSize(int type)
{
    switch (type) {
    case ftBool:
        return 1;
    case ftInt:
    case ftFloat:
        return 4;
    case ftPoint:
        return 8;
    case ftRect:
        return 16;
    case ftString:
    case ftPath:
    case ftRectList:
    case ftSpriteList:
    case ftPointList:
    case ftStringList:
    case ftIntList:
    case ftPathList:
    case ftFloatList:
    case ftSprite:
    case ftLink:
    case ftLinkList:
        return kPointerSize;
    default:
        return 0;
    }
}

int GetFieldValueAlignment(int type)
{
    switch (type) {
    case ftBool:
        return 1;
    case ftInt:
    case ftFloat:
    case ftPoint:
    case ftRect:
        return 4;
    default:
        return GetFieldValueSize(type) > 0 ? kPointerSize : 1;
    }
}

const void* GetFieldValueAddress(int type, const void* slot)
{
    switch (type) {
    case ftBool:
    case ftInt:
    case ftFloat:
    case ftPoint:
    case ftRect: return slot;
    default: return GetFieldValueSize(type) > 0 ? *static_cast<void* const*>(slot) : nullptr;
    }
}

void MakeFieldValue(int type, void* slot)
{
    switch (type) {
    case ftBool: new (slot) bool(false); break;
    case ftInt: new (slot) int(-1); break;
    case ftFloat: new (slot) float(-1.0f); break;
    case ftPoint: new (slot) wxPoint(0, 0); break;
    case ftRect: new (slot) wxRect(0, 0, 0, 0); break;
    case ftString: MakePointer<wxString>(slot); break;
    case ftPath: MakePointer<wxFileName>(slot); break;
    case ftRectList: MakePointer<TRectList>(slot); break;
    case ftSpriteList: MakePointer<TSpriteList>(slot); break;
    case ftPointList: MakePointer<TPointList>(slot); break;
    case ftStringList: MakePointer<TStringList>(slot); break;
    case ftIntList: MakePointer<TIntList>(slot); break;
    case ftPathList: MakePointer<TPathList>(slot); break;
    case ftFloatList: MakePointer<TFloatList>(slot); break;
    case ftSprite: MakePointer<TSprite>(slot); break;
    case ftLink: MakePointer<TLink>(slot); break;
    case ftLinkList: MakePointer<TLinkList>(slot); break;
    default: break;
    }
}

void ClearFieldValue(int type, void* slot)
{
    switch (type) {
    case ftBool: AsBool(slot) = false; break;
    case ftInt: AsInt(slot) = -1; break;
    case ftFloat: AsFloat(slot) = -1.0f; break;
    case ftPoint: AsPoint(slot) = wxPoint(-1, -1); break;
    case ftRect: AsRect(slot) = wxRect(-1, -1, -1, -1); break;
    case ftString: AsString(slot).clear(); break;
    case ftPath: AsPath(slot).Clear(); break;
    case ftRectList: AsRectList(slot).clear(); break;
    case ftSpriteList: AsSpriteList(slot).clear(); break;
    case ftPointList: AsPointList(slot).clear(); break;
    case ftStringList: AsStringList(slot).clear(); break;
    case ftIntList: AsIntList(slot).clear(); break;
    case ftPathList: AsPathList(slot).clear(); break;
    case ftFloatList: AsFloatList(slot).clear(); break;
    case ftSprite: AsSprite(slot).Reset(); break;
    case ftLink: AsLink(slot).Clear(); break;
    case ftLinkList: AsLinkList(slot).clear(); break;
    default: break;
    }
}

void DestroyFieldValue(int type, void* slot)
{
    ClearFieldValue(type, slot);
    switch (type) {
    case ftString: DestroyPointer<wxString>(slot); break;
    case ftPath: DestroyPointer<wxFileName>(slot); break;
    case ftRectList: DestroyPointer<TRectList>(slot); break;
    case ftSpriteList: DestroyPointer<TSpriteList>(slot); break;
    case ftPointList: DestroyPointer<TPointList>(slot); break;
    case ftStringList: DestroyPointer<TStringList>(slot); break;
    case ftIntList: DestroyPointer<TIntList>(slot); break;
    case ftPathList: DestroyPointer<TPathList>(slot); break;
    case ftFloatList: DestroyPointer<TFloatList>(slot); break;
    case ftSprite: DestroyPointer<TSprite>(slot); break;
    case ftLink: DestroyPointer<TLink>(slot); break;
    case ftLinkList: DestroyPointer<TLinkList>(slot); break;
    default: break;
    }
}

int CompareFieldValues(int type, void* slot, const void* value)
{
    bool equal = false;
    switch (type) {
    case ftBool: equal = AsBool(slot) == *static_cast<const bool*>(value); break;
    case ftInt: equal = AsInt(slot) == *static_cast<const int*>(value); break;
    case ftFloat: equal = AsFloat(slot) == *static_cast<const float*>(value); break;
    case ftString: equal = AsString(slot).Cmp(*static_cast<const wxString*>(value)) == 0; break;
    case ftPath: equal = AsPath(slot).SameAs(*static_cast<const wxFileName*>(value), wxPATH_NATIVE); break;
    case ftPoint: equal = AsPoint(slot) == *static_cast<const wxPoint*>(value); break;
    case ftRect: equal = AsRect(slot) == *static_cast<const wxRect*>(value); break;
    case ftSprite: equal = AsSprite(slot) == *static_cast<const TSprite*>(value); break;
    case ftLink: equal = AsLink(slot).GetObject() == static_cast<const TLink*>(value)->GetObject(); break;
    default: break; // lists never compare equal: storing one always counts as a change
    }
    return equal ? 0 : -1;
}

void AssignFieldValue(int type, void* slot, const void* value)
{
    switch (type) {
    case ftBool: AsBool(slot) = *static_cast<const bool*>(value); break;
    case ftInt: AsInt(slot) = *static_cast<const int*>(value); break;
    case ftFloat: AsFloat(slot) = *static_cast<const float*>(value); break;
    case ftString: AsString(slot) = *static_cast<const wxString*>(value); break;
    case ftPath: AsPath(slot) = *static_cast<const wxFileName*>(value); break;
    case ftPoint: AsPoint(slot) = *static_cast<const wxPoint*>(value); break;
    case ftRect: AsRect(slot) = *static_cast<const wxRect*>(value); break;
    case ftSprite: AsSprite(slot) = *static_cast<const TSprite*>(value); break;
    case ftRectList: AsRectList(slot) = *static_cast<const TRectList*>(value); break;
    case ftSpriteList: AsSpriteList(slot) = *static_cast<const TSpriteList*>(value); break;
    case ftPointList: AsPointList(slot) = *static_cast<const TPointList*>(value); break;
    case ftStringList: AsStringList(slot) = *static_cast<const TStringList*>(value); break;
    case ftIntList: AsIntList(slot) = *static_cast<const TIntList*>(value); break;
    case ftPathList: AsPathList(slot) = *static_cast<const TPathList*>(value); break;
    case ftFloatList: AsFloatList(slot) = *static_cast<const TFloatList*>(value); break;
    default: break;
    }
}

int EstimateFieldValueSize(int type, void* slot, bool shallow)
{
    switch (type) {
    case ftBool: return 11;
    case ftInt:
    case ftFloat: return 14;
    case ftString: return static_cast<int>(AsString(slot).length()) + 10;
    case ftPath: return PathLength(AsPath(slot)) + 16;
    case ftRectList: return 26 * static_cast<int>(AsRectList(slot).size());
    case ftSpriteList: {
        int size = 0;
        for (const TSprite& sprite : AsSpriteList(slot))
            size += PathLength(sprite.GetPath()) + 156;
        return size;
    }
    case ftPointList: return 8 * static_cast<int>(AsPointList(slot).size());
    case ftStringList: {
        int size = 0;
        for (const wxString& text : AsStringList(slot))
            size += static_cast<int>(text.length());
        return size;
    }
    case ftIntList: return 14 * static_cast<int>(AsIntList(slot).size());
    case ftFloatList: return 14 * static_cast<int>(AsFloatList(slot).size());
    case ftPathList: {
        int size = 0;
        for (const wxFileName& path : AsPathList(slot))
            size += PathLength(path) + 6;
        return size;
    }
    case ftPoint: return 18;
    case ftRect: return 26;
    case ftSprite: return PathLength(AsSprite(slot).GetPath()) + 166;
    case ftLink: {
        const TLink& link = AsLink(slot);
        if (!link.IsParentLink())
            return 0;
        if (shallow)
            return 30;
        return link.GetObject().IsEmpty() ? 0 : 30 + link.GetObject().EstimateSize(false);
    }
    case ftLinkList: {
        if (shallow)
            return 0;
        int size = 0;
        for (const TLink& link : AsLinkList(slot))
            if (link.IsParentLink())
                size += link.GetObject().EstimateSize(false);
        return size;
    }
    default: return 0;
    }
}

bool IsListFieldType(int type)
{
    return (type >= ftRectList && type <= ftFloatList) || type == ftLinkList;
}

int GetFieldListLength(int type, void* slot)
{
    switch (type) {
    case ftRectList: return static_cast<int>(AsRectList(slot).size());
    case ftSpriteList: return static_cast<int>(AsSpriteList(slot).size());
    case ftPointList: return static_cast<int>(AsPointList(slot).size());
    case ftStringList: return static_cast<int>(AsStringList(slot).size());
    case ftIntList: return static_cast<int>(AsIntList(slot).size());
    case ftPathList: return static_cast<int>(AsPathList(slot).size());
    case ftFloatList: return static_cast<int>(AsFloatList(slot).size());
    case ftLinkList: return static_cast<int>(AsLinkList(slot).size());
    default: return 0;
    }
}

bool& AsBool(void* slot) { return Access<bool>(slot, "value for bool is NULL"); }
int& AsInt(void* slot) { return Access<int>(slot, "value for int is NULL"); }
float& AsFloat(void* slot) { return Access<float>(slot, "value for float is NULL"); }
wxRect& AsRect(void* slot) { return Access<wxRect>(slot, "value for rect is NULL"); }
wxPoint& AsPoint(void* slot) { return Access<wxPoint>(slot, "value for point is NULL"); }
wxString& AsString(void* slot) { return AccessPointer<wxString>(slot, "value for string is NULL"); }
wxFileName& AsPath(void* slot) { return AccessPointer<wxFileName>(slot, "value for path is NULL"); }
TSprite& AsSprite(void* slot) { return AccessPointer<TSprite>(slot, "value for sprite is NULL"); }
TLink& AsLink(void* slot) { return AccessPointer<TLink>(slot, "value for TLink is NULL"); }
TLinkList& AsLinkList(void* slot) { return AccessPointer<TLinkList>(slot, "value for list is NULL"); }
TRectList& AsRectList(void* slot) { return AccessPointer<TRectList>(slot, "value for list is NULL"); }
TPointList& AsPointList(void* slot) { return AccessPointer<TPointList>(slot, "value for list is NULL"); }
TPathList& AsPathList(void* slot) { return AccessPointer<TPathList>(slot, "value for list is NULL"); }
TIntList& AsIntList(void* slot) { return AccessPointer<TIntList>(slot, "value for list is NULL"); }
TFloatList& AsFloatList(void* slot) { return AccessPointer<TFloatList>(slot, "value for list is NULL"); }
TStringList& AsStringList(void* slot) { return AccessPointer<TStringList>(slot, "value for list is NULL"); }
TSpriteList& AsSpriteList(void* slot) { return AccessPointer<TSpriteList>(slot, "value for list is NULL"); }

bool RectListsEqual(const TRectList& a, const TRectList& b)
{
    return ListsEqual(a, b, [](const wxRect& x, const wxRect& y) { return x == y; });
}

bool SpriteListsEqual(const TSpriteList& a, const TSpriteList& b)
{
    return ListsEqual(a, b, [](const TSprite& x, const TSprite& y) { return x == y; });
}

bool PointListsEqual(const TPointList& a, const TPointList& b)
{
    return ListsEqual(a, b, [](const wxPoint& x, const wxPoint& y) { return x == y; });
}

bool StringListsEqual(const TStringList& a, const TStringList& b)
{
    return ListsEqual(a, b, [](const wxString& x, const wxString& y) { return x.Cmp(y) == 0; });
}

bool IntListsEqual(const TIntList& a, const TIntList& b)
{
    return a == b;
}

bool PathListsEqual(const TPathList& a, const TPathList& b)
{
    return ListsEqual(a, b, [](const wxFileName& x, const wxFileName& y) { return x.SameAs(y); });
}

bool FloatListsEqual(const TFloatList& a, const TFloatList& b)
{
    return a == b;
}
