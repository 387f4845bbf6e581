// TDialog: the kind of the Dialogs table: the container of a character's dialog parts.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TDialog : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TDialog)
};
