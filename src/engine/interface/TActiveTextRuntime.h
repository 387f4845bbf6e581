// TActiveTextRuntime: the running part of a shown text, a handle of its ActiveTexts record. Takes
// the text of the current language, splits it into segments at pause tags ("<p>", "<pt>", "<pa>",
// "<p2>", "<p2s>", "<p500ms>"), decides how long each segment stays, and asks the sound system
// for the speech through message records. All its state lives in the record's fields, so a
// savegame holds the running text. Drawing and placement are added by TTextLine.
#pragma once

#include "data/files/TPerfTimer.h"
#include "data/game/kinds/core/TText.h"
#include "data/game/kinds/world/TActiveText.h"

#include <wx/string.h>

#include <cstdint>

class TMessageReceiver;

class TActiveTextRuntime : public TActiveText
{
public:
    // A text shown on the record; it starts at once (without a receiver it asks for no speech).
    TActiveTextRuntime(const TBrelloquinObject& record, const TBrelloquinObject& text);
    TActiveTextRuntime(const TActiveTextRuntime&) = delete;
    TActiveTextRuntime& operator=(const TActiveTextRuntime&) = delete;
    ~TActiveTextRuntime() override;

    // Shows another text from its beginning.
    virtual void SetText(const TBrelloquinObject& text);
    // Starts the text from its beginning: the first segment and the speech.
    virtual void Start();
    // Stops the speech, empties the text fields and makes the text inactive.
    virtual void Stop();
    // Shows the next segment, or ends the text when nothing is left and no speech is awaited.
    virtual void NextSegment();

    // Once per frame while active: the segment ends when its time is up or its speech stopped.
    void UpdateTiming();
    // The user skipped the segment.
    void Skip() { NextSegment(); }
    // The sound system that plays the speech; null asks for none.
    void SetReceiver(TMessageReceiver* receiver) { fReceiver = receiver; }
    const TText& GetText() const { return fText; }
    // TextActive: the text runs.
    bool IsActive() const;
    // The speech file of the current language; empty without one (or once the text stopped).
    const wxString& GetSpeechFile() const { return fSpeechFile; }

    // The wait of a pause tag's body (what stands between "<p" and ">") for a segment of
    // segmentLength characters: -1 waits for the user (or, with waitForAudio set, for the
    // speech), otherwise milliseconds. False for an invalid body. speed is GameTextSpeed.
    static bool ParsePauseTag(const wxString& body, size_t segmentLength, int speed, bool hasSpeech, int& wait,
                              bool& waitForAudio);
    // Where in a text's speech the segment shown stands (remaining: what follows it, as
    // TextRemainingText holds it): the milliseconds of the timed segments before it, so the words
    // of the segment begin there. A segment that waits for the user counts nothing (its length is
    // not known). -1 when a segment before it waited for the speech to end: nothing is left to say.
    static int64_t SpeechStartOfSegment(const wxString& text, const wxString& remaining, int speed);

protected:
    // For a text that starts later (a text line starts once it knows its speaker and font).
    struct TNoStart
    {
    };
    TActiveTextRuntime(const TBrelloquinObject& record, const TBrelloquinObject& text, TNoStart);
    TPerfTimer& GetSegmentTimer() { return fSegmentTimer; }
    // A text that goes on where its record says (a savegame read): the speech file is read again
    // and played from where the segment shown begins in it, so that a segment waiting for it goes
    // on waiting.
    void ResumeSpeech();

private:
    // A segment split off the front of a text.
    struct TSegment
    {
        wxString shown;
        // What follows the segment's pause tag (empty after the last segment).
        wxString rest;
        int wait = -1;
        bool waitForAudio = false;
        // The segment ends at a pause tag (the last one does not).
        bool tagged = false;
    };
    // False for an invalid pause tag.
    static bool SplitSegment(const wxString& text, int speed, bool hasSpeech, TSegment& segment);
    // The value tags replaced with the game's values; false for an unclosed tag.
    bool ReplaceValueTags(wxString& text) const;
    int GetTextSpeed() const;
    // The text of the current language; the speech file becomes its sound (none when the game
    // shows texts only).
    wxString ReadTextAndSpeech();
    // Asks the receiver to play the speech file, when there is one.
    void PlaySpeech();
    // Logs the invalid tag with the text it stands in and stops.
    void FailOnTag(const wxString& text);

    wxString fSpeechFile;
    TPerfTimer fSegmentTimer;
    TText fText;
    TMessageReceiver* fReceiver = nullptr;
};
