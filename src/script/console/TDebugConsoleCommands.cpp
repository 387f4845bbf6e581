// TDebugConsole: reading a command line into the parse fields and running the command.
#include "script/console/ConsoleWords.h"
#include "script/console/TDebugConsole.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/game/kinds/core/TValue.h"
#include "data/game/kinds/story/TCondition.h"
#include "data/game/kinds/world/TCharacter.h"
#include "data/game/kinds/world/TScene.h"
#include "data/model/TObjectList.h"
#include "engine/action/AnimationPlayback.h"
#include "engine/action/TActionList.h"
#include "engine/action/TAnimationList.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/scene/TraceFlags.h"
#include "engine/shell/PlayerStartup.h"
#include "engine/shell/TPlayerEngine.h"
#include "render/gl/TRenderer.h"
#include "render/gl/TRuntimeFontList.h"
#include "render/sound/TSoundSystem.h"
#include "script/lua/TLuaHost.h"

#include <wx/ffile.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>

using namespace consolewords;

namespace {

// Removes only leading space characters, not tabs or other white space. Trailing blanks stay, so
// callers trim again after taking a word.
void TrimBlanks(wxString& text)
{
    size_t blanks = 0;
    while (blanks < text.length() && text[blanks] == ' ')
        ++blanks;
    text.erase(0, blanks);
}

// The whole text as a 32-bit integer in the base: leading white space and a sign allowed, nothing
// after the digits, no overflow.
bool ReadWholeInt(const wxString& text, int base, long long& value)
{
    const std::string utf8 = text.utf8_string();
    if (utf8.empty())
        return false;
    const char* begin = utf8.c_str();
    char* end = nullptr;
    // errno is cleared first because strtoll reports overflow only by setting ERANGE. A leftover
    // value from an earlier call would otherwise reject a good number.
    errno = 0;
    value = std::strtoll(begin, &end, base);
    // end != begin rejects text with no digits, and *end == '\0' rejects anything after them,
    // trailing blanks included. So "12" passes while "12 " and "12a" fail. "3000000000" passes
    // strtoll but fails the INT_MAX bound.
    return end != begin && *end == '\0' && errno == 0 && value >= INT_MIN && value <= INT_MAX;
}

// Both bounds are inclusive, so ReadNumberInRange("100", 0, 100, v) sets v to 100. On failure the
// value is left untouched.
bool ReadNumberInRange(const wxString& text, long long low, long long high, int& value)
{
    long long read = 0;
    if (!ReadWholeInt(text, 10, read) || read < low || read > high)
        return false;
    value = static_cast<int>(read);
    return true;
}

// A colour name, or RRGGBB hexadecimal stored as 0x00BBGGRR.
bool ReadColour(const wxString& text, int& colour)
{
    if (TDebugConsole::FindColourName(text, colour))
        return true;
    long long read = 0;
    if (!ReadWholeInt(text, 16, read))
        return false;
    // Masking keeps the low 24 bits, then red and blue swap places. For "FF8000", rgb is 0xFF8000:
    // blue 0x00 moves to bits 16-23, green 0x80 stays, red 0xFF moves to bits 0-7, so colour is
    // 0x0080FF. Base 16 strtoll also accepts a 0x prefix, so "0xFF8000" reads the same.
    const uint32_t rgb = static_cast<uint32_t>(read) & 0xFFFFFFu;
    colour = static_cast<int>(((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | (rgb >> 16));
    return true;
}

// The console's settings that take a value word (a number or a colour).
constexpr int kConsoleValueSettings[] = {
    TDebugConsole::eConsoleAlpha,   TDebugConsole::eConsoleFont,           TDebugConsole::eConsoleBgColor,
    TDebugConsole::eConsoleBgAlpha, TDebugConsole::eConsoleCommandBgColor, TDebugConsole::eConsoleCommandBgAlpha,
};

// Parsing and dispatch both ask this table. A setting listed here therefore both reads a value
// word after its keyword and reaches ExecuteSetConsole under SET.
bool IsConsoleValueSetting(int object)
{
    return std::find(std::begin(kConsoleValueSettings), std::end(kConsoleValueSettings), object) !=
           std::end(kConsoleValueSettings);
}

// Null when there is no engine or the engine has no database; the lookups below then find nothing.
TBrelloquinGame* Game()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    return engine ? engine->GetGameDatabase() : nullptr;
}

bool FindInTable(int table, const wxString& name, TBrelloquinObject& found)
{
    // Success is judged only by the returned object being non-empty, so a missing game and an
    // unknown name give the same result.
    found = TDebugConsole::FindByName(table, name);
    return !found.IsEmpty();
}

// The scene object of the scene named so, in list order.
bool FindSceneObject(const TBrelloquinObject& scene, const wxString& name, TBrelloquinObject& found)
{
    return !scene.IsEmpty() && scene.FindLinkedByName(name, XN_SceneObjects, found) && !found.IsEmpty();
}

TBrelloquinObject CurrentCharacterObject()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    TRuntimeCharacterBase* current = engine ? engine->GetCurrentCharacter() : nullptr;
    // Yields an empty object when there is no engine or no current character; callers test it with
    // IsEmpty.
    return current ? TBrelloquinObject(*current) : TBrelloquinObject();
}

} // namespace

