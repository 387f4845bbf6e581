// TInterfaceClass: the kind of the InterfaceClasses table: a named class of interface (main
// interface, inventory, options, ...) that interfaces name as theirs.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TInterfaceClass : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TInterfaceClass)
};
