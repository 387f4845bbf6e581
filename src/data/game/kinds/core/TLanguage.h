// TLanguage: the object kind of table Languages: one language of the game, identified by the
// object itself (its name is the language's name). The last language of a game cannot be deleted.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TLanguage : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TLanguage)

    // True, with the message key "MFORBLAN", when the language's game has fewer than two.
    static bool IsDeleteForbidden(const TBrelloquinObject& language, wxString& messageKey);
};