TBrelloquinObject TDebugConsole::FindByName(int table, const wxString& name)
{
    TBrelloquinObject found;
    // With no game, found stays default-constructed, which callers treat as not found.
    if (TBrelloquinGame* game = Game())
        game->FindObjectByName(name, table, found);
    return found;
}

TObjectList TDebugConsole::TableObjects(int table)
{
    TObjectList objects;
    if (TBrelloquinGame* game = Game())
        game->GetObjects(table, objects, false);
    return objects;
}

bool TDebugConsole::FindColourName(const wxString& name, int& colour)
{
    // Names are compared without regard to case, and the first entry whose word matches wins.
    for (const TWord& entry : kColours)
        if (name.CmpNoCase(entry.word) == 0)
        {
            colour = entry.value;
            return true;
        }
    return false;
}

wxString TDebugConsole::ReadWord()
{
    // Leading blanks are dropped first, so several spaces between words count as one separator.
    TrimBlanks(fRest);
    const size_t blank = fRest.find(' ');
    wxString word;
    if (blank == wxString::npos)
    {
        word = fRest;
        fRest.clear();
    }
    else
    {
        word = fRest.Left(blank);
        // The blank itself is left in place and the trim that follows removes it with any further
        // blanks. fRest then starts at the next word or is empty.
        fRest.erase(0, blank);
        TrimBlanks(fRest);
    }
    return word;
}

void TDebugConsole::ReadArgument(int slot)
{
    TrimBlanks(fRest);
    wxString argument;
    // A quoted argument may hold blanks: `"Old Town" north` gives Old Town and leaves north for
    // the next read.
    if (fRest.StartsWith("\""))
    {
        fRest.erase(0, 1);
        size_t close = wxString::npos;
        for (size_t i = 0; i < fRest.length(); ++i)
            if (fRest[i] == '"' && (i + 1 == fRest.length() || fRest[i + 1] == ' '))
            {
                close = i;
                break;
            }
        // With no closing quote, the rest of the line without its opening quote becomes the
        // argument.
        if (close == wxString::npos)
        {
            argument = fRest;
            fRest.clear();
        }
        else
        {
            argument = fRest.Left(close);
            // close + 1 also drops the closing quote; the blank after it is trimmed below.
            fRest.erase(0, close + 1);
        }
    }
    else
    {
        const size_t blank = fRest.find(' ');
        argument = blank == wxString::npos ? fRest : fRest.Left(blank);
        fRest.erase(0, argument.length());
    }
    TrimBlanks(fRest);
    // Slots run 0 to 2, matching fArguments. A slot read from an empty rest holds an empty string.
    fArguments[slot] = argument;
}

void TDebugConsole::ReadValueWord()
{
    fValueText = ReadWord();
}

