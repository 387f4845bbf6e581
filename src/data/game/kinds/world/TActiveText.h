// TActiveText: the object kind of the savegame table ActiveTexts: the saved state of one displayed
// text (remaining and current wording, position, timing, font, speaker). The displayed-text class
// of the engine derives from it.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TActiveText : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TActiveText)
};
