// Per-type operations on value slots, one switch per operation.
#include "data/model/FieldValue.h"

#include "data/model/TBrelloquinObject.h"
#include "data/model/TLink.h"

#include <wx/log.h>

#include <algorithm>
#include <new>
#include <type_traits>

namespace {

// Reinterprets the slot as a T without any check. The caller must already have constructed a T
// there, with MakeFieldValue.
template <typename T>
T& Inline(void* slot)
{
    return *static_cast<T*>(slot);
}

// Calls visit with a null pointer of the C++ type that holds a value of the field type, and
// answers false for a type without values. Every value lives in its slot of the value block.
template <typename TVisit>
bool VisitValueType(int type, TVisit visit)
{
    switch (type) {
    case ftBool: visit(static_cast<bool*>(nullptr)); return true;
    case ftInt: visit(static_cast<int*>(nullptr)); return true;
    case ftFloat: visit(static_cast<float*>(nullptr)); return true;
    case ftPoint: visit(static_cast<wxPoint*>(nullptr)); return true;
    case ftRect: visit(static_cast<wxRect*>(nullptr)); return true;
    case ftString: visit(static_cast<wxString*>(nullptr)); return true;
    case ftPath: visit(static_cast<wxFileName*>(nullptr)); return true;
    case ftRectList: visit(static_cast<TRectList*>(nullptr)); return true;
    case ftSpriteList: visit(static_cast<TSpriteList*>(nullptr)); return true;
    case ftPointList: visit(static_cast<TPointList*>(nullptr)); return true;
    case ftStringList: visit(static_cast<TStringList*>(nullptr)); return true;
    case ftIntList: visit(static_cast<TIntList*>(nullptr)); return true;
    case ftPathList: visit(static_cast<TPathList*>(nullptr)); return true;
    case ftFloatList: visit(static_cast<TFloatList*>(nullptr)); return true;
    case ftSprite: visit(static_cast<TSprite*>(nullptr)); return true;
    case ftLink: visit(static_cast<TLink*>(nullptr)); return true;
    case ftLinkList: visit(static_cast<TLinkList*>(nullptr)); return true;
    // ftNoType and any unknown number land here. That type gets size 0 and alignment 1, and make
    // and destroy leave its slot untouched.
    default: return false;
    }
}

// The shared fallback of a type, reset each time it is handed out.
template <typename T>
T& Fallback(const char* message)
{
    // One static per T, shared by every null access of that type. Each access resets it, so a
    // value written through an earlier fallback reference is gone at the next null access.
    static T value;
    wxLogMessage(wxString(message));
    value = T();
    return value;
}

template <typename T>
T& Access(void* slot, const char* message)
{
    // A null slot never crashes here. It logs the message and yields the fallback, so writes to a
    // missing slot are silently lost.
    return slot ? Inline<T>(slot) : Fallback<T>(message);
}

template <typename List, typename Equal>
bool ListsEqual(const List& a, const List& b, Equal equal)
{
    // The size test comes first. The three-iterator std::equal assumes b is at least as long as a.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), equal);
}

int PathLength(const wxFileName& path)
{
    // Counts the characters of the full path string. GetFullPath builds that string anew on each
    // call.
    return static_cast<int>(path.GetFullPath().length());
}

} // namespace

int GetFieldValueSize(int type)
{
    // Stays 0 when VisitValueType has no C++ type for the field type. For example, ftNoType gives
    // 0 and ftInt gives sizeof(int).
    int size = 0;
    VisitValueType(type, [&size](auto* value) { size = static_cast<int>(sizeof(*value)); });
    return size;
}

int GetFieldValueAlignment(int type)
{
    int alignment = 1;
    // decltype(*value) is T&, and alignof of a reference type yields the alignment of T itself.
    VisitValueType(type, [&alignment](auto* value) { alignment = static_cast<int>(alignof(decltype(*value))); });
    return alignment;
}

const void* GetFieldValueAddress(int type, const void* slot)
{
    // Values live directly in their slot, so the address is the slot. Types that take no bytes
    // answer null instead.
    return GetFieldValueSize(type) > 0 ? slot : nullptr;
}

void MakeFieldValue(int type, void* slot)
{
    switch (type) {
    // Fresh ints and floats start at -1, while points and rects start at zeros. ClearFieldValue
    // resets points and rects to -1s instead, so a cleared value does not compare equal to a new
    // one.
    case ftInt: new (slot) int(-1); break;
    case ftFloat: new (slot) float(-1.0f); break;
    case ftPoint: new (slot) wxPoint(0, 0); break;
    case ftRect: new (slot) wxRect(0, 0, 0, 0); break;
    default:
        // Value-initialization with (), so a fresh bool is false and the lists and strings start
        // empty.
        VisitValueType(type, [slot](auto* value) { new (slot) std::remove_pointer_t<decltype(value)>(); });
        break;
    }
}