void TDebugConsole::ReadObjectWord()
{
    const wxString word = ReadWord();
    // Only entries for the current verb count, so one keyword can map to different objects under
    // different verbs. An unknown word is consumed and leaves fObject at eNoObject.
    for (const TObjectWord& entry : kObjectWords)
        if (entry.verb == fVerb && word.CmpNoCase(entry.word) == 0)
        {
            fObject = entry.object;
            return;
        }
}

void TDebugConsole::ReadSwitchWord(const char* const (&offOn)[2])
{
    const wxString word = ReadWord();
    // offOn[1] is the on word and offOn[0] the off word. Any other word is consumed and leaves
    // fSwitch at eNoSwitch, which the commands reject.
    if (word.CmpNoCase(offOn[1]) == 0)
        fSwitch = eSwitchOn;
    else if (word.CmpNoCase(offOn[0]) == 0)
        fSwitch = eSwitchOff;
}

void TDebugConsole::ReadTraceWord()
{
    const wxString word = ReadWord();
    // There is no break, so if several entries share a word, the last one in the table sets
    // fTraceKind. An unknown word leaves it at 0.
    for (const TWord& entry : kTraceWords)
        if (word.CmpNoCase(entry.word) == 0)
            fTraceKind = entry.value;
}

void TDebugConsole::ParseVerb()
{
    fVerb = eNoVerb;
    fObject = eNoObject;
    fSwitch = eNoSwitch;
    fTraceKind = 0;
    for (wxString& argument : fArguments)
        argument.clear();
    fValueText.clear();
    fExtraWords = false;
    fRest = fInputLine;

    const wxString verb = ReadWord();
    // Matching ignores case. An unknown first word leaves eNoVerb, which Execute answers with
    // "Invalid Command" unless extra words come first.
    for (const TWord& entry : kVerbs)
        if (verb.CmpNoCase(entry.word) == 0)
            fVerb = entry.value;

    // EXEC takes everything after the verb verbatim as script text, blanks and quotes included;
    // ReadWord has already trimmed the leading blanks.
    if (fVerb == eExec)
    {
        fValueText = fRest;
        fRest.clear();
    }
    else if (fVerb != eHelp && fVerb != eNoVerb)
    {
        ReadObjectWord();
        ReadObjectArguments();
    }
    // Whatever the object's reading left unread marks the line as having too many words. HELP and
    // an unknown verb read nothing more, so any word after them counts.
    if (!fRest.empty())
        fExtraWords = true;
    fRest.clear();
}

void TDebugConsole::ReadObjectArguments()
{
    switch (fObject)
    {
    case eCharacter:
    case eCurrentCharacter:
    case eItem:
    case eAction:
    case eAnimation:
        ReadArgument(0);
        break;
    // CHANGE SCENE takes an optional scene object after the scene; SHOW SCENE takes only the
    // scene.
    case eScene:
        ReadArgument(0);
        if (fVerb == eChange)
            ReadArgument(1);
        break;
    case eCondition:
        ReadArgument(0);
        ReadSwitchWord(kTruthWords);
        break;
    case eValue:
        ReadArgument(0);
        ReadValueWord();
        break;
    case eCharacterToObject:
    case eCharacterToScene:
    case eOutfit:
    case eObjectAnimation:
    case eCharacterAnimation:
        ReadArgument(0);
        ReadArgument(1);
        break;
    case eCharacterToSceneObject:
        ReadArgument(0);
        ReadArgument(1);
        ReadArgument(2);
        break;
    // Under SET a switch word follows that turns the trace on or off; CLEAR TRACE takes only the
    // trace kind.
    case eTrace:
        ReadTraceWord();
        if (fVerb == eSet)
            ReadSwitchWord(kSwitchWords);
        break;
    case eConsoleTextWrap:
    case eAnimationDetails:
        ReadSwitchWord(kSwitchWords);
        break;
    // Only SHOW TEXTURES takes a switch; PRINT TEXTURES reads nothing more.
    case eTextures:
        if (fVerb == eShow)
            ReadSwitchWord(kSwitchWords);
        break;
    default:
        if (IsConsoleValueSetting(fObject))
            ReadValueWord();
        break;
    }
}

