// TDebugConsole: the developer's overlay in the game window of an unpacked game. Tab opens it; it
// takes every key while open, reads a command line (verb, object keyword, arguments) with keyword
// and name completion, runs the command against the engine, the action and animation lists, the
// database or the Lua state, and shows the reply in pages of output lines, or a texture or animation
// viewer in their place.
#pragma once

#include "data/files/TPerfTimer.h"
#include "data/model/TObjectList.h"
#include "engine/shell/TConsoleService.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

class TDebugConsole : public TConsoleService
{
public:
    enum EVerb
    {
        eNoVerb = 0,
        eChange,
        eSet,
        ePrint,
        eShow,
        eClear,
        eAdd,
        eRemove,
        eExec,
        eHelp,
    };
    // Object keywords of every verb (one numbering for all verbs).
    enum EObject
    {
        eNoObject = 0,
        eCharacter,
        eScene,
        eCondition,
        eValue,
        eCharacterToObject,
        eCharacterToScene,
        eOutfit,
        eCharacterToSceneObject,
        eTrace,
        eConsoleAlpha,
        eConsoleFont,
        eConsoleBgColor,
        eConsoleBgAlpha,
        eConsoleCommandBgColor,
        eConsoleCommandBgAlpha,
        eConsoleTextWrap,
        eCurrentCharacter,
        eAnimations,
        eActions,
        eCache,
        eLog,
        eTextures,
        eSounds,
        eConditions,
        eValues,
        eScenes,
        eCharacters,
        eObjectAnimation,
        eCharacterAnimation,
        eAnimationDetails,
        eItem,
        eAction,
        eAnimation,
    };
    // Switch words: ON and TRUE, OFF and FALSE.
    enum ESwitch
    {
        eNoSwitch = 0,
        eSwitchOn = 1,
        eSwitchOff = 2,
    };
    // What the console shows below its command line.
    enum EViewer
    {
        eOutputViewer = 0,
        eTextureViewer = 1,
        eAnimationViewer = 2,
    };
    // What the completion list offers for one token of the command.
    enum ECandidateKind
    {
        eKindNone = 0,
        eKindVerbs,
        eKindVerbObjects,
        eKindTruth,
        eKindSwitch,
        eKindCharacters,
        eKindScenes,
        eKindObjects,
        eKindSceneObjects,
        eKindAnimatedSceneObjects,
        eKindConditions,
        eKindValues,
        eKindCharacterAnimations,
        eKindObjectAnimations,
        eKindItems,
        eKindRunningActions,
        eKindAnimationInstances,
        eKindOutfits,
        eKindTraceKinds,
        eKindClearObjects,
        eKindNumbers,
        eKindColours,
    };

    static constexpr size_t kMaxHistory = 25;
    static constexpr int kBlinkMs = 400;

    TDebugConsole();

    // The engine's slot.
    bool HandleKey(uint16_t character, int keyCode, int modifiers) override;
    void Draw() override;
    void UpdateLayout() override;

    // Selects the console font and fits the completion list to the window.
    void ApplyFont();
    // Empties the line and the parse and completion state; history, output and viewer stay.
    void Reset();

    // The command language.
    void ParseVerb();
    void Execute();
    void PrintHelp();

    // Completion.
    void BuildCandidates(ECandidateKind kind);
    void BuildTokenKinds();
    // The token at the cursor: its number on the line, where it starts and ends (its quotes
    // included), its text up to the next blank or closing quote, and whether the cursor is inside
    // it (outside, the cursor stands between tokens and the text is empty).
    struct TToken
    {
        int index = 0;
        size_t start = 0;
        size_t end = 0;
        wxString text;
        bool inside = false;
    };
    TToken LocateToken() const;
    void FilterCandidates(const wxString& prefix);

    // "Total size of all active animations in graphics memory: " and the figure.
    static wxString FormatAnimationsMemory();
    // The object of the table named so in the engine's game; empty when there is none.
    static TBrelloquinObject FindByName(int table, const wxString& name);
    // The objects of a table of the engine's game, in table order.
    static TObjectList TableObjects(int table);
    // The value of a colour name (any case); false for a word that names no colour.
    static bool FindColourName(const wxString& name, int& colour);

    // The message log the console prints and clears: its path, and the operation that empties it
    // through the file the log writes. Start-up's log unless set.
    void SetMessageLog(const wxFileName& path, std::function<bool()> clear);

    // State, for the engine and its tests.
    bool IsOpen() const { return fOpen; }
    const wxString& GetInputLine() const { return fInputLine; }
    int GetCursor() const { return fCursor; }
    const wxArrayString& GetOutputLines() const { return fOutputLines; }
    const wxArrayString& GetHistory() const { return fHistory; }
    int GetOutputPage() const { return fOutputPage; }
    int GetViewer() const { return fViewer; }
    int GetViewerIndex() const { return fViewerIndex; }
    int GetVerb() const { return fVerb; }
    int GetObject() const { return fObject; }
    int GetSwitch() const { return fSwitch; }
    int GetTraceKind() const { return fTraceKind; }
    const wxString& GetArgument(int slot) const { return fArguments[slot]; }
    const wxString& GetValueText() const { return fValueText; }
    bool HasExtraWords() const { return fExtraWords; }
    bool GetTextWrap() const { return fTextWrap; }
    int GetConsoleFont() const { return fConsoleFont; }
    float GetConsoleAlpha() const { return fConsoleAlpha; }
    float GetBackgroundAlpha() const { return fBackgroundAlpha; }
    float GetCommandBackgroundAlpha() const { return fCommandBackgroundAlpha; }
    int GetBackgroundColour() const { return fBackgroundColour; }
    int GetCommandBackgroundColour() const { return fCommandBackgroundColour; }
    wxPoint GetMargin() const { return fMargin; }
    int GetMaxRows() const { return fMaxRows; }
    int GetSelectedRow() const { return fSelectedRow; }
    const std::vector<int>& GetTokenKinds() const { return fTokenKinds; }
    // The candidates the list shows now (empty while it is hidden).
    wxArrayString GetShownCandidates() const;

private:
    // Word reading over the rest of the line being parsed.
    wxString ReadWord();
    void ReadArgument(int slot);
    void ReadValueWord();
    void ReadObjectWord();
    // The words that follow the object keyword, by object (and verb).
    void ReadObjectArguments();
    // A switch word given as its off and on words (OFF and ON, FALSE and TRUE).
    void ReadSwitchWord(const char* const (&offOn)[2]);
    void ReadTraceWord();

