// TTextLanguage: the object kind of table TextLanguages: a text's wording in one language, its
// speech file and the language it belongs to.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TTextLanguage : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TTextLanguage)
};
