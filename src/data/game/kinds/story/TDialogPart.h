// TDialogPart: the kind of the DialogParts table: one choice of a dialog (its texts, condition,
// action and what follows) and its outline-numbered label.
#pragma once

#include "data/game/kinds/core/ObjectKind.h"

class TDialogPart : public TBrelloquinObject
{
    BRQ_OBJECT_KIND(TDialogPart)

    // Returns to the same dialog; owns its choice, answer and alternative texts.
    static void OnCreate(const TBrelloquinObject& dialogPart);
    // Offered again.
    static void OnAfterRead(const TBrelloquinObject& dialogPart);

    // The outline-numbered label, e.g. "1.2. " and the text in the current language (cut to 80
    // characters); empty for an empty handle.
    wxString GetDisplayText() const;
};
