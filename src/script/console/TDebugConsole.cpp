// TDebugConsole: construction, layout, the keys and the drawing of the console.
#include "script/console/TDebugConsole.h"

#include "data/files/GameXMLNames.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/game/TBrelloquinGame.h"
#include "engine/action/TAnimationList.h"
#include "engine/shell/PlayerStartup.h"
#include "engine/shell/TPlayerEngine.h"
#include "render/gl/TRenderer.h"
#include "render/gl/TRuntimeFontList.h"

#include <algorithm>

namespace {

// SDL 1.2 key symbols and modifier bits the console reads.
enum : int
{
    // Only these codes get their own handling in HandleKey; any other code falls to TypeCharacter
    // with its character.
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyReturn = 13,
    kKeyEscape = 27,
    kKeyDelete = 127,
    kKeyUp = 273,
    kKeyDown = 274,
    kKeyRight = 275,
    kKeyLeft = 276,
    kKeyHome = 278,
    kKeyEnd = 279,
    kKeyPageUp = 280,
    kKeyPageDown = 281,
    // Left and right Ctrl bits together, so either Ctrl key counts; only left Alt switches Up and
    // Down to the history.
    kModCtrl = 0x40 | 0x80,
    kModLeftAlt = 0x100,
};
// The engine hands a key release on as a press with this added to its key code.
constexpr int kKeyReleaseOffset = 10000;
// Ctrl+End asks for this page; the draw brings it to the last one.
constexpr int kLastPage = 65535;

// Null while there is no engine; callers then draw and measure nothing.
TRuntimeFontList* FontList()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    return engine ? engine->GetFontList() : nullptr;
}

} // namespace

TDebugConsole::TDebugConsole()
{
    Reset();
}

void TDebugConsole::SetMessageLog(const wxFileName& path, std::function<bool()> clear)
{
    fLogPath = path;
    fClearLog = std::move(clear);
    // Marks that a log path and a clear callback have been supplied.
    fLogSet = true;
}

void TDebugConsole::UpdateLayout()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    if (engine && engine->GetGameDatabase())
    {
        TBrelloquinObject game;
        engine->GetGameDatabase()->GetGameObject(game);
        const int width = game.GetPoint(XN_GameWindowResolution).x;
        // Margin by game width: 1024 and wider get 30, 800 to 1023 get 20; narrower windows and a
        // missing database keep the margin already set. ApplyFont then recounts the rows for the
        // new margin.
        if (width >= 1024)
            fMargin = wxPoint(30, 30);
        else if (width >= 800)
            fMargin = wxPoint(20, 20);
    }
    ApplyFont();
}

int TDebugConsole::LineHeight() const
{
    // A game without fonts still pages and lists one line at a time.
    TRuntimeFontList* fonts = FontList();
    // The floor of 1 also keeps the divisions in ApplyFont and DrawOutput from dividing by zero.
    return std::max(1, fonts ? fonts->GetLineHeight() : 0);
}

void TDebugConsole::ApplyFont()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    TRuntimeFontList* fonts = FontList();
    if (fonts)
        fonts->SelectFontByIndex(fConsoleFont);
    const int lineHeight = LineHeight();
    int height = 0;
    if (engine && engine->GetGameDatabase())
    {
        TBrelloquinObject game;
        engine->GetGameDatabase()->GetGameObject(game);
        height = game.GetPoint(XN_GameWindowResolution).y;
    }
    // Rows left below the margin and three line heights; with height 768, margin 30 and lines of
    // 16: (768 - 30 - 48) / 16 = 43. The 64-bit arithmetic cannot overflow, and the clamp keeps at
    // least one row when the height is 0 because no database is loaded.
    const int64_t rows = (int64_t{height} - fMargin.y - 3 * int64_t{lineHeight}) / lineHeight;
    fMaxRows = static_cast<int>(std::clamp<int64_t>(rows, 1, INT32_MAX));
}

// Clears the typed line and its parse, but keeps the output lines, the history, the viewer and
// whether the console is open.
void TDebugConsole::Reset()
{
    fInputLine.clear();
    for (wxString& argument : fArguments)
        argument.clear();
    fValueText.clear();
    fCursor = 0;
    fInputScroll = 0;
    fVerb = eNoVerb;
    fObject = eNoObject;
    fSwitch = eNoSwitch;
    fTraceKind = 0;
    fOutputPage = 0;
    fExtraWords = false;
    fBlinkTimer.Restart();
    fCursorVisible = true;
    fCompletionToken = 0;
    fSceneArgument = -1;
    // One token kind: the first token is completed from the verbs.
    fTokenKinds.assign(1, eKindVerbs);
    fSelectedRow = 0;
    fListXPending = true;
}

