// TObject: the kind of the Objects table: a thing in a scene or an item a character carries; its
// shown name and the drawing-order line derived from its picture.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TObject : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TObject)
    using TBrelloquinObject::GetName;

    // Owns a name text and a Sprites object; scrolls with the scene.
    static void OnCreate(const TBrelloquinObject& object);
    // Fully visible.
    static void OnAfterRead(const TBrelloquinObject& object);

    // The shown name: the ObjectName text in the current language, or the object's own name
    // when that text is empty.
    wxString& GetName(wxString& name) const;

    // ObjectCenter := the bottom line of the object's picture (its Sprites object, else the
    // first frame of the last of its animations that has frames).
    void UpdateCenter() const;
    // The object's order := its ObjectCenter, so that sorting by order sorts by drawing line.
    void SetOrderFromCenter();

    // Sort predicate: order of a below order of b.
    static bool CompareByOrder(const TBrelloquinObject& a, const TBrelloquinObject& b);
};
