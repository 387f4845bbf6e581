// TClipboardRoot: the object kind of the object clipboard's root object, which keeps the copied
// objects in its one link list.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TClipboardRoot : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TClipboardRoot)
};
