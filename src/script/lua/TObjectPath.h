// TObjectPath: the texts by which scripts name objects of the game database: the tuple
// "(table id,object id)" and paths such as Scenes[Kitchen].SceneObjects[Door] or
// Game.GameCurrentScene, resolved to handles, and the path and tuple texts of an object.
#pragma once

#include <wx/string.h>

class TBrelloquin;
class TBrelloquinObject;
class TFieldDefinition;
class TObjectId;
class TTableClass;

class TObjectPath
{
public:
    // The database every lookup goes through; set once before any script runs.
    static void SetDatabase(TBrelloquin* database);
    static TBrelloquin* GetDatabase();

    // A tuple or a full path. On success the handle holds the object (it stays as it was for the
    // tuple of the empty object); on failure it is empty and the reason has been logged (an
    // empty text fails without a message).
    static bool Resolve(const wxString& text, TBrelloquinObject& object);
    // Reads a tuple text as "(%d,%d)" does: "(", the table id, ",", the object id, each a signed
    // decimal number after any white space. Stops at the first mismatch or at a number beyond int;
    // returns how many numbers were read into their arguments (0 to 2, the others stay as they
    // were), with pos behind the last character read.
    static int ReadTuple(const wxString& text, int& tableId, int& objectId, size_t& pos);
    // The path form: a table part, then field parts.
    static bool ResolveTable(const wxString& text, TBrelloquinObject& object);
    // Walks field parts (".Field" or ".Field[index]") from the object passed in; the handle holds
    // the object reached, or the last one reached before a failure. An empty text succeeds.
    static bool ResolveFields(const wxString& text, TBrelloquinObject& object);

    // "(table id,object id)".
    static wxString IdText(const TObjectId& id);
    // The tuple of the object's identity; "(-2,-2)" for the any-object marker.
    static wxString ObjectIdText(const TBrelloquinObject& object);
    // The path of the object from its outermost owner (full) or from its own table; empty for an
    // empty handle.
    static wxString Build(const TBrelloquinObject& object, bool full);
    // The field id of the XML name after the first character of the text; -1 when there is none.
    static int FieldIdOfPrefixedName(const wxString& text);

    // The table class of a table id (-1 the game object's); null for any other id.
    static TTableClass* GetTableClass(int tableId);
    // The first definition of the field in the class's registration order; null when none.
    static const TFieldDefinition* FindFieldDefinition(const TTableClass* tableClass, int fieldId);
};