int TDebugConsole::LastViewerIndex() const
{
    // The highest index the viewer can show, 0 when it has no pages or animations.
    if (fViewer == eTextureViewer)
        return std::max(0, TRenderer::GetTexturePageCount() - 1);
    return std::max(0, TAnimationList::Get().GetAnimationCount() - 1);
}

void TDebugConsole::HideList()
{
    fCandidates.clear();
    fShownCount = 0;
    fFirstShown = 0;
    fSelectedRow = 0;
}

void TDebugConsole::RecallHistory(int position)
{
    fHistoryPosition = position;
    // The position must lie inside the history; StepHistory keeps it between 0 and the newest
    // entry.
    fInputLine = fHistory[static_cast<size_t>(position)];
    fCursor = static_cast<int>(fInputLine.length());
    HideList();
}

void TDebugConsole::InsertCharacter(wxUniChar character)
{
    fInputLine.insert(static_cast<size_t>(fCursor), 1, character);
    ++fCursor;
}

void TDebugConsole::OnReturn()
{
    // The history gets the line as typed, taken before parsing and executing run.
    const wxString line = fInputLine;
    ParseVerb();
    Execute();
    fHistory.Add(line);
    // At most kMaxHistory lines; the oldest, at index 0, go first.
    while (fHistory.size() > kMaxHistory)
        fHistory.RemoveAt(0);
    // Position 0 makes the next Alt+Up recall the newest line.
    fHistoryPosition = 0;
    // Read before Reset, which sets the verb to eNoVerb. PRINT, HELP and SHOW TEXTURES leave their
    // output visible; every other command reopens the verb list over it.
    const bool keepsOutput = fVerb == ePrint || fVerb == eHelp || (fVerb == eShow && fObject == eTextures);
    Reset();
    if (!keepsOutput)
        BuildCandidates(eKindVerbs);
}

bool TDebugConsole::HandleKey(uint16_t character, int keyCode, int modifiers)
{
    // A closed console takes only Tab, and not in composed mode; false lets the engine handle the
    // key.
    if (!fOpen)
        return OpenOnTab(keyCode);
    // A release reaches the console as a press shifted by the release offset: taken, no effect.
    if (keyCode >= kKeyReleaseOffset)
        return true;

    TKeyEffect effect;
    switch (keyCode)
    {
    case kKeyReturn:
    case kKeyTab:
    case kKeyEscape:
        effect = HandleCommandKey(keyCode);
        if (effect.closed)
            return true;
        break;
    case kKeyBackspace:
    case kKeyDelete:
        effect = DeleteCharacter(keyCode == kKeyBackspace);
        break;
    case kKeyLeft:
    case kKeyRight:
    case kKeyHome:
    case kKeyEnd:
        MoveCursor(keyCode, (modifiers & kModCtrl) != 0);
        break;
    case kKeyUp:
    case kKeyDown:
        // Without left Alt the keys move the list selection; with it they step the history, if
        // there is one.
        if ((modifiers & kModLeftAlt) == 0)
            StepSelection(keyCode == kKeyUp);
        else if (!fHistory.empty())
            StepHistory(keyCode == kKeyUp);
        break;
    case kKeyPageUp:
    case kKeyPageDown:
        TurnPage(keyCode == kKeyPageDown);
        break;
    default:
        effect = TypeCharacter(character);
        break;
    }
    FollowWithCompletion(effect);
    // Every key is reported as taken while the console is open.
    return true;
}

bool TDebugConsole::OpenOnTab(int keyCode)
{
    if (keyCode != kKeyTab || TComposedFileRegistry::IsComposedMode())
        return false;
    fOpen = true;
    Reset();
    // Opening clears the output of the last session.
    fOutputLines.clear();
    BuildCandidates(eKindVerbs);
    return true;
}

TDebugConsole::TKeyEffect TDebugConsole::HandleCommandKey(int keyCode)
{
    TKeyEffect effect;
    // Escape hides a shown list, else clears the line. With a list shown, Return and Tab accept
    // its selection; without one, Return runs the line and Tab closes the console.
    const bool listShown = fShownCount > 0;
    if (keyCode == kKeyEscape)
    {
        if (listShown)
            HideList();
        else
            Reset();
    }
    else if (listShown)
        effect.accept = true;
    else if (keyCode == kKeyReturn)
        OnReturn();
    else
    {
        fOpen = false;
        effect.closed = true;
    }
    return effect;
}

