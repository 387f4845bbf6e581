// TFont: the kind of the Fonts table: a bitmap font made of one picture and the rectangles of
// its letters, with its alphabet, spacing and line-break settings.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TFont : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TFont)

    // The alphabet of a new font: lower-case letters, upper-case letters, digits.
    static const wxString& GetDefaultAlphabet();

    static void OnCreate(const TBrelloquinObject& font);
};