wxString TDebugConsole::NotFoundText(const wxString& name)
{
    return wxString::Format("Object %s Not Found", name);
}

void TDebugConsole::ReplyNotFound(const wxString& name)
{
    Reply(NotFoundText(name));
}

void TDebugConsole::Execute()
{
    // The previous reply is dropped, so the output holds only the latest command's lines.
    fOutputLines.clear();
    // This check runs before the verb dispatch, so a line with extra words runs nothing, even when
    // its verb is valid.
    if (fExtraWords)
    {
        Reply("Too Many Arguments");
        return;
    }
    switch (fVerb)
    {
    case eChange:
        ExecuteChange();
        break;
    case eSet:
        ExecuteSet();
        break;
    case ePrint:
        ExecutePrint();
        break;
    case eShow:
        ExecuteShow();
        break;
    case eClear:
        ExecuteClear();
        break;
    case eAdd:
        // ADD handles only ITEM; any other object under ADD leaves the output empty.
        if (fObject == eItem)
            ExecuteItem(true);
        break;
    case eRemove:
        ExecuteRemove();
        break;
    case eExec:
        ExecuteScript();
        break;
    case eHelp:
        PrintHelp();
        break;
    default:
        Reply("Invalid Command");
        break;
    }
    // Wrapping runs after the command has added its lines, on every path that reaches the end of
    // the dispatch.
    WrapOutput();
}

void TDebugConsole::WrapOutput()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    TRuntimeFontList* fonts = engine ? engine->GetFontList() : nullptr;
    // With wrapping off or no fonts loaded, the lines stay exactly as replied.
    if (!fTextWrap || !fonts || fonts->GetCount() == 0)
        return;
    int width = 0;
    int height = 0;
    engine->GetWindowSize(width, height);
    // The console font is selected before WrapLines, so the wrap is measured with the font the
    // console uses.
    fonts->SelectFontByIndex(fConsoleFont);
    TStringList lines(fOutputLines.begin(), fOutputLines.end());
    // The available width is the window width less the left margin, e.g. 800 - 10 = 790 pixels
    // with the default margin.
    fonts->WrapLines(lines, width - fMargin.x);
    fOutputLines.clear();
    for (const wxString& line : lines)
        fOutputLines.Add(line);
}

void TDebugConsole::ExecuteChange()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    TBrelloquinObject found;
    if (fObject == eCharacter)
    {
        if (!FindInTable(EGameTable::eCharacters, fArguments[0], found))
            return ReplyNotFound(fArguments[0]);
        engine->SetCurrentCharacter(found, false, TBrelloquinObject());
        Reply("Current Character Changed");
    }
    else if (fObject == eScene)
    {
        TBrelloquinObject scene;
        if (!FindInTable(EGameTable::eScenes, fArguments[0], scene))
            return ReplyNotFound(fArguments[0]);
        TBrelloquinObject target;
        // Without a scene object name, the scene's first linked object is the entry point.
        if (fArguments[1].empty())
        {
            TObjectList objects;
            scene.GetLinks(XN_SceneObjects, false, objects);
            if (!objects.Empty())
                target = *objects.Front();
        }
        else
            FindSceneObject(scene, fArguments[1], target);
        // The reply tells which case failed: a scene without objects, or an unknown object name.
        if (target.IsEmpty())
        {
            if (fArguments[1].empty())
                Reply(wxString::Format("The Scene %s Has No Objects", fArguments[0]));
            else
                ReplyNotFound(fArguments[1]);
            return;
        }
        // The current character enters the scene at the target object. Nothing is replied on
        // success.
        if (engine->GetScene())
            engine->GetScene()->EnterSceneAtObject(CurrentCharacterObject(), target, false, -1);
    }
    else
        Reply("Invalid Command Argument");
}

