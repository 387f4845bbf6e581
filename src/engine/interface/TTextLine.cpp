// TTextLine: wrapping, placing, drawing, pausing and restoring shown texts.
#include "engine/interface/TTextLine.h"

#include "data/files/GameXMLNames.h"
#include "engine/scene/ClampToInt.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "render/gl/TRuntimeFontList.h"
#include "render/picture/TScrollView.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Every text line, in the order made.
std::vector<TTextLine*>& AllLines()
{
    // Raw pointers, added by each constructor and removed by the destructor, so it holds only
    // living lines; PauseAll, ResumeAll and RestartTalkAnimations walk it.
    static std::vector<TTextLine*> lines;
    return lines;
}

// Runs while texts are paused for a menu.
TPerfTimer& PauseTimer()
{
    // Restarted by PauseAll; its elapsed time is the length of the current menu pause.
    static TPerfTimer timer;
    return timer;
}

// Texts are paused for a menu: a text restored meanwhile is paused as well.
bool gAllPaused = false;

} // namespace

TTextLine::TTextLine(const TBrelloquinObject& record, const TBrelloquinObject& text, TRuntimeFontList& fonts,
                     TMessageReceiver* receiver, TRuntimeCharacterBase* speaker, int alignment,
                     const TBrelloquinObject& font, const wxPoint& point, bool background)
    : TActiveTextRuntime(record, text, TNoStart())
    , fFonts(fonts)
{
    // The text starts once, in Setup, when its font and speaker are known: an invalid tag is
    // reported once and the speech is asked for with the receiver set.
    if (!IsEmpty())
        SetName(GetText().GetName());
    SetReceiver(receiver);
    Setup(speaker, alignment, font, point, background);
    AllLines().push_back(this);
}

TTextLine::TTextLine(const TBrelloquinObject& record, const TBrelloquinObject& text, TRuntimeFontList& fonts,
                     TMessageReceiver* receiver)
    : TActiveTextRuntime(record, text, TNoStart())
    , fFonts(fonts)
    , fPaused(gAllPaused)
{
    SetReceiver(receiver);
    AllLines().push_back(this);
}

TTextLine::~TTextLine()
{
    std::vector<TTextLine*>& lines = AllLines();
    // The pointer leaves the list before stopping, so no static walk reaches a line being
    // destroyed.
    lines.erase(std::remove(lines.begin(), lines.end(), this), lines.end());
    // Named explicitly so this class's Stop runs, which also ends the speaker's talk animation.
    TTextLine::Stop();
    if (!IsEmpty())
        Delete();
}

void TTextLine::Setup(TRuntimeCharacterBase* speaker, int alignment, const TBrelloquinObject& font,
                      const wxPoint& point, bool background)
{
    // A speaker's text takes the speaker's font and gets no stored point: PlaceAtSpeaker sets its
    // position at draw time.
    if (speaker)
    {
        SetLink(XN_TextFont, speaker->GetLink(XN_CharacterFont), true);
    }
    else
    {
        SetLink(XN_TextFont, font, true);
        SetPoint(XN_TextPosition, point, true);
    }
    Start();
    fPaused = false;
    SetBool(XN_TextBackground, background, true);
    fSpeaker = speaker;
    fAlignment = alignment;
    if (speaker)
        SetLink(XN_TextSpeaker, *speaker, true);
    else
        ClearLink(XN_TextSpeaker, true);
    // The speaker is stopped and made to talk only if the text is active after Start.
    if (speaker && IsActive())
    {
        speaker->Stop(true);
        speaker->ShowTalkAnimation();
    }
}

void TTextLine::Stop()
{
    TActiveTextRuntime::Stop();
    if (fSpeaker)
    {
        // fSpeaker is cleared before EndTalkAnimation, so during that call this line has no
        // speaker.
        TRuntimeCharacterBase* speaker = fSpeaker;
        fSpeaker = nullptr;
        speaker->EndTalkAnimation();
        ClearLink(XN_TextSpeaker, true);
    }
}

void TTextLine::NextSegment()
{
    TActiveTextRuntime::NextSegment();
    // A new segment has new lines, so its place beside the speaker is computed again at the next
    // draw.
    fPositioned = false;
    if (!GetString(XN_TextCurrentText).empty())
        BuildLines();
}

wxString TTextLine::ExpandBreaks(const wxString& text)
{
    wxString expanded = text;
    // For example "a<br/>b" becomes "a\nb".
    expanded.Replace("<br/>", "\n");
    return expanded;
}

void TTextLine::BuildLines()
{
    // Both lists are rebuilt together, so fLineWidths[i] is the width of fLines[i]; the font is
    // selected first so wrapping and measuring use TextFont.
    fLines.clear();
    fLineWidths.clear();
    fFonts.SelectFont(GetLink(XN_TextFont));
    fFonts.WrapText(ExpandBreaks(GetString(XN_TextCurrentText)), fLines);
    for (const wxString& line : fLines)
    {
        wxPoint size;
        fFonts.MeasureText(line, size);
        fLineWidths.push_back(size.x);
    }
}

