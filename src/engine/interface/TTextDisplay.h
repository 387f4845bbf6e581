// TTextDisplay: a text the engine shows (its current text or a background text). A text line that
// follows its record: a font given to the record (a script, the console) is used from the next
// draw on.
#pragma once

#include "data/model/TFieldListener.h"
#include "engine/interface/TTextLine.h"

class TTextDisplay final : public TTextLine, public TFieldListener
{
public:
    // A new text; see TTextLine.
    TTextDisplay(const TBrelloquinObject& record, const TBrelloquinObject& text, TRuntimeFontList& fonts,
                 TMessageReceiver* receiver, TRuntimeCharacterBase* speaker, int alignment,
                 const TBrelloquinObject& font, const wxPoint& point, bool background);
    // A text read from a savegame, followed by RestoreAfterLoad.
    TTextDisplay(const TBrelloquinObject& record, const TBrelloquinObject& text, TRuntimeFontList& fonts,
                 TMessageReceiver* receiver);
    ~TTextDisplay() override;

    void OnFieldChanged(int eventKind, int fieldId, const TBrelloquinObject* extra) override;
};