void TDebugConsole::ExecuteSet()
{
    switch (fObject)
    {
    // SET CURRENTCHARACTER reuses CHANGE CHARACTER's branch by rewriting fObject, which then reads
    // eCharacter afterwards.
    case eCurrentCharacter:
        fObject = eCharacter;
        return ExecuteChange();
    case eCondition:
        return ExecuteSetCondition();
    case eValue:
        return ExecuteSetValue();
    case eCharacterToObject:
    case eCharacterToScene:
    case eCharacterToSceneObject:
        return ExecuteSetPlacement();
    case eOutfit:
        return ExecuteSetOutfit();
    case eTrace:
        return ExecuteSetTrace();
    case eConsoleTextWrap:
        return ExecuteSetConsole();
    default:
        if (IsConsoleValueSetting(fObject))
            return ExecuteSetConsole();
        Reply("Invalid Command Argument");
        return;
    }
}

void TDebugConsole::ExecuteSetCondition()
{
    TBrelloquinObject found;
    // The switch is checked before the lookup, so a missing ON/OFF is reported even for an unknown
    // condition.
    if (fSwitch == eNoSwitch)
        return Reply("Invalid Command Argument");
    if (!FindInTable(EGameTable::eConditions, fArguments[0], found))
        return ReplyNotFound(fArguments[0]);
    // The reply follows SetValue's result, telling whether the condition was changed.
    Reply(TCondition(found).SetValue(fSwitch == eSwitchOn) ? "Condition Changed" : "Condition Not Changed");
}

void TDebugConsole::ExecuteSetValue()
{
    int number = 0;
    TBrelloquinObject found;
    // The number is read first, so a bad number is reported before an unknown value name. Any
    // value in the full int range is accepted.
    if (!ReadNumberInRange(fValueText, INT_MIN, INT_MAX, number))
        return Reply("Invalid Command Value");
    if (!FindInTable(EGameTable::eValues, fArguments[0], found))
        return ReplyNotFound(fArguments[0]);
    // An equal number is not stored and is reported as not changed.
    if (found.GetInt(XN_ValueInt) == number)
        return Reply("Value Not Changed");
    found.SetInt(XN_ValueInt, number, true);
    Reply("Value Changed");
}

void TDebugConsole::ExecuteSetPlacement()
{
    TBrelloquinObject character;
    TBrelloquinObject target;
    // An empty refusal means both the character and the target were found.
    const wxString refusal = FindPlacement(character, target);
    if (!refusal.empty())
        return Reply(refusal);
    if (TSceneRuntime* sceneRuntime = TPlayerEngine::GetEngine()->GetScene())
        sceneRuntime->PlaceCharacterAtObject(character, target, -1);
    Reply("Character Set To Object");
}

wxString TDebugConsole::FindPlacement(TBrelloquinObject& character, TBrelloquinObject& target) const
{
    if (fObject == eCharacterToObject)
    {
        // A scene object of the scene shown, else an object of the objects table.
        const bool haveCharacter = FindInTable(EGameTable::eCharacters, fArguments[0], character);
        TSceneRuntime* sceneRuntime = TPlayerEngine::GetEngine()->GetScene();
        if (!(sceneRuntime && FindSceneObject(sceneRuntime->GetSceneObject(), fArguments[1], target)))
            FindInTable(EGameTable::eObjects, fArguments[1], target);
        // Both lookups have already run, so when both fail it is the character's name that is
        // reported.
        if (!haveCharacter)
            return NotFoundText(fArguments[0]);
        return target.IsEmpty() ? NotFoundText(fArguments[1]) : wxString();
    }
    TBrelloquinObject scene;
    if (!FindInTable(EGameTable::eCharacters, fArguments[0], character))
        return NotFoundText(fArguments[0]);
    if (!FindInTable(EGameTable::eScenes, fArguments[1], scene))
        return NotFoundText(fArguments[1]);
    // For a named scene object, only that scene's own objects are searched.
    if (fObject == eCharacterToSceneObject)
        return FindSceneObject(scene, fArguments[2], target) ? wxString() : NotFoundText(fArguments[2]);
    // The scene's first object.
    if (scene.GetBool(XN_SceneIsMenu))
        return "Scene Is Not A Playable Scene";
    // Menu scenes were refused above; otherwise the character goes to the scene's first linked
    // object.
    TObjectList objects;
    scene.GetLinks(XN_SceneObjects, false, objects);
    if (objects.Empty())
        return "Scene Has No Objects";
    // A first entry that is an empty object is reported as not found, with the quoted phrase
    // "Scene Object" as its name.
    if (objects.Front()->IsEmpty())
        return NotFoundText("\"Scene Object\"");
    target = *objects.Front();
    return wxString();
}