void ClearFieldValue(int type, void* slot)
{
    // Needs a value that MakeFieldValue has constructed. It resets that value in place rather than
    // destroying it, and unknown types are left alone.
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
    // Runs the destructor explicitly and leaves the memory in place. Only MakeFieldValue may use
    // the slot again.
    VisitValueType(type, [slot](auto* value) {
        using T = std::remove_pointer_t<decltype(value)>;
        static_cast<T*>(slot)->~T();
    });
}

int CompareFieldValues(int type, void* slot, const void* value)
{
    // value must point to a T of the same type, as GetFieldValueAddress yields. Floats compare
    // exactly, and links compare only their target objects, not their owning flag.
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
    // -1 means only "different", never an order. Callers must test for 0 and nothing else.
    return equal ? 0 : -1;
}

void AssignFieldValue(int type, void* slot, const void* value)
{
    // value must point to a T of the slot's type. For ftLink, ftLinkList and ftNoType nothing is
    // copied and the slot keeps its old value.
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
    // Fixed per-type amounts plus length-based terms. For example, a string "Hello" gives 5 + 10 =
    // 15, and two sprites whose paths are 10 characters long give 2 × (10 + 156) = 332.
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
        // Only owning links add to the size. A plain reference costs 0, since its object is
        // counted where it is owned.
        if (!link.IsParentLink())
            return 0;
        // A shallow estimate counts 30 for an owning link without descending into the owned
        // object.
        if (shallow)
            return 30;
        // A deep estimate recurses into the owned object, always deep again. An owning link whose
        // handle is empty costs 0.
        return link.GetObject().IsEmpty() ? 0 : 30 + link.GetObject().EstimateSize(false);
    }
    case ftLinkList: {
        // Unlike a single link, a shallow link list costs 0. A deep one sums the owned objects'
        // estimates without the 30 per link.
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
    // Relies on the enum numbering, where ftRectList to ftFloatList are the contiguous values 6 to
    // 12.
    return (type >= ftRectList && type <= ftFloatList) || type == ftLinkList;
}

int GetFieldListLength(int type, void* slot)
{
    // Non-list types answer 0. A null slot logs through the accessor and measures the empty
    // fallback, so it also gives 0.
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

// Every accessor below takes its null-slot behaviour from Access, each with its own log text.
bool& AsBool(void* slot) { return Access<bool>(slot, "value for bool is NULL"); }
int& AsInt(void* slot) { return Access<int>(slot, "value for int is NULL"); }
float& AsFloat(void* slot) { return Access<float>(slot, "value for float is NULL"); }
wxRect& AsRect(void* slot) { return Access<wxRect>(slot, "value for rect is NULL"); }
wxPoint& AsPoint(void* slot) { return Access<wxPoint>(slot, "value for point is NULL"); }
wxString& AsString(void* slot) { return Access<wxString>(slot, "value for string is NULL"); }
wxFileName& AsPath(void* slot) { return Access<wxFileName>(slot, "value for path is NULL"); }
TSprite& AsSprite(void* slot) { return Access<TSprite>(slot, "value for sprite is NULL"); }
TLink& AsLink(void* slot) { return Access<TLink>(slot, "value for TLink is NULL"); }
TLinkList& AsLinkList(void* slot) { return Access<TLinkList>(slot, "value for list is NULL"); }
TRectList& AsRectList(void* slot) { return Access<TRectList>(slot, "value for list is NULL"); }
TPointList& AsPointList(void* slot) { return Access<TPointList>(slot, "value for list is NULL"); }
TPathList& AsPathList(void* slot) { return Access<TPathList>(slot, "value for list is NULL"); }
TIntList& AsIntList(void* slot) { return Access<TIntList>(slot, "value for list is NULL"); }
TFloatList& AsFloatList(void* slot) { return Access<TFloatList>(slot, "value for list is NULL"); }
TStringList& AsStringList(void* slot) { return Access<TStringList>(slot, "value for list is NULL"); }
TSpriteList& AsSpriteList(void* slot) { return Access<TSpriteList>(slot, "value for list is NULL"); }

// These list equalities compare element by element in order. Two lists with the same elements in a
// different order are unequal.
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
    // Cmp is an exact, case-sensitive comparison, the same one CompareFieldValues uses for single
    // strings.
    return ListsEqual(a, b, [](const wxString& x, const wxString& y) { return x.Cmp(y) == 0; });
}

bool IntListsEqual(const TIntList& a, const TIntList& b)
{
    // Uses the list type's own operator==. For float lists below, that means exact float
    // comparison.
    return a == b;
}

bool PathListsEqual(const TPathList& a, const TPathList& b)
{
    // SameAs with its default native format, matching how CompareFieldValues compares single
    // paths.
    return ListsEqual(a, b, [](const wxFileName& x, const wxFileName& y) { return x.SameAs(y); });
}

bool FloatListsEqual(const TFloatList& a, const TFloatList& b)
{
    return a == b;
}