TDebugConsole::TKeyEffect TDebugConsole::DeleteCharacter(bool beforeCursor)
{
    TKeyEffect effect;
    // Backspace deletes before the cursor, Delete at it: with "AB" and the cursor at 2, Backspace
    // erases B and leaves the cursor at 1, while Delete finds nothing at 2 and changes nothing.
    const int at = beforeCursor ? fCursor - 1 : fCursor;
    if (at < 0 || at >= static_cast<int>(fInputLine.length()))
        return effect;
    fInputLine.erase(static_cast<size_t>(at), 1);
    // An emptied line recomputes the list from scratch instead of filtering it.
    fCursor = at;
    (fInputLine.empty() ? effect.recompute : effect.textChanged) = true;
    return effect;
}

TDebugConsole::TKeyEffect TDebugConsole::TypeCharacter(uint16_t character)
{
    TKeyEffect effect;
    // Code 0, and any code from 0x8000 up that turns negative as int16_t, inserts nothing.
    if (static_cast<int16_t>(character) <= 0)
        return effect;
    InsertCharacter(wxUniChar(character));
    effect.textChanged = true;
    effect.blankTyped = character == ' ';
    return effect;
}

void TDebugConsole::MoveCursor(int keyCode, bool ctrl)
{
    const int length = static_cast<int>(fInputLine.length());
    switch (keyCode)
    {
    case kKeyLeft:
    case kKeyRight:
    {
        const int to = fCursor + (keyCode == kKeyLeft ? -1 : 1);
        // Left and Right stop at the line's ends and hide the list on a move.
        if (to >= 0 && to <= length)
        {
            fCursor = to;
            HideList();
        }
        break;
    }
    case kKeyHome:
        // Home and End move the cursor; with Ctrl they jump to the first or last viewer index or
        // output page. kLastPage is brought to the real last page by DrawOutput.
        if (!ctrl)
            fCursor = 0;
        else if (fViewer != eOutputViewer)
            fViewerIndex = 0;
        else
            fOutputPage = 0;
        break;
    default:
        if (!ctrl)
            fCursor = length;
        else if (fViewer != eOutputViewer)
            fViewerIndex = LastViewerIndex();
        else
            fOutputPage = kLastPage;
        break;
    }
}

void TDebugConsole::StepSelection(bool up)
{
    // Up stops at row 0; Down stops at the last shown row and at fMaxRows - 1, the last row that
    // fits.
    if (up && fSelectedRow > 0)
        --fSelectedRow;
    else if (!up && fSelectedRow < fShownCount - 1 && fSelectedRow < fMaxRows - 1)
        ++fSelectedRow;
}

void TDebugConsole::StepHistory(bool older)
{
    const int newest = static_cast<int>(fHistory.size()) - 1;
    // Older counts down and wraps: with three lines and position 0 it recalls 2, then 1, then 0,
    // then 2 again; newer wraps from the newest back to 0.
    if (older)
        RecallHistory(fHistoryPosition <= 0 ? newest : std::min(fHistoryPosition - 1, newest));
    else
        RecallHistory(fHistoryPosition >= newest ? 0 : fHistoryPosition + 1);
}

void TDebugConsole::TurnPage(bool forward)
{
    if (fViewer != eOutputViewer)
    {
        // Viewers page within 0 to LastViewerIndex; the output page only stops at INT32_MAX here
        // and is clamped when drawn.
        if (!forward && fViewerIndex > 0)
            --fViewerIndex;
        else if (forward && fViewerIndex < LastViewerIndex())
            ++fViewerIndex;
    }
    else if (!forward && fOutputPage > 0)
        --fOutputPage;
    else if (forward && fOutputPage < INT32_MAX)
        ++fOutputPage;
}

void TDebugConsole::FollowWithCompletion(TKeyEffect effect)
{
    const TToken token = LocateToken();
    // A blank typed outside a token starts a new token: the list is recomputed and re-anchored at
    // the cursor. A change in a token other than the one being completed hides the list.
    if (effect.blankTyped && !token.inside)
    {
        effect.recompute = true;
        fListXPending = true;
    }
    else if (effect.textChanged && token.index != fCompletionToken)
        HideList();

    if (effect.accept)
        AcceptCandidate();
    else if (effect.recompute)
        Recompute();
    else if (effect.textChanged)
        FilterCandidates(token.text);
}