void TDebugConsole::ExecuteSetOutfit()
{
    TBrelloquinObject character;
    TBrelloquinObject outfit;
    if (!FindInTable(EGameTable::eCharacters, fArguments[0], character))
        return ReplyNotFound(fArguments[0]);
    if (!FindInTable(EGameTable::eOutfits, fArguments[1], outfit))
        return ReplyNotFound(fArguments[1]);
    TBrelloquinObject parent;
    outfit.GetParent(parent);
    // The outfit must be a child of this very character; an outfit belonging to another character
    // is refused.
    if (!(parent == character))
        return Reply("Outfit Does Not Belong To Character");
    character.SetLink(XN_CharacterCurrentOutfit, outfit, true);
    Reply("Outfit Changed");
}

void TDebugConsole::ExecuteSetTrace()
{
    // Both a known trace kind and a switch word are needed.
    if (fTraceKind == 0 || fSwitch == eNoSwitch)
        return Reply("Invalid Command Argument");
    // OFF hands over to ExecuteClear. With fObject still eTrace, it clears the same bits and
    // replies "Trace Cleared".
    if (fSwitch == eSwitchOff)
        return ExecuteClear();
    // Trace kinds act as bits of the global TraceFlags, so several traces can be on together.
    TraceFlags |= fTraceKind;
    Reply("Trace Added");
}

void TDebugConsole::ExecuteSetConsole()
{
    int number = 0;
    bool ok = false;
    switch (fObject)
    {
    case eConsoleTextWrap:
        if (fSwitch == eNoSwitch)
            return Reply("Invalid Command Argument");
        // No reply on success, so the output stays empty.
        fTextWrap = fSwitch == eSwitchOn;
        return;
    case eConsoleAlpha:
        // The value is given as a percent and stored as a fraction: 55 gives 0.55. The console's
        // own opacity starts at 10, while the backgrounds accept 0.
        if ((ok = ReadNumberInRange(fValueText, 10, 100, number)))
            fConsoleAlpha = number / 100.0f;
        break;
    case eConsoleBgAlpha:
        if ((ok = ReadNumberInRange(fValueText, 0, 100, number)))
            fBackgroundAlpha = number / 100.0f;
        break;
    case eConsoleCommandBgAlpha:
        if ((ok = ReadNumberInRange(fValueText, 0, 100, number)))
            fCommandBackgroundAlpha = number / 100.0f;
        break;
    case eConsoleBgColor:
        ok = ReadColour(fValueText, fBackgroundColour);
        break;
    case eConsoleCommandBgColor:
        ok = ReadColour(fValueText, fCommandBackgroundColour);
        break;
    case eConsoleFont:
    {
        TPlayerEngine* engine = TPlayerEngine::GetEngine();
        const int fonts = engine && engine->GetFontList() ? engine->GetFontList()->GetCount() : 0;
        // Users number fonts from 1, and the console stores them from 0: with 3 fonts, "2" selects
        // index 1. With no fonts, the range 1 to 0 rejects every number.
        if ((ok = ReadNumberInRange(fValueText, 1, fonts, number)))
        {
            fConsoleFont = number - 1;
            ApplyFont();
        }
        break;
    }
    default:
        break;
    }
    // Colours and alphas reply nothing on success; only a failed read or an unlisted object gets
    // an answer.
    if (!ok)
        Reply("Invalid Command Value");
}

