// TActiveTextRuntime: segments, pause tags, timing and the speech requests of a shown text.
#include "engine/interface/TActiveTextRuntime.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TMessage.h"
#include "data/model/TMessageReceiver.h"
#include "data/model/TObjectList.h"

#include <wx/log.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// GameTextOutput.
enum
{
    // These are the values of the game's text output setting, read from XN_GameTextOutput.
    eTextAndSpeechOutput = 0,
    eOnlySpeechOutput = 1,
    eOnlyTextOutput = 2,
};

// Every speech play request carries this value in ints[3].
constexpr int kSpeechCategory = 2;
// A "<pt>" segment stays this long per character.
constexpr int64_t kMillisecondsPerCharacter = 200;
// Waits are stored as int, so a pause tag whose wait exceeds this value is invalid.
constexpr int64_t kMaxWait = std::numeric_limits<int32_t>::max();

// An empty string passes this test; ParsePauseTag rejects empty digits before calling it.
bool AllDigits(const wxString& text)
{
    for (const wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// receiver must not be null: every caller checks fReceiver first.
void Request(TMessageReceiver* receiver, int code, const wxString& path, TMessage& reply)
{
    TMessage request;
    request.code = code;
    request.path = wxFileName(path);
    receiver->HandleMessage(request, reply);
}

} // namespace

// This constructor starts showing the text at once. The TNoStart overload leaves the record's
// fields as they are.
TActiveTextRuntime::TActiveTextRuntime(const TBrelloquinObject& record, const TBrelloquinObject& text)
    : TActiveText(record)
    , fText(text)
{
    Start();
}

TActiveTextRuntime::TActiveTextRuntime(const TBrelloquinObject& record, const TBrelloquinObject& text, TNoStart)
    : TActiveText(record)
    , fText(text)
{
}

TActiveTextRuntime::~TActiveTextRuntime()
{
    // A speech outlives no text.
    if (!fSpeechFile.empty() && fReceiver)
    {
        TMessage reply;
        Request(fReceiver, kMessageStopSound, fSpeechFile, reply);
    }
}

bool TActiveTextRuntime::IsActive() const
{
    return GetBool(XN_TextActive);
}

void TActiveTextRuntime::SetText(const TBrelloquinObject& text)
{
    fText = TText(text);
    // Start stops the old speech and clears the old segments before the new text begins.
    Start();
}

// body is the text between "<p" and ">". An empty body gives an untimed wait. "t" times the wait
// by the segment's length, "a" waits for the speech, and digits give a time. The result is false
// for a body that is not valid.
bool TActiveTextRuntime::ParsePauseTag(const wxString& body, size_t segmentLength, int speed, bool hasSpeech,
                                       int& wait, bool& waitForAudio)
{
    waitForAudio = false;
    if (body.empty())
    {
        // A wait of -1 is never reached by a timer, so UpdateTiming does not move on by time.
        wait = -1;
        return true;
    }
    if (body == "t")
    {
        // The length is clamped before multiplying, so the product stays in range. For example, 12
        // characters give 2400 ms; this wait is not scaled by the text speed.
        const int64_t length = static_cast<int64_t>(std::min<size_t>(segmentLength, static_cast<size_t>(kMaxWait)));
        const int64_t milliseconds = length * kMillisecondsPerCharacter;
        if (milliseconds > kMaxWait)
            return false;
        wait = static_cast<int>(milliseconds);
        return true;
    }
    if (body == "a")
    {
        wait = -1;
        // Without speech, "a" is a plain untimed wait.
        waitForAudio = hasSpeech;
        return true;
    }

    wxString digits = body;
    bool milliseconds = false;
    // "250ms" gives 250, while "5s" and a bare "7" count as seconds and give 5000 and 7000. "5m"
    // fails, because "m" is left among the digits.
    if (digits.EndsWith("s"))
    {
        digits.RemoveLast();
        if (digits.EndsWith("m"))
        {
            digits.RemoveLast();
            milliseconds = true;
        }
    }
    // A unit without a number says nothing about the wait; more than ten digits pass any int.
    if (digits.empty() || digits.length() > 10 || !AllDigits(digits))
        return false;
    int64_t value = 0;
    for (const wxUniChar c : digits)
        value = value * 10 + (c - '0');
    if (!milliseconds)
        value *= 1000;
    // speed acts as a percentage: "2s" at speed 50 gives 1000. A speed of 100, 0 or below leaves
    // the value unchanged.
    if (speed != 100 && speed > 0)
        value = value * speed / 100;
    if (value > kMaxWait)
        return false;
    wait = static_cast<int>(value);
    return true;
}

void TActiveTextRuntime::Start()
{
    // Stopping first ends any earlier speech and clears the earlier segment state.
    Stop();
    if (IsEmpty())
        return;
    SetBool(XN_TextActive, true, true);

    // This call also sets fSpeechFile, which PlaySpeech and NextSegment then read.
    const wxString wording = ReadTextAndSpeech();
    TBrelloquinObject game;
    GetDatabase()->GetGameObject(game);
    // In speech-only output no text is shown, and the record waits for the speech to end rather
    // than for a timer.
    if (game.GetInt(XN_GameTextOutput) == eOnlySpeechOutput)
    {
        SetString(XN_TextRemainingText, wxString(), true);
        SetString(XN_TextCurrentText, wxString(), true);
        SetBool(XN_TextWaitForAudio, true, true);
        SetInt(XN_TextTimeToWait, -1, true);
    }
    else
    {
        wxString text = wording;
        // Value tags are replaced in the whole text before it is split. If that fails, a warning
        // is logged and the record is stopped.
        if (!ReplaceValueTags(text))
        {
            FailOnTag(text);
            return;
        }
        SetString(XN_TextRemainingText, text, true);
        NextSegment();
    }
    // The speech is started once for the whole text, after the first segment has been set.
    PlaySpeech();
}

bool TActiveTextRuntime::ReplaceValueTags(wxString& text) const
{
    TObjectList values;
    // Every object of the values table is a source for value tags.
    GetDatabase()->GetObjects(eValues, values, false);
    return TText::ReplaceValueTags(text, values);
}

int TActiveTextRuntime::GetTextSpeed() const
{
    TBrelloquinObject game;
    GetDatabase()->GetGameObject(game);
    return game.GetInt(XN_GameTextSpeed);
}

wxString TActiveTextRuntime::ReadTextAndSpeech()
{
    wxString text;
    wxFileName sound;
    fText.GetTextAndSound(text, sound);
    fSpeechFile = sound.GetFullPath();
    TBrelloquinObject game;
    GetDatabase()->GetGameObject(game);
    // In text-only output fSpeechFile stays empty, so no speech request follows from it.
    if (game.GetInt(XN_GameTextOutput) == eOnlyTextOutput)
        fSpeechFile.clear();
    return text;
}

void TActiveTextRuntime::ResumeSpeech()
{
    // This replays the speech of a record that is already active, seeking to where the shown
    // segment's speech begins.
    if (IsEmpty() || !IsActive())
        return;
    const wxString wording = ReadTextAndSpeech();
    if (fSpeechFile.empty() || !fReceiver)
        return;
    // Spoken only, the text is one segment: its speech begins at the start.
    int64_t start = 0;
    TBrelloquinObject game;
    GetDatabase()->GetGameObject(game);
    wxString text = wording;
    if (game.GetInt(XN_GameTextOutput) != eOnlySpeechOutput && ReplaceValueTags(text))
        start = SpeechStartOfSegment(text, GetString(XN_TextRemainingText), GetTextSpeed());
    // A negative start means an audio wait came before the shown segment, so no position can be
    // worked out and no speech is played.
    if (start < 0)
        return;
    PlaySpeech();
    if (start > 0)
    {
        TMessage request;
        request.code = kMessageSetSoundPosition;
        request.path = wxFileName(fSpeechFile);
        // The seek position is clamped to fit the message's int.
        request.ints[0] = static_cast<int>(std::min(start, kMaxWait));
        TMessage ignored;
        fReceiver->HandleMessage(request, ignored);
    }
}

// For example, with "A<p2s>B<p1s>C" and remaining "C", segment B is shown. The first tag's 2000 ms
// is added, and the second tag's check returns 2000.
int64_t TActiveTextRuntime::SpeechStartOfSegment(const wxString& text, const wxString& remaining, int speed)
{
    // The segments before the one shown are those whose rest still holds more pause tags than
    // the remaining text (the last two differ in whether anything follows). The text comes from a
    // savegame: it is walked once by position, never copied or counted again per segment.
    auto tagsFrom = [](const wxString& part) {
        std::vector<size_t> at;
        for (size_t found = part.find("<p"); found != wxString::npos; found = part.find("<p", found + 2))
            at.push_back(found);
        return at;
    };
    const size_t remainingTags = tagsFrom(remaining).size();
    const std::vector<size_t> tags = tagsFrom(text);
    int64_t start = 0;
    size_t from = 0;
    for (;;)
    {
        // tags is in ascending order, so lower_bound finds the first tag at or after from.
        const auto tag = std::lower_bound(tags.begin(), tags.end(), from);
        if (tag == tags.end())
            return start;
        const size_t close = text.find('>', *tag + 2);
        int wait = -1;
        bool waitForAudio = false;
        if (close == wxString::npos ||
            !ParsePauseTag(text.substr(*tag + 2, close - *tag - 2), *tag - from, speed, true, wait, waitForAudio))
            return start;
        from = close + 1;
        const auto tagsInRest = static_cast<size_t>(tags.end() - std::lower_bound(tags.begin(), tags.end(), from));
        if (tagsInRest == remainingTags && (from == text.length()) == remaining.empty())
            return start;
        // An audio wait has no fixed time, so no start can be computed past it.
        if (waitForAudio)
            return -1;
        if (wait > 0)
            start += wait;
    }
}

void TActiveTextRuntime::PlaySpeech()
{
    if (!fSpeechFile.empty() && fReceiver)
    {
        TMessage reply;
        Request(fReceiver, kMessageSpeechVolume, wxString(), reply);
        // The speech plays only when the receiver echoes the volume code, and reply.ints[0]
        // supplies its volume.
        if (reply.code == kMessageSpeechVolume)
        {
            TMessage request;
            request.code = kMessagePlaySound;
            request.path = wxFileName(fSpeechFile);
            request.ints[0] = reply.ints[0];
            request.ints[1] = 0;
            request.ints[2] = 0;
            request.ints[3] = kSpeechCategory;
            TMessage ignored;
            fReceiver->HandleMessage(request, ignored);
        }
    }
}

void TActiveTextRuntime::Stop()
{
    if (!fSpeechFile.empty())
    {
        if (fReceiver)
        {
            TMessage reply;
            Request(fReceiver, kMessageStopSound, fSpeechFile, reply);
        }
        // Clearing the file means the destructor, and any later Stop, sends no further stop
        // request.
        fSpeechFile.clear();
    }
    SetString(XN_TextRemainingText, wxString(), true);
    SetString(XN_TextCurrentText, wxString(), true);
    SetInt(XN_TextTimeToWait, 0, true);
    SetBool(XN_TextWaitForAudio, false, true);
    SetBool(XN_TextActive, false, true);
}

void TActiveTextRuntime::FailOnTag(const wxString& text)
{
    wxLogWarning("Invalid tag in text: '%s'", text);
    Stop();
}

bool TActiveTextRuntime::SplitSegment(const wxString& text, int speed, bool hasSpeech, TSegment& segment)
{
    // The text before the first "<p" is shown. Without a tag, the whole text becomes the last
    // segment, with no timer.
    const size_t tag = text.find("<p");
    if (tag == wxString::npos)
    {
        segment.shown = text;
        segment.rest.clear();
        segment.wait = -1;
        segment.waitForAudio = false;
        segment.tagged = false;
        return true;
    }
    segment.shown = text.substr(0, tag);
    segment.tagged = true;
    const size_t close = text.find('>', tag + 2);
    if (close == wxString::npos ||
        !ParsePauseTag(text.substr(tag + 2, close - tag - 2), segment.shown.length(), speed, hasSpeech, segment.wait,
                       segment.waitForAudio))
        return false;
    segment.rest = text.substr(close + 1);
    return true;
}

void TActiveTextRuntime::NextSegment()
{
    if (IsEmpty())
        return;
    const wxString remaining = GetString(XN_TextRemainingText);
    // The flag is cleared first, so a segment without "a" does not keep the previous audio wait.
    SetBool(XN_TextWaitForAudio, false, true);

    TSegment segment;
    // The third argument tells ParsePauseTag whether speech exists, so "a" waits for audio only
    // when there is a speech file.
    if (!SplitSegment(remaining, GetTextSpeed(), !fSpeechFile.empty(), segment))
    {
        FailOnTag(remaining);
        return;
    }
    if (segment.waitForAudio)
        SetBool(XN_TextWaitForAudio, true, true);
    // The timer restarts only for tagged segments. The untagged last segment has a wait of -1 and
    // so is never timed.
    if (segment.tagged)
        fSegmentTimer.Restart();

    SetString(XN_TextRemainingText, segment.rest, true);
    SetString(XN_TextCurrentText, segment.shown, true);
    SetInt(XN_TextTimeToWait, segment.wait, true);
    // With nothing left to show and no audio to wait for, the text ends.
    if (segment.rest.empty() && segment.shown.empty() && !GetBool(XN_TextWaitForAudio))
        Stop();
}

void TActiveTextRuntime::UpdateTiming()
{
    const int wait = GetInt(XN_TextTimeToWait);
    // A timed wait that has elapsed moves on to the next segment; a wait of -1 never does.
    if (wait >= 0 && fSegmentTimer.GetElapsed() >= wait)
    {
        NextSegment();
        return;
    }
    if (GetBool(XN_TextWaitForAudio) && fReceiver)
    {
        TMessage reply;
        Request(fReceiver, kMessageSoundIsPlaying, fSpeechFile, reply);
        // The audio wait ends only when the receiver answers with this code and reports that the
        // sound is no longer playing.
        if (reply.code == kMessageSoundIsPlaying && reply.ints[0] == 0)
            NextSegment();
    }
}