int TDebugConsole::TextWidth(const wxString& text) const
{
    TRuntimeFontList* fonts = FontList();
    if (!fonts)
        return 0;
    wxPoint size(0, 0);
    fonts->MeasureText(text, size);
    return size.x;
}

void TDebugConsole::DrawLine(const wxString& text, int x, int y, float alpha)
{
    if (TRuntimeFontList* fonts = FontList())
        fonts->DrawText(text, TRuntimeFont::eAlignLeft, wxPoint(x, y), alpha);
}

void TDebugConsole::Draw()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    TRenderer* renderer = TRenderer::GetRenderer();
    if (!fOpen || !engine || !renderer)
        return;
    // Makes the engine's context current, then selects the console font for the text measured and
    // drawn below.
    engine->MakeCurrent();
    if (TRuntimeFontList* fonts = FontList())
        fonts->SelectFontByIndex(fConsoleFont);
    const int lineHeight = LineHeight();
    int windowWidth = 0;
    int windowHeight = 0;
    engine->GetWindowSize(windowWidth, windowHeight);

    const int before = TextWidth(fInputLine.Left(static_cast<size_t>(fCursor)));
    // The line scrolls by half a window when the cursor passes 80 % of the width, and back by half
    // when it falls below 20 %: width 800, text before the cursor 700 wide and scroll 0 gives 700
    // > 640, so the scroll becomes 400.
    if (before - fInputScroll > static_cast<int>(0.8 * windowWidth))
        fInputScroll += windowWidth / 2;
    else if (before - fInputScroll < static_cast<int>(0.2 * windowWidth) && fInputScroll > 0)
        fInputScroll = std::max(0, fInputScroll - windowWidth / 2);

    renderer->FillRect(wxRect(0, fMargin.y, windowWidth, lineHeight), fCommandBackgroundColour,
                       fCommandBackgroundAlpha);
    const int promptX = fMargin.x - fInputScroll;
    DrawLine(">", promptX, fMargin.y, fConsoleAlpha);
    const int textX = promptX + TextWidth("> ");
    DrawLine(fInputLine, textX, fMargin.y, fConsoleAlpha);

    // The toggle happens only inside Draw, at most once per call after kBlinkMs has passed.
    if (fBlinkTimer.GetElapsed() > kBlinkMs)
    {
        fBlinkTimer.Restart();
        fCursorVisible = !fCursorVisible;
    }
    if (fCursorVisible)
        DrawLine("_", textX + before, fMargin.y, fConsoleAlpha);
    // Fixed once per anchoring, so the list stays put while the token grows.
    if (fListXPending)
    {
        fListX = textX + before;
        fListXPending = false;
    }

    switch (fViewer)
    {
    case eTextureViewer:
        DrawTextureViewer(lineHeight);
        break;
    case eAnimationViewer:
        DrawAnimationViewer(lineHeight);
        break;
    default:
        DrawOutput(lineHeight, windowWidth, windowHeight);
        break;
    }
    if (fShownCount > 0)
        DrawCompletion(lineHeight);
}

void TDebugConsole::DrawOutput(int lineHeight, int windowWidth, int windowHeight)
{
    // Output lines below the input line: height 600, margin 20 and lines of 16 give (600 - 20 -
    // 16) / 16 = 35, at least 1.
    const int perPage = std::max(1, (windowHeight - fMargin.y - lineHeight) / lineHeight);
    const int64_t count = static_cast<int64_t>(fOutputLines.size());
    // A page past the end goes to the last page, which is how kLastPage and a PageDown beyond the
    // end resolve: 100 lines at 35 a page give page 99 / 35 = 2.
    if (int64_t{fOutputPage} * perPage >= count)
        fOutputPage = count > 0 ? static_cast<int>((count - 1) / perPage) : 0;
    if (count == 0)
        return;
    // Rounded up: 100 lines make 3 pages, the last showing 100 - 70 = 30 lines.
    const int64_t pages = (count + perPage - 1) / perPage;
    const wxString pageText = wxString::Format("Page %d/%lld", fOutputPage + 1, static_cast<long long>(pages));
    DrawLine(pageText, windowWidth - fMargin.x - TextWidth(pageText), fMargin.y, fConsoleAlpha);

    const int64_t first = int64_t{fOutputPage} * perPage;
    const int shown = static_cast<int>(std::min<int64_t>(perPage, count - first));
    const int top = fMargin.y + lineHeight;
    if (TRenderer* renderer = TRenderer::GetRenderer())
        renderer->FillRect(wxRect(0, top, windowWidth, shown * lineHeight), fBackgroundColour, fBackgroundAlpha);
    for (int row = 0; row < shown; ++row)
        DrawLine(fOutputLines[static_cast<size_t>(first + row)], fMargin.x, top + row * lineHeight, fConsoleAlpha);
}