void TDebugConsole::ExecutePrint()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    TBrelloquinGame* game = Game();
    TRenderer* renderer = TRenderer::GetRenderer();
    switch (fObject)
    {
    case eAnimations:
        TAnimationList::Get().PrintAnimations(fOutputLines);
        // A blank line separates the animation list from the memory total.
        Reply("");
        Reply(FormatAnimationsMemory());
        break;
    case eActions:
        TActionList::Get().PrintActions(fOutputLines);
        break;
    case eConditions:
        TCondition::ListAll(fOutputLines, *game);
        break;
    case eValues:
        TValue::ListAll(fOutputLines, *game);
        break;
    case eScenes:
        TScene::ListAll(fOutputLines, *game);
        break;
    case eCharacters:
        TCharacter::ListAll(fOutputLines, *game);
        break;
    case eCache:
        if (renderer)
            renderer->GetPictureCacheStatistics(fOutputLines);
        break;
    case eTextures:
        TRenderer::GetTextureStatistics(fOutputLines);
        break;
    case eSounds:
        if (TSoundSystem* sounds = engine->GetSoundSystem())
            sounds->DumpSounds(fOutputLines);
        break;
    case eLog:
    {
        // Uses the log set by SetMessageLog, else start-up's log file.
        const wxFileName path = fLogSet ? fLogPath : GetLogFileName();
        wxFFile file;
        wxString text;
        {
            // While wxLogNull lives, wxWidgets shows no message of its own for a missing or
            // unreadable file; the console's reply reports the failure instead.
            wxLogNull quiet;
            if (!path.IsOk() || !file.Open(path.GetFullPath(), "rb") || !file.ReadAll(&text, wxConvUTF8))
                return Reply("Failed To Open Log");
        }
        Reply("Log Output:");
        // The text is split on newlines with no escape character. A trailing newline leaves an
        // empty last piece, which is removed next, and the carriage returns of CRLF lines are
        // stripped below: "a\r\nb\r\n" prints a and b.
        wxArrayString lines = wxSplit(text, '\n', '\0');
        if (!lines.empty() && lines.Last().empty())
            lines.RemoveAt(lines.size() - 1);
        for (wxString& line : lines)
        {
            if (line.EndsWith("\r"))
                line.RemoveLast();
            Reply(line);
        }
        Reply("End Of Log");
        break;
    }
    default:
        Reply("Invalid Command Argument");
        break;
    }
}

void TDebugConsole::ExecuteShow()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    TSceneRuntime* sceneRuntime = engine->GetScene();
    TBrelloquinObject found;
    switch (fObject)
    {
    case eObjectAnimation:
    {
        TBrelloquinObject animation;
        // The animation is searched among the objects of the scene shown. With no scene shown it
        // stays empty, and the animation's name is reported.
        if (sceneRuntime)
            TAnimationList::Get().FindObjectAnimation(sceneRuntime->GetSceneObject(), fArguments[0], fArguments[1],
                                                      animation);
        if (animation.IsEmpty())
            return ReplyNotFound(fArguments[1]);
        PlayAnimation(animation, false);
        return;
    }
    case eCharacterAnimation:
    {
        if (!FindInTable(EGameTable::eCharacters, fArguments[0], found))
            return ReplyNotFound(fArguments[0]);
        TBrelloquinObject animation;
        TAnimationList::Get().FindCharacterAnimation(found, fArguments[1], animation);
        if (animation.IsEmpty())
            return ReplyNotFound(fArguments[1]);
        PlayAnimation(animation, false);
        return;
    }
    case eScene:
        if (!FindInTable(EGameTable::eScenes, fArguments[0], found))
            return ReplyNotFound(fArguments[0]);
        if (sceneRuntime)
            sceneRuntime->EnterScene(found, false);
        return;
    case eCharacter:
    {
        if (!FindInTable(EGameTable::eCharacters, fArguments[0], found))
            return ReplyNotFound(fArguments[0]);
        TRuntimeCharacterBase* runtime = engine->GetCharacterOrCurrent(found);
        if (!runtime)
            return;
        // The view moves to the scene the character's runtime links to. Nothing happens when there
        // is no such scene or no runtime.
        const TBrelloquinObject scene = runtime->GetLink(XN_CharacterScene);
        if (!scene.IsEmpty() && sceneRuntime)
            sceneRuntime->EnterScene(scene, false);
        return;
    }
    case eTextures:
    case eAnimationDetails:
        if (fSwitch == eNoSwitch)
            return Reply("Invalid Command Value");
        // OFF returns to the output pages; ON opens the viewer that matches the object.
        fViewer = fSwitch == eSwitchOff ? eOutputViewer : fObject == eTextures ? eTextureViewer : eAnimationViewer;
        return;
    default:
        Reply("Invalid Command Argument");
        return;
    }
}

