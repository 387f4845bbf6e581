// TObjectPath: resolving and building object paths and tuples over the game database.
#include "script/lua/TObjectPath.h"

#include "data/model/FieldValue.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TObjectList.h"
#include "data/model/TTable.h"
#include "data/model/TTableClass.h"
#include "data/files/XMLNames.h"

#include <wx/log.h>

#include <cctype>
#include <climits>
#include <vector>

namespace {

// Every lookup, resolution and path build in this file reads this one pointer. While it is null, a
// non-empty tuple fails, a path fails with the table-name error, GetTableClass returns null, and
// Build names the outermost table "Game".
TBrelloquin* gPathDatabase = nullptr;

// Reads a signed decimal number as "%d" does (leading white space allowed); false when none can be
// read or it does not fit an int.
bool ReadTupleNumber(const wxString& text, size_t& pos, int& value)
{
    // The check against 128 keeps std::isspace to ASCII values; it is undefined for values outside
    // unsigned char and EOF.
    while (pos < text.length() && text[pos] < 128 && std::isspace(static_cast<int>(text[pos].GetValue())))
        ++pos;
    bool negative = false;
    if (pos < text.length() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long number = 0;
    size_t digits = 0;
    while (pos < text.length() && text[pos] >= '0' && text[pos] <= '9') {
        number = number * 10 + (text[pos].GetValue() - '0');
        // The magnitude may reach INT_MAX + 1 so that "-2147483648" still reads. The early stop
        // also keeps a long run of digits from overflowing long long.
        if (number > static_cast<long long>(INT_MAX) + 1)
            return false;
        ++pos;
        ++digits;
    }
    // A bare sign or a non-digit reads no number. pos may already have moved past the sign and any
    // white space.
    if (digits == 0)
        return false;
    if (negative)
        number = -number;
    // This rejects the one value the cap above lets through with a plus sign: "2147483648" has
    // magnitude INT_MAX + 1 but no minus.
    if (number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

// A numeric index: the whole text is decimal digits. An id beyond int selects nothing (-1).
bool ParseNumericIndex(const wxString& text, int& id)
{
    if (text.empty())
        return false;
    long long number = 0;
    for (const wxUniChar c : text) {
        if (c < '0' || c > '9')
            return false;
        // Accumulation stops once the value passes INT_MAX, yet every character is still checked
        // as a digit. So "99999999999" is an index with id -1, while "12a" is no index.
        if (number <= INT_MAX)
            number = number * 10 + (c.GetValue() - '0');
    }
    id = number > INT_MAX ? -1 : static_cast<int>(number);
    return true;
}

// The index text behind "[" at pos up to the first "]"; pos moves behind it.
bool ReadIndex(const wxString& text, size_t& pos, wxString& index)
{
    // pos is at the "[" and the first "]" after it closes the index, so an index cannot hold "]".
    // For "Scenes[Kitchen]" with pos 6, close is 14, index is "Kitchen" and pos becomes 15.
    const size_t close = text.find(']', pos + 1);
    if (close == wxString::npos) {
        wxLogError("Missing closing bracket.");
        return false;
    }
    index = text.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    return true;
}

size_t NameEnd(const wxString& text, size_t from)
{
    // A name runs up to the next "[" or "." or to the end of the text, so names cannot contain
    // either character.
    const size_t end = text.find_first_of("[.", from);
    return end == wxString::npos ? text.length() : end;
}

// A numeric index into a link list matches a link's object id, not its position in the list.
bool FindInLinkList(const TBrelloquinObject& owner, int fieldId, int objectId, TBrelloquinObject& found)
{
    TObjectList links;
    owner.GetLinks(fieldId, false, links);
    for (const auto& link : links)
        if (link->GetId().fObjectId == objectId) {
            found = *link;
            return true;
        }
    return false;
}

// The index that leads back to the object: its name, unless the name holds "]", reads as a number
// or is found first on another object; then its object id, which a numeric index selects.
wxString IndexOf(const TBrelloquinObject& object, const TBrelloquinObject* parent, int fieldId)
{
    const wxString name = object.GetName();
    int number = 0;
    // A name that fails these tests would be read back as something else. A "]" ends the index
    // early, and a numeric name would select by id. Duplicate names are caught by looking the name
    // up and checking that it finds this same object.
    bool leadsBack = !name.Contains("]") && !ParseNumericIndex(name, number);
    if (leadsBack) {
        TBrelloquinObject found;
        if (parent)
            leadsBack = parent->FindLinkedByName(name, fieldId, found) && found == object;
        else
            leadsBack = gPathDatabase && gPathDatabase->FindObjectByName(name, object.GetId().fTableId, found) &&
                        found == object;
    }
    const int objectId = object.GetId().fObjectId;
    // A negative object id cannot be written as a numeric index, so the name is used even when it
    // does not lead back.
    return leadsBack || objectId < 0 ? name : wxString::Format("%d", objectId);
}

int TableIdOf(const TBrelloquinObject& object)
{
    return object.IsEmpty() || object.IsAny() ? -1 : object.GetId().fTableId;
}

} // namespace

void TObjectPath::SetDatabase(TBrelloquin* database)
{
    gPathDatabase = database;
}

TBrelloquin* TObjectPath::GetDatabase()
{
    return gPathDatabase;
}

bool TObjectPath::Resolve(const wxString& text, TBrelloquinObject& object)
{
    if (text.empty())
        return false;
    bool ok = false;
    // Only text enclosed in parentheses is taken as a tuple. The count ReadTuple returns is
    // ignored. For "(3)" the table id is 3 and the object id stays -1. "()" or "(-1,-1)" returns
    // true and leaves the handle untouched. A table id of -1 with any object id yields the game
    // object.
    if (text[0] == '(' && text.Last() == ')') {
        // The numbers read stay, the others keep their -1.
        int tableId = -1;
        int objectId = -1;
        size_t end = 0;
        ReadTuple(text, tableId, objectId, end);
        if (tableId == -1 && objectId == -1)
            return true;
        if (!gPathDatabase)
            ok = false;
        else if (tableId == -1) {
            gPathDatabase->GetGameObject(object);
            ok = true;
        } else
            ok = gPathDatabase->GetObject(TObjectId(objectId, -1, tableId, -1), object, true);
    } else
        ok = ResolveTable(text, object);
    // The handle is emptied on every failure, so callers never see a half-resolved object.
    if (!ok)
        object.Release(true);
    return ok;
}

int TObjectPath::ReadTuple(const wxString& text, int& tableId, int& objectId, size_t& pos)
{
    pos = 0;
    // Each early return leaves the numbers not yet read at their old values. That is why Resolve
    // starts them at -1.
    if (text.empty() || text[0] != '(')
        return 0;
    ++pos;
    if (!ReadTupleNumber(text, pos, tableId))
        return 0;
    // The closing ")" is never consumed or checked. For "(3,7)" both numbers are read and pos
    // stops at 4, on the ")".
    if (pos >= text.length() || text[pos] != ',')
        return 1;
    ++pos;
    return ReadTupleNumber(text, pos, objectId) ? 2 : 1;
}

bool TObjectPath::ResolveTable(const wxString& text, TBrelloquinObject& object)
{
    const size_t nameEnd = NameEnd(text, 0);
    const wxString tableName = text.substr(0, nameEnd);
    // -1 is taken as the game table and -2 as an unknown name. With no database the path is
    // treated as unknown.
    const int tableId = gPathDatabase ? gPathDatabase->GetTableIdByPluralName(tableName, true) : -2;
    if (tableId == -2) {
        wxLogError("Path must start with a valid table-name.");
        return false;
    }
    size_t pos = nameEnd;
    const bool indexed = pos < text.length() && text[pos] == '[';
    if (tableId == -1) {
        if (indexed) {
            wxLogError("Table \"Game\" must not be indexed. There is only one game-object.");
            return false;
        }
        gPathDatabase->GetGameObject(object);
    } else {
        if (!indexed) {
            wxLogError("Table is missing \"index\". You must give an object-name or a number in square-brackets.");
            return false;
        }
        wxString index;
        if (!ReadIndex(text, pos, index))
            return false;
        int objectId = -1;
        // A numeric index is an object id looked up directly; any other index is an object name
        // within the table.
        const bool found = ParseNumericIndex(index, objectId)
                               ? gPathDatabase->GetObject(TObjectId(objectId, -1, tableId, -1), object, false)
                               : gPathDatabase->FindObjectByName(index, tableId, object);
        if (!found) {
            wxLogError("Can't find object \"%s\" in table \"%s\".", index, tableName);
            return false;
        }
    }
    // The rest of the text after the table part is walked field by field. For
    // "Scenes[Kitchen].SceneObjects[Door]" that rest is ".SceneObjects[Door]".
    return ResolveFields(text.substr(pos), object);
}

bool TObjectPath::ResolveFields(const wxString& text, TBrelloquinObject& object)
{
    size_t pos = 0;
    while (pos < text.length()) {
        // The table class is looked up again on each step, because each field step replaces the
        // object with the one it links to.
        const TTableClass* tableClass = GetTableClass(TableIdOf(object));
        if (text[pos] != '.') {
            wxLogError("Expecting '.' before next field-name in path.");
            return false;
        }
        const size_t nameEnd = NameEnd(text, pos + 1);
        const wxString fieldName = text.substr(pos + 1, nameEnd - pos - 1);
        pos = nameEnd;
        const int fieldId = FindXMLName(fieldName);
        const TFieldDefinition* definition = FindFieldDefinition(tableClass, fieldId);
        if (!definition) {
            wxLogError("Unknown data-field \"%s\".", fieldName);
            return false;
        }
        const bool indexed = pos < text.length() && text[pos] == '[';
        // Only link and link-list fields can be walked. A plain link takes no index, and a link
        // list requires one, matching what Build writes.
        if (definition->GetType() == ftLink) {
            if (indexed) {
                wxLogError("Field \"%s\" must not be indexed.", fieldName);
                return false;
            }
            const TBrelloquinObject target(object.GetLink(fieldId));
            object = target;
        } else if (definition->GetType() == ftLinkList) {
            if (!indexed) {
                wxLogError("Field is missing \"index\". You must give an object-name or a number in square-brackets.");
                return false;
            }
            wxString index;
            if (!ReadIndex(text, pos, index))
                return false;
            TBrelloquinObject found;
            int objectId = -1;
            const bool ok = ParseNumericIndex(index, objectId) ? FindInLinkList(object, fieldId, objectId, found)
                                                               : object.FindLinkedByName(index, fieldId, found);
            if (!ok) {
                wxLogError("Can't find object \"%s\" in field \"%s\".", index, fieldName);
                return false;
            }
            object = found;
        } else {
            wxLogError("Field \"%s\" is not a link-field.", fieldName);
            return false;
        }
    }
    return true;
}

wxString TObjectPath::IdText(const TObjectId& id)
{
    return wxString::Format("(%d,%d)", id.fTableId, id.fObjectId);
}

wxString TObjectPath::ObjectIdText(const TBrelloquinObject& object)
{
    // The any-object marker is written with -2 for both the table and the object id.
    if (object.IsAny())
        return IdText(TObjectId(-2, -1, -2, -1));
    if (object.IsEmpty())
        return IdText(TObjectId());
    return IdText(object.GetId());
}

wxString TObjectPath::Build(const TBrelloquinObject& object, bool full)
{
    if (object.IsEmpty())
        return wxString();
    std::vector<TBrelloquinObject> chain;
    TBrelloquinObject current(object);
    // The walk climbs through parents while the table id is non-negative, stopping at the game
    // object or an empty handle. Without full it keeps only the object itself.
    while (!current.IsEmpty() && current.GetId().fTableId >= 0) {
        chain.push_back(current);
        if (!full)
            break;
        TBrelloquinObject parent;
        current.GetParent(parent);
        current = parent;
    }
    // The game object joins the chain as its root for a full path, or as the only element when the
    // object itself is the game object. Build(game, false) therefore gives "Game".
    if (!current.IsEmpty() && current.GetId().fTableId == -1 && (full || chain.empty()))
        chain.push_back(current);
    if (chain.empty())
        return wxString();

    const TBrelloquinObject& outermost = chain.back();
    const int outerTable = outermost.GetId().fTableId;
    wxString path = outerTable == -1 || !gPathDatabase ? wxString("Game") : gPathDatabase->GetTablePluralName(outerTable, false);
    if (outerTable != -1)
        path << "[" << IndexOf(outermost, nullptr, -1) << "]";
    // This walks from the element below the outermost down to the object. Each element adds the
    // name of the field it sits in within its parent, and gets an index only when that field is a
    // link list.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        const TBrelloquinObject& link = chain[i];
        const int fieldId = link.GetParentFieldId();
        path << "." << GetXMLName(fieldId);
        if (chain[i + 1].GetFieldType(fieldId) == ftLinkList)
            path << "[" << IndexOf(link, &chain[i + 1], fieldId) << "]";
    }
    return path;
}

int TObjectPath::FieldIdOfPrefixedName(const wxString& text)
{
    // The first character is skipped as a prefix; a one-character text looks up an empty name.
    return text.empty() ? -1 : FindXMLName(text.substr(1));
}

TTableClass* TObjectPath::GetTableClass(int tableId)
{
    if (!gPathDatabase)
        return nullptr;
    if (tableId == -1)
        return gPathDatabase->GetGameTableClass();
    TTable* table = nullptr;
    // Negative ids other than -1, and ids the database has no table for, give null.
    if (tableId < 0 || !gPathDatabase->GetTable(tableId, table) || !table)
        return nullptr;
    return table->GetTableClass();
}

const TFieldDefinition* TObjectPath::FindFieldDefinition(const TTableClass* tableClass, int fieldId)
{
    if (!tableClass)
        return nullptr;
    // The first definition carrying the field id wins; any later duplicate is never returned.
    for (const auto& definition : tableClass->GetFields())
        if (definition->GetFieldId() == fieldId)
            return definition.get();
    return nullptr;
}