void TDebugConsole::DrawTextureViewer(int lineHeight)
{
    TRenderer* renderer = TRenderer::GetRenderer();
    int y = fMargin.y + lineHeight;
    DrawLine(wxString::Format("Texture Index: %d/%d", fViewerIndex + 1, TRenderer::GetTexturePageCount()),
             fMargin.x, y, fConsoleAlpha);
    y += lineHeight;
    wxPoint position(fMargin.x, y);
    wxString text;
    if (renderer && renderer->DrawTexturePage(fViewerIndex, position, fBackgroundColour, fBackgroundAlpha, text))
        DrawLine(text, position.x, position.y, fConsoleAlpha);
    else
        DrawLine("Texture Is Empty", fMargin.x, y, fConsoleAlpha);
}

void TDebugConsole::DrawAnimationViewer(int lineHeight)
{
    const TAnimationList& animations = TAnimationList::Get();
    const int count = animations.GetAnimationCount();
    // Clamps an index left over from a longer animation list.
    if (fViewerIndex >= count)
        fViewerIndex = std::max(0, count - 1);
    int y = fMargin.y + lineHeight;
    DrawLine(wxString::Format("Animation: %d/%d", fViewerIndex + 1, count), fMargin.x, y, fConsoleAlpha);
    wxPoint position(fMargin.x, y + lineHeight);
    wxArrayString lines;
    animations.DrawAnimationDetails(fViewerIndex, position, fBackgroundColour, fBackgroundAlpha, lines, true);
    lines.Add("");
    lines.Add(FormatAnimationsMemory());
    for (size_t i = 0; i < lines.size(); ++i)
        DrawLine(lines[i], position.x, position.y + static_cast<int>(i) * lineHeight, fConsoleAlpha);
}

void TDebugConsole::DrawCompletion(int lineHeight)
{
    TRenderer* renderer = TRenderer::GetRenderer();
    if (!renderer)
        return;
    // Rows beyond fMaxRows are cut and replaced by one "..." row.
    const int rows = std::min(fShownCount, fMaxRows);
    const bool overflow = fShownCount > fMaxRows;
    const int total = rows + (overflow ? 1 : 0);
    int width = 0;
    // The width covers all fShownCount candidates from fFirstShown, drawn or not, so fFirstShown +
    // fShownCount must not pass the end of fCandidates.
    for (int i = 0; i < fShownCount; ++i)
        width = std::max(width, TextWidth(fCandidates[static_cast<size_t>(fFirstShown + i)]));
    const int x = fListX;
    const int y = fMargin.y + lineHeight + 2;
    const int height = total * lineHeight;

    // A one-pixel frame outside the list: top, bottom, left and right.
    renderer->FillRect(wxRect(x - 1, y - 1, width + 2, 1), fFrameColour, 1.0f);
    renderer->FillRect(wxRect(x - 1, y + height, width + 2, 1), fFrameColour, 1.0f);
    renderer->FillRect(wxRect(x - 1, y, 1, height), fFrameColour, 1.0f);
    renderer->FillRect(wxRect(x + width, y, 1, height), fFrameColour, 1.0f);
    for (int row = 0; row < rows; ++row)
    {
        const bool selected = row == fSelectedRow;
        renderer->FillRect(wxRect(x, y + row * lineHeight, width, lineHeight),
                           selected ? fSelectedColour : fListColour, selected ? fSelectedAlpha : fListAlpha);
    }
    if (overflow)
    {
        renderer->FillRect(wxRect(x, y + rows * lineHeight, width, lineHeight), fFrameColour, fListAlpha);
        DrawLine("...", x, y + rows * lineHeight, 1.0f);
    }
    // The text is drawn after every fill so that no background covers it.
    for (int row = 0; row < rows; ++row)
        DrawLine(fCandidates[static_cast<size_t>(fFirstShown + row)], x, y + row * lineHeight, 1.0f);
}

wxString TDebugConsole::FormatAnimationsMemory()
{
    return "Total size of all active animations in graphics memory: " +
           TAnimationList::FormatMemory(TAnimationList::Get().GetAnimationsMemory());
}
