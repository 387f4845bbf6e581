// TCharacterTextService: what runtime characters need of the engine's texts: whether a character
// speaks, whether the engine is idle (no text spoken, no dialog shown), and speaking a comment.
// The engine implements it once texts are shown; while none is installed no character speaks, the
// engine counts as idle and comments are not shown.
#pragma once

#include "engine/scene/TServiceSlot.h"

class TBrelloquinObject;
class TRuntimeCharacterBase;

class TCharacterTextService : public TServiceSlot<TCharacterTextService>
{
public:
    virtual ~TCharacterTextService() = default;

    // The character (a Characters object) speaks a current or a background text.
    virtual bool IsSpeaking(const TBrelloquinObject& character) = 0;
    // No spoken text is active and no dialog is shown.
    virtual bool IsIdle() = 0;
    // Shows the text (a Texts object) as the speaker's speech with the alignment, at no object
    // and the point (0, 0).
    virtual void ShowText(const TBrelloquinObject& text, TRuntimeCharacterBase& speaker, int alignment) = 0;
};