void TTextLine::Draw(const TScrollView& sceneView, const TBrelloquinObject& shownScene)
{
    if (fPaused)
        return;
    fFonts.SelectFont(GetLink(XN_TextFont));
    const wxString text = ExpandBreaks(GetString(XN_TextCurrentText));
    if (text.empty())
        return;
    // A text without a speaker is drawn unwrapped at its stored position with visibility 1.0.
    if (!fSpeaker)
    {
        fFonts.DrawText(text, fAlignment, GetPoint(XN_TextPosition), 1.0f);
        return;
    }
    if (fSpeaker->GetLink(XN_CharacterScene) != shownScene)
        return;
    // A walking speaker moves, so its text is placed again every frame; otherwise only once per
    // segment or font change.
    if (fSpeaker->IsWalking() || !fPositioned)
        PlaceAtSpeaker(sceneView);
    // The position is in scene coordinates; the font's glyphs are placed through the scene view.
    fFonts.DrawLines(fLines, fLineWidths, fAlignment, GetPoint(XN_TextPosition), fSpeaker->GetVisibility());
}

void TTextLine::PlaceAtSpeaker(const TScrollView& sceneView)
{
    fPositioned = true;
    const wxPoint origin = sceneView.GetOrigin();
    const wxPoint scroll = sceneView.GetScrollPosition();
    // The frame as last drawn on the screen, in scene coordinates like the area.
    wxRect frame = fSpeaker->GetFrameRect();
    // The frame is moved into area coordinates (minus the view origin, plus the scroll position)
    // in 64 bits so extreme values do not overflow; bRight is the frame's last column.
    const int64_t bx = int64_t{frame.x} - origin.x + scroll.x;
    const int64_t by = int64_t{frame.y} - origin.y + scroll.y;
    const int64_t bRight = bx + frame.width - 1;

    wxPoint size;
    fFonts.MeasureLines(fLines, size);
    wxRect area;
    // A background text may use the whole scroll area; any other stays inside the visible part,
    // from the scroll position over the view size.
    if (GetBool(XN_TextBackground))
    {
        sceneView.GetScrollArea(area);
    }
    else
    {
        const wxPoint view = sceneView.GetViewSize();
        area = wxRect(scroll.x, scroll.y, view.x, view.y);
    }
    const int64_t rRight = int64_t{area.x} + area.width - 1;
    const int64_t rBottom = int64_t{area.y} + area.height - 1;

    int64_t tx, ty;
    // The usual place is centred above the frame: frame x 100, width 40, text width 60 gives tx =
    // 100 + 20 - 30 = 90 and ty = by minus the text height.
    if (by - size.y < area.y)
    {
        // No room above the speaker: beside it, on the side with more room.
        ty = by;
        // Room on the left is bx - area.x, on the right rRight - bRight; with more on the left the
        // text ends at bx, otherwise it starts at bRight.
        tx = bx - area.x > rRight - bRight ? bx - size.x : bRight;
    }
    else
    {
        tx = bx + (frame.width >> 1) - (size.x >> 1);
        ty = by - size.y;
    }
    // Then the text is pushed back inside the area on each axis.
    if (tx < area.x)
        tx = area.x;
    else if (tx + size.x - 1 > rRight)
        tx = rRight - size.x;
    if (ty < area.y)
        ty = area.y;
    else if (ty + size.y - 1 > rBottom)
        ty = rBottom - size.y;
    // The stored x is the text's centre (tx plus half the width) and y its top; ClampToInt brings
    // the 64-bit values back into int.
    SetPoint(XN_TextPosition, wxPoint(ClampToInt(tx + (size.x >> 1)), ClampToInt(ty)), true);
}

void TTextLine::SaveElapsed()
{
    // The segment timer keeps running through a menu pause, so the pause so far is taken off.
    int64_t elapsed = GetSegmentTimer().GetElapsed();
    if (fPaused)
        elapsed -= PauseTimer().GetElapsed();
    SetInt(XN_TextTimeElapsed, ClampToInt(elapsed), true);
}

void TTextLine::RestoreAfterLoad(TRuntimeCharacterBase* speaker)
{
    fPositioned = false;
    fSpeaker = speaker;
    // A paused text leaves the pause out when it resumes: the pause so far is added now.
    int64_t shown = GetInt(XN_TextTimeElapsed);
    if (fPaused)
        shown += PauseTimer().GetElapsed();
    // Restarting and shifting the start back by shown makes the timer read shown from now on.
    GetSegmentTimer().Restart();
    GetSegmentTimer().ShiftStart(ClampToInt(-shown));
    if (!GetString(XN_TextCurrentText).empty())
        BuildLines();
    ResumeSpeech();
}

void TTextLine::PauseAll()
{
    for (TTextLine* line : AllLines())
        line->fPaused = true;
    PauseTimer().Restart();
    gAllPaused = true;
}

void TTextLine::ResumeAll()
{
    // Each paused line's segment start moves forward by the pause length, so the pause does not
    // count for its segment; standing speakers resume talking.
    const int paused = PauseTimer().GetElapsed();
    for (TTextLine* line : AllLines())
    {
        if (!line->fPaused)
            continue;
        if (line->fSpeaker && !line->fSpeaker->IsWalking())
            line->fSpeaker->ShowTalkAnimation();
        line->fPaused = false;
        line->GetSegmentTimer().ShiftStart(paused);
    }
    gAllPaused = false;
}

void TTextLine::RestartTalkAnimations(const TBrelloquinObject& scene)
{
    // Walking speakers are skipped, as are speakers of other scenes.
    for (TTextLine* line : AllLines())
        if (line->fSpeaker && !line->fSpeaker->IsWalking() && line->fSpeaker->GetLink(XN_CharacterScene) == scene)
            line->fSpeaker->ShowTalkAnimation();
}
