// The eighteen field types and the per-type operations on value slots: size, make, clear,
// destroy, compare, assign, XML dispatch and size estimate, plus the typed accessors that turn a
// missing slot into a logged message and a shared fallback value, and the list equalities.
#pragma once

#include "data/files/TSprite.h"
#include "data/files/ValueLists.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <unordered_set>

class TBrelloquinObject;
class TDataGroup;
class TLink;
class TLinkList;
class TXMLReader;
class TXMLWriter;

// The objects a document being written holds, where it leaves some of the database's objects out
// (a game document): a link to any other object is written as no link.
using TWrittenObjects = std::unordered_set<const TBrelloquinObject*>;

enum TFieldType : int
{
    ftBool = 0,
    ftInt = 1,
    ftString = 2,
    ftPath = 3,
    ftFloat = 4,
    ftNoType = 5,
    ftRectList = 6,
    ftSpriteList = 7,
    ftPointList = 8,
    ftStringList = 9,
    ftIntList = 10,
    ftPathList = 11,
    ftFloatList = 12,
    ftPoint = 13,
    ftRect = 14,
    ftSprite = 15,
    ftLink = 16,
    ftLinkList = 17,
};

// Bytes a value of the type takes in a value block: every value lives in its slot.
int GetFieldValueSize(int type);
// Alignment of a slot of the type inside a block.
int GetFieldValueAlignment(int type);

void MakeFieldValue(int type, void* slot);
void ClearFieldValue(int type, void* slot);
void DestroyFieldValue(int type, void* slot);
// 0 when equal; lists (and links lists) always differ.
int CompareFieldValues(int type, void* slot, const void* value);
// The address of the value held in a slot (the form CompareFieldValues and AssignFieldValue
// take): the slot itself; null for a type without values.
const void* GetFieldValueAddress(int type, const void* slot);
// Copies types 0..15; link values change only through the link operations.
void AssignFieldValue(int type, void* slot, const void* value);

void WriteFieldAttribute(TXMLWriter& writer, int type, int fieldId, void* slot);
void ReadFieldAttribute(TXMLReader& reader, int type, int fieldId, void* slot);
// written: the objects the document holds, or null where it holds every object.
bool WriteFieldElement(TXMLWriter& writer, int type, int fieldId, void* slot,
                       const TWrittenObjects* written = nullptr);
bool ReadFieldElement(TXMLReader& reader, TDataGroup& group, int type, int fieldId, void* slot);

int EstimateFieldValueSize(int type, void* slot, bool shallow);

// Types 6 to 12 and 17.
bool IsListFieldType(int type);
// The number of elements of a list value.
int GetFieldListLength(int type, void* slot);

// Typed accessors; a null slot logs "value for ... is NULL" and hands out a shared fallback,
// reset each time it is handed out.
bool& AsBool(void* slot);
int& AsInt(void* slot);
float& AsFloat(void* slot);
wxString& AsString(void* slot);
wxFileName& AsPath(void* slot);
wxRect& AsRect(void* slot);
wxPoint& AsPoint(void* slot);
TSprite& AsSprite(void* slot);
TLink& AsLink(void* slot);
TLinkList& AsLinkList(void* slot);
TRectList& AsRectList(void* slot);
TPointList& AsPointList(void* slot);
TPathList& AsPathList(void* slot);
TIntList& AsIntList(void* slot);
TFloatList& AsFloatList(void* slot);
TStringList& AsStringList(void* slot);
TSpriteList& AsSpriteList(void* slot);

bool RectListsEqual(const TRectList& a, const TRectList& b);
bool SpriteListsEqual(const TSpriteList& a, const TSpriteList& b);
bool PointListsEqual(const TPointList& a, const TPointList& b);
bool StringListsEqual(const TStringList& a, const TStringList& b);
bool IntListsEqual(const TIntList& a, const TIntList& b);
bool PathListsEqual(const TPathList& a, const TPathList& b);
bool FloatListsEqual(const TFloatList& a, const TFloatList& b);
