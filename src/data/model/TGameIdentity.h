// TGameIdentity: which game a database holds and which game a savegame was written by. The
// identity of a game is the MD5 digest of the game document it was read from; savegames written
// from the database carry it on their root, and a savegame that carries another game's is refused
// (games number their objects alike, so the objects a savegame names do not tell games apart).
// Kept beside the databases, by database instance.
#pragma once

#include <wx/string.h>

class TBrelloquin;
class TXMLReader;
class TXMLWriter;

class TGameIdentity
{
public:
    // Sets the identity of the database's game; an empty one makes it unknown.
    static void Set(const TBrelloquin& database, const wxString& identity);
    // The identity; empty while unknown.
    static wxString Get(const TBrelloquin& database);
    // Forgets the database (it is being deleted).
    static void Forget(const TBrelloquin& database);

    // On the start tag of a savegame's root: the identity, when known, as an attribute.
    static void WriteAttribute(const TBrelloquin& database, TXMLWriter& writer);
    // The reader is on the root of a savegame: false (with a warning) when the savegame carries the
    // identity of another game. A savegame without one (written before savegames carried it), or a
    // database whose identity is unknown, passes; the objects the savegame names are checked then.
    static bool IsSaveGameOfThisGame(const TBrelloquin& database, const TXMLReader& reader);
};
