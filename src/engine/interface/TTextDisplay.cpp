// TTextDisplay: the engine's shown texts and their records.
#include "engine/interface/TTextDisplay.h"

#include "data/files/GameXMLNames.h"

TTextDisplay::TTextDisplay(const TBrelloquinObject& record, const TBrelloquinObject& text, TRuntimeFontList& fonts,
                           TMessageReceiver* receiver, TRuntimeCharacterBase* speaker, int alignment,
                           const TBrelloquinObject& font, const wxPoint& point, bool background)
    : TTextLine(record, text, fonts, receiver, speaker, alignment, font, point, background)
{
    // Registers on its own record for field changes, so a font later given to the record reaches
    // OnFieldChanged.
    AddObserver(this, TFieldListener::kFieldChanged);
}

TTextDisplay::TTextDisplay(const TBrelloquinObject& record, const TBrelloquinObject& text, TRuntimeFontList& fonts,
                           TMessageReceiver* receiver)
    : TTextLine(record, text, fonts, receiver)
{
    AddObserver(this, TFieldListener::kFieldChanged);
}

TTextDisplay::~TTextDisplay()
{
    // Unregisters before the base destructor deletes the record, so no change notice reaches a
    // display being destroyed.
    RemoveObserver(this);
}

void TTextDisplay::OnFieldChanged(int, int fieldId, const TBrelloquinObject*)
{
    // Only the font matters here: both the wrapped lines and the position beside a speaker depend
    // on its metrics, so the position is recomputed at the next draw and the lines are rewrapped
    // when there is text.
    if (fieldId != XN_TextFont)
        return;
    Unplace();
    if (!GetString(XN_TextCurrentText).empty())
        BuildLines();
}
