// TObject: the kind of the Objects table: a thing in a scene or an item a character carries; its
// shown name and the drawing-order line derived from its picture.
#pragma once

#include "data/ObjectKind.h"

class TObject : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TObject)

    // Owns a name text and a Sprites object; scrolls with the scene.
    static void OnCreate(const TBrelloquinObject& object);
    // Fully visible.
    static void OnAfterRead(const TBrelloquinObject& object);
};
