// TTextLine: a shown text that knows its font, its position and its speaker: wraps the current
// segment into lines, places a speaker's text beside the speaker, draws it, and keeps the
// speaker's talk animation going while the text runs. Every text line is listed process-wide, so
// that entering a menu can hide and freeze all of them and leaving it can go on where they were.
#pragma once

#include "data/files/ValueLists.h"
#include "engine/interface/TActiveTextRuntime.h"

#include <wx/gdicmn.h>

class TRuntimeCharacterBase;
class TRuntimeFontList;
class TScrollView;

class TTextLine : public TActiveTextRuntime
{
public:
    // A new text on the record: its name becomes the text's, the receiver gets the speech requests,
    // and it starts (Setup). A speaker's text uses the speaker's CharacterFont and is placed beside
    // the speaker; any other is drawn with font at point of the view.
    TTextLine(const TBrelloquinObject& record, const TBrelloquinObject& text, TRuntimeFontList& fonts,
              TMessageReceiver* receiver, TRuntimeCharacterBase* speaker, int alignment,
              const TBrelloquinObject& font, const wxPoint& point, bool background);
    // A text read from a savegame: it goes on where the record says (RestoreAfterLoad).
    TTextLine(const TBrelloquinObject& record, const TBrelloquinObject& text, TRuntimeFontList& fonts,
              TMessageReceiver* receiver);
    // Leaves the list, stops (speech and talk animation) and deletes the record.
    ~TTextLine() override;

    // Font, position, speaker and alignment; starts the text and the speaker's talk animation.
    void Setup(TRuntimeCharacterBase* speaker, int alignment, const TBrelloquinObject& font, const wxPoint& point,
               bool background);
    void Stop() override;
    void NextSegment() override;

    // Draws the current segment through the scene view (the current view); a speaker's text only
    // while the speaker is in the scene shown.
    void Draw(const TScrollView& sceneView, const TBrelloquinObject& shownScene);
    TRuntimeCharacterBase* GetSpeaker() const { return fSpeaker; }
    bool IsPaused() const { return fPaused; }
    const TStringList& GetLines() const { return fLines; }

    // Before saving: TextTimeElapsed := the segment's time shown, without a running menu pause.
    void SaveElapsed();
    // After a savegame was read: the segment goes on from TextTimeElapsed with the speaker of
    // TextSpeaker (speaker is its runtime character, or null), and the speech is played again from
    // where the segment shown begins in it.
    void RestoreAfterLoad(TRuntimeCharacterBase* speaker);

    // Entering a menu hides and freezes every text line; leaving it shows them again, and the
    // pause does not count for their segments.
    static void PauseAll();
    static void ResumeAll();
    // Speakers of the scene that are not walking show their talk animation again.
    static void RestartTalkAnimations(const TBrelloquinObject& scene);

    // A "<br/>" of a text is a line break.
    static wxString ExpandBreaks(const wxString& text);

protected:
    // The current segment wrapped with TextFont, and each line's width.
    void BuildLines();
    // The position beside the speaker is computed again at the next draw.
    void Unplace() { fPositioned = false; }

private:
    void PlaceAtSpeaker(const TScrollView& sceneView);

    TRuntimeFontList& fFonts;
    TStringList fLines;
    TIntList fLineWidths;
    bool fPaused = false;
    bool fPositioned = false;
    TRuntimeCharacterBase* fSpeaker = nullptr;
    int fAlignment = 0;
};