void TDebugConsole::ExecuteClear()
{
    if (fObject == eLog)
    {
        // A log set through SetMessageLog is cleared only by its own operation, which counts as
        // failed when none was given. Otherwise ClearMessageLog empties start-up's log.
        const bool cleared = fLogSet ? (fClearLog && fClearLog()) : ClearMessageLog();
        Reply(cleared ? "Log Cleared" : "Failed To Clear Log");
    }
    else if (fObject == eTrace)
    {
        if (fTraceKind == 0)
            return Reply("Invalid Command Argument");
        // Only the bits of the named kind are cleared; other traces stay on.
        TraceFlags &= ~fTraceKind;
        Reply("Trace Cleared");
    }
    else
        Reply("Invalid Command Argument");
}

void TDebugConsole::ExecuteItem(bool add)
{
    TBrelloquinObject item;
    // Only objects marked as items qualify, and their name must match exactly, case included,
    // since == on wxString compares case-sensitively.
    for (const auto& object : TableObjects(EGameTable::eObjects))
        if (object->GetBool(XN_ObjectIsItem) && object->GetName() == fArguments[0])
        {
            item = *object;
            break;
        }
    if (item.IsEmpty())
        return ReplyNotFound(fArguments[0]);
    const TCharacter character(CurrentCharacterObject());
    // Without a current character there is no inventory to change, and the item's name is reported
    // as not found.
    if (character.IsEmpty())
        return ReplyNotFound(fArguments[0]);
    // The replies tell whether the inventory changed: adding an item already held, or removing one
    // not held, changes nothing.
    if (add)
        Reply(character.AddItem(item, true) ? "Item Added" : "Item Already Exists");
    else
        Reply(character.RemoveItem(item) ? "Item Removed" : "Item Does Not Exist");
}

void TDebugConsole::ExecuteRemove()
{
    TBrelloquinObject found;
    long long id = 0;
    switch (fObject)
    {
    case eItem:
        return ExecuteItem(false);
    case eAction:
    {
        TActionList& actions = TActionList::Get();
        // A name is tried first. Only if that fails and the argument is a whole number is it taken
        // as an instance id, so an action named "12" wins over id 12.
        actions.FindActiveActionByName(fArguments[0], found);
        if (found.IsEmpty() && ReadWholeInt(fArguments[0], 10, id))
            actions.FindActiveActionById(static_cast<int>(id), found);
        if (found.IsEmpty())
            return ReplyNotFound(fArguments[0]);
        actions.StopAction(found, false);
        Reply("Action Removed");
        return;
    }
    case eAnimation:
    {
        TAnimationList& animations = TAnimationList::Get();
        animations.FindAnimationInstanceByName(fArguments[0], found);
        if (found.IsEmpty() && ReadWholeInt(fArguments[0], 10, id))
            animations.FindAnimationInstanceById(static_cast<int>(id), found);
        if (found.IsEmpty())
            return ReplyNotFound(fArguments[0]);
        const TBrelloquinObject animation = found.GetLink(XN_AnimationSavedObject);
        // Preloaded instances are unloaded; the others are only hidden.
        if (found.GetBool(XN_AnimationPreloaded))
        {
            animations.UnloadAnimation(animation);
            Reply("Animation Unloaded");
        }
        else
        {
            animations.HideAnimation(animation, true);
            Reply("Animation Stopped");
        }
        return;
    }
    default:
        // Any other object under REMOVE replies nothing, so the output stays empty.
        return;
    }
}

void TDebugConsole::ExecuteScript()
{
    wxString error;
    // On failure, the host's error text follows directly after the colon, with no blank in
    // between.
    if (TLuaHost::RunConsoleText(fValueText, error))
        Reply("Success Executing Script");
    else
        Reply("Script Execution Failed:" + error);
}