    // The commands, by verb (TDebugConsoleCommands.cpp).
    void ExecuteChange();
    void ExecuteSet();
    void ExecuteSetCondition();
    void ExecuteSetValue();
    void ExecuteSetPlacement();
    // The character and the object a placement names; else the reply that says why not.
    wxString FindPlacement(TBrelloquinObject& character, TBrelloquinObject& target) const;
    void ExecuteSetOutfit();
    void ExecuteSetTrace();
    void ExecuteSetConsole();
    void ExecutePrint();
    void ExecuteShow();
    void ExecuteClear();
    void ExecuteItem(bool add);
    void ExecuteRemove();
    void ExecuteScript();
    void Reply(const wxString& line) { fOutputLines.Add(line); }
    void ReplyNotFound(const wxString& name);
    static wxString NotFoundText(const wxString& name);
    void WrapOutput();

    // What a key did to the command line, for the completion list that follows every key.
    struct TKeyEffect
    {
        bool textChanged = false;
        bool blankTyped = false;
        bool recompute = false;
        bool accept = false;
        // The console closed: the list stays as it was.
        bool closed = false;
    };

    // The steps of BuildCandidates: the fixed words of a kind (false for a kind whose candidates
    // are objects), and the objects whose names a kind offers, in their list order.
    bool AddWordCandidates(ECandidateKind kind);
    TObjectList CandidateObjects(ECandidateKind kind) const;

    // The key table's steps.
    bool OpenOnTab(int keyCode);
    // Return, Tab and Escape: take the selected entry, run the line, close, hide the list or clear.
    TKeyEffect HandleCommandKey(int keyCode);
    TKeyEffect DeleteCharacter(bool beforeCursor);
    TKeyEffect TypeCharacter(uint16_t character);
    // Left, Right, Home and End; with Ctrl, Home and End go to the first or last page or picture.
    void MoveCursor(int keyCode, bool ctrl);
    void StepSelection(bool up);
    void StepHistory(bool older);
    void TurnPage(bool forward);
    void FollowWithCompletion(TKeyEffect effect);
    void OnReturn();
    void AcceptCandidate();
    void Recompute();
    void HideList();
    void RecallHistory(int position);
    void InsertCharacter(wxUniChar character);
    int LastViewerIndex() const;
    int LineHeight() const;

    // The drawing steps.
    void DrawOutput(int lineHeight, int windowWidth, int windowHeight);
    void DrawTextureViewer(int lineHeight);
    void DrawAnimationViewer(int lineHeight);
    void DrawCompletion(int lineHeight);
    void DrawLine(const wxString& text, int x, int y, float alpha);
    int TextWidth(const wxString& text) const;

    wxArrayString fHistory;
    int fHistoryPosition = 0;
    int fOutputPage = 0;
    wxArrayString fOutputLines;
    bool fOpen = false;
    wxString fInputLine;
    wxString fArguments[3];
    wxString fValueText;
    bool fExtraWords = false;
    int fCursor = 0;
    int fInputScroll = 0;
    TPerfTimer fBlinkTimer;
    bool fCursorVisible = true;
    bool fTextWrap = true;
    int fConsoleFont = 0;
    float fConsoleAlpha = 1.0f;
    float fBackgroundAlpha = 0.6f;
    float fCommandBackgroundAlpha = 0.7f;
    int fBackgroundColour = 0xFF0000;
    int fCommandBackgroundColour = 0xA00000;
    wxPoint fMargin{10, 10};
    int fVerb = eNoVerb;
    int fObject = eNoObject;
    int fSwitch = eNoSwitch;
    int fTraceKind = 0;
    int fViewer = eOutputViewer;
    int fViewerIndex = 0;

    // Completion state.
    int fCompletionToken = 0;
    int fSceneArgument = -1;
    std::vector<int> fTokenKinds;
    wxArrayString fCandidates;
    int fShownCount = 0;
    int fFirstShown = 0;
    int fListX = 0;
    bool fListXPending = true;
    int fSelectedRow = 0;
    int fMaxRows = 1;

    int fListColour = 0x000000;
    int fSelectedColour = 0x0000D0;
    int fFrameColour = 0xA0A0A0;
    float fListAlpha = 0.7f;
    float fSelectedAlpha = 0.9f;

    // The rest of the line while it is parsed.
    wxString fRest;
    wxFileName fLogPath;
    std::function<bool()> fClearLog;
    bool fLogSet = false;
};
