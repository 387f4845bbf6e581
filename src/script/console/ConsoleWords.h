// ConsoleWords: the debug console's vocabulary as tables: verbs, the object keywords of each verb
// (as the parser reads them and as the completion offers them), switch and trace words, colour
// names, the numbers offered for alphas and the help text.
#pragma once

#include "script/console/TDebugConsole.h"



namespace consolewords {

// A keyword with its value: a verb enumerator in kVerbs, a trace bit mask in kTraceWords and a
// 0x00BBGGRR colour in kColours.
struct TWord
{
    // Upper case, as every table spells its words.
    const char* word;
    // Read according to the table: ALL in kTraceWords is 1|2|4, the union of ANIMATION 1, ACTION 2
    // and PICTURE 4.
    int value;
};

// Verbs in the order the completion offers them.
constexpr TWord kVerbs[] = {
    {"ADD", TDebugConsole::eAdd},       {"CHANGE", TDebugConsole::eChange}, {"CLEAR", TDebugConsole::eClear},
    {"EXEC", TDebugConsole::eExec},     {"HELP", TDebugConsole::eHelp},     {"PRINT", TDebugConsole::ePrint},
    {"REMOVE", TDebugConsole::eRemove}, {"SET", TDebugConsole::eSet},       {"SHOW", TDebugConsole::eShow},
};

// The object keywords the parser knows, by verb.
struct TObjectWord
{
    // The verb enumerator the keyword belongs to.
    int verb;
    // Upper case; the same word may recur under other verbs.
    const char* word;
    // The object enumerator the keyword selects under that verb.
    int object;
};
// A keyword can appear under several verbs, so only the pair of verb and word identifies an entry:
// SCENE maps to eScene under both CHANGE and SHOW, LOG to eLog under PRINT and CLEAR, TRACE to
// eTrace under SET and CLEAR, and ITEM to eItem under ADD and REMOVE. CURRENTCHARACTER is listed
// only here, not in kOfferedObjects, so it is read when typed but the completion never offers it.
constexpr TObjectWord kObjectWords[] = {
    {TDebugConsole::eChange, "CHARACTER", TDebugConsole::eCharacter},
    {TDebugConsole::eChange, "SCENE", TDebugConsole::eScene},
    {TDebugConsole::eSet, "CONDITION", TDebugConsole::eCondition},
    {TDebugConsole::eSet, "VALUE", TDebugConsole::eValue},
    {TDebugConsole::eSet, "CHARACTERTOOBJECT", TDebugConsole::eCharacterToObject},
    {TDebugConsole::eSet, "CHARACTERTOSCENE", TDebugConsole::eCharacterToScene},
    {TDebugConsole::eSet, "OUTFIT", TDebugConsole::eOutfit},
    {TDebugConsole::eSet, "CHARACTERTOSCENEOBJECT", TDebugConsole::eCharacterToSceneObject},
    {TDebugConsole::eSet, "TRACE", TDebugConsole::eTrace},
    {TDebugConsole::eSet, "CONSOLEALPHA", TDebugConsole::eConsoleAlpha},
    {TDebugConsole::eSet, "CONSOLEFONT", TDebugConsole::eConsoleFont},
    {TDebugConsole::eSet, "CONSOLEBGCOLOR", TDebugConsole::eConsoleBgColor},
    {TDebugConsole::eSet, "CONSOLEBGALPHA", TDebugConsole::eConsoleBgAlpha},
    {TDebugConsole::eSet, "CONSOLECOMMANDBGCOLOR", TDebugConsole::eConsoleCommandBgColor},
    {TDebugConsole::eSet, "CONSOLECOMMANDBGALPHA", TDebugConsole::eConsoleCommandBgAlpha},
    {TDebugConsole::eSet, "CONSOLETEXTWRAP", TDebugConsole::eConsoleTextWrap},
    // The help text names it; it makes the character current as CHANGE CHARACTER does.
    {TDebugConsole::eSet, "CURRENTCHARACTER", TDebugConsole::eCurrentCharacter},
    {TDebugConsole::ePrint, "ANIMATIONS", TDebugConsole::eAnimations},
    {TDebugConsole::ePrint, "ACTIONS", TDebugConsole::eActions},
    {TDebugConsole::ePrint, "CACHE", TDebugConsole::eCache},
    {TDebugConsole::ePrint, "LOG", TDebugConsole::eLog},
    {TDebugConsole::ePrint, "TEXTURES", TDebugConsole::eTextures},
    {TDebugConsole::ePrint, "SOUNDS", TDebugConsole::eSounds},
    {TDebugConsole::ePrint, "CONDITIONS", TDebugConsole::eConditions},
    {TDebugConsole::ePrint, "VALUES", TDebugConsole::eValues},
    {TDebugConsole::ePrint, "SCENES", TDebugConsole::eScenes},
    {TDebugConsole::ePrint, "CHARACTERS", TDebugConsole::eCharacters},
    {TDebugConsole::eShow, "OBJECTANIMATION", TDebugConsole::eObjectAnimation},
    {TDebugConsole::eShow, "CHARACTERANIMATION", TDebugConsole::eCharacterAnimation},
    {TDebugConsole::eShow, "SCENE", TDebugConsole::eScene},
    {TDebugConsole::eShow, "CHARACTER", TDebugConsole::eCharacter},
    {TDebugConsole::eShow, "TEXTURES", TDebugConsole::eTextures},
    {TDebugConsole::eShow, "ANIMATIONDETAILS", TDebugConsole::eAnimationDetails},
    {TDebugConsole::eClear, "LOG", TDebugConsole::eLog},
    {TDebugConsole::eClear, "TRACE", TDebugConsole::eTrace},
    {TDebugConsole::eAdd, "ITEM", TDebugConsole::eItem},
    {TDebugConsole::eRemove, "ITEM", TDebugConsole::eItem},
    {TDebugConsole::eRemove, "ACTION", TDebugConsole::eAction},
    {TDebugConsole::eRemove, "ANIMATION", TDebugConsole::eAnimation},
};

// The object keywords the completion offers, by verb, in its order. SHOW's entries marked
// noViewer are left out while a viewer is shown.
struct TOfferedObject
{
    // The verb under whose object token the word is offered.
    int verb;
    // Every word here also appears under the same verb in kObjectWords.
    const char* word;
    // True only for SHOW CHARACTER, CHARACTERANIMATION, OBJECTANIMATION and SCENE; SHOW
    // ANIMATIONDETAILS and TEXTURES stay offered with a viewer up.
    bool noViewer;
};
// The order here, not that of kObjectWords, is the order of the list; it differs from kObjectWords
// within SET, PRINT, SHOW and REMOVE, so the two tables do not run in parallel.
constexpr TOfferedObject kOfferedObjects[] = {
    {TDebugConsole::eChange, "CHARACTER", false},
    {TDebugConsole::eChange, "SCENE", false},
    {TDebugConsole::eSet, "CHARACTERTOOBJECT", false},
    {TDebugConsole::eSet, "CHARACTERTOSCENE", false},
    {TDebugConsole::eSet, "CHARACTERTOSCENEOBJECT", false},
    {TDebugConsole::eSet, "CONDITION", false},
    {TDebugConsole::eSet, "CONSOLEALPHA", false},
    {TDebugConsole::eSet, "CONSOLEBGCOLOR", false},
    {TDebugConsole::eSet, "CONSOLEBGALPHA", false},
    {TDebugConsole::eSet, "CONSOLECOMMANDBGCOLOR", false},
    {TDebugConsole::eSet, "CONSOLECOMMANDBGALPHA", false},
    {TDebugConsole::eSet, "CONSOLEFONT", false},
    {TDebugConsole::eSet, "CONSOLETEXTWRAP", false},
    {TDebugConsole::eSet, "OUTFIT", false},
    {TDebugConsole::eSet, "TRACE", false},
    {TDebugConsole::eSet, "VALUE", false},
    {TDebugConsole::ePrint, "ANIMATIONS", false},
    {TDebugConsole::ePrint, "ACTIONS", false},
    {TDebugConsole::ePrint, "CACHE", false},
    {TDebugConsole::ePrint, "CHARACTERS", false},
    {TDebugConsole::ePrint, "CONDITIONS", false},
    {TDebugConsole::ePrint, "LOG", false},
    {TDebugConsole::ePrint, "SCENES", false},
    {TDebugConsole::ePrint, "SOUNDS", false},
    {TDebugConsole::ePrint, "TEXTURES", false},
    {TDebugConsole::ePrint, "VALUES", false},
    {TDebugConsole::eShow, "ANIMATIONDETAILS", false},
    {TDebugConsole::eShow, "CHARACTER", true},
    {TDebugConsole::eShow, "CHARACTERANIMATION", true},
    {TDebugConsole::eShow, "OBJECTANIMATION", true},
    {TDebugConsole::eShow, "SCENE", true},
    {TDebugConsole::eShow, "TEXTURES", false},
    {TDebugConsole::eClear, "LOG", false},
    {TDebugConsole::eClear, "TRACE", false},
    {TDebugConsole::eAdd, "ITEM", false},
    {TDebugConsole::eRemove, "ACTION", false},
    {TDebugConsole::eRemove, "ANIMATION", false},
    {TDebugConsole::eRemove, "ITEM", false},
};

// Trace kinds and their bits (ALL: every bit).
constexpr TWord kTraceWords[] = {{"ALL", 1 | 2 | 4}, {"PICTURE", 4}, {"ANIMATION", 1}, {"ACTION", 2}};

// Colour names and their values (0x00BBGGRR).
constexpr TWord kColours[] = {
    {"BLACK", 0x000000},    {"BLUE", 0xFF0000},      {"CYAN", 0xFFFF00},    {"GRAY", 0xC0C0C0},
    {"GREEN", 0x00FF00},    {"DARKBLUE", 0x800000},  {"DARKGREEN", 0x008000}, {"DARKRED", 0x000080},
    {"PURPLE", 0x800080},   {"RED", 0x0000FF},       {"WHITE", 0xFFFFFF},   {"YELLOW", 0x00FFFF},
};

// FALSE sits at index 0 and TRUE at 1, so an index found in this table equals the bool it names;
// the help offers these words after SET CONDITION.
constexpr const char* kTruthWords[] = {"FALSE", "TRUE"};
// OFF at 0 and ON at 1 in the same way; the help offers them for SET TRACE, SET CONSOLETEXTWRAP,
// SHOW ANIMATIONDETAILS and SHOW TEXTURES.
constexpr const char* kSwitchWords[] = {"OFF", "ON"};
// Only the two kinds the help puts in brackets for CLEAR TRACE and SET TRACE; ALL and PICTURE from
// kTraceWords are not among them.
constexpr const char* kTraceKindWords[] = {"ACTION", "ANIMATION"};
// The same two words that kObjectWords lists under CLEAR.
constexpr const char* kClearWords[] = {"LOG", "TRACE"};
// Six steps of 20 from 0 to 100, offered where the help asks for an alpha, as in SET CONSOLEALPHA.
constexpr const char* kNumbers[] = {"0", "20", "40", "60", "80", "100"};

// The help text: groups of syntax lines, an empty line after each group.
constexpr const char* const kHelp[][16] = {
    {"ADD ITEM item"},
    {"CHANGE CHARACTER character", "CHANGE SCENE scene [object]"},
    {"CLEAR LOG", "CLEAR TRACE [ANIMATION|ACTION]"},
    {"EXEC <Scripting-Command>"},
    {"PRINT ANIMATIONS", "PRINT ACTIONS", "PRINT CONDITIONS", "PRINT VALUES", "PRINT SCENES", "PRINT CHARACTERS",
     "PRINT CACHE", "PRINT LOG", "PRINT TEXTURES", "PRINT SOUNDS"},
    {"REMOVE ITEM item", "REMOVE ACTION [action|actionId]", "REMOVE ANIMATION [animation|animationId]"},
    {"SET CONDITION condition [TRUE|FALSE]", "SET VALUE value number", "SET CURRENTCHARACTER character",
     "SET CHARACTERTOOBJECT character object", "SET CHARACTERTOSCENE character scene",
     "SET CHARACTERTOSCENEOBJECT character scene object", "SET OUTFIT character outfit",
     "SET TRACE [ANIMATION|ACTION] [ON|OFF]", "SET CONSOLEALPHA alpha", "SET CONSOLEFONT fontnr",
     "SET CONSOLEBGCOLOR color", "SET CONSOLEBGALPHA alpha", "SET CONSOLECOMMANDBGCOLOR color",
     "SET CONSOLECOMMANDBGALPHA alpha", "SET CONSOLETEXTWRAP [ON|OFF]"},
    {"SHOW ANIMATIONDETAILS [ON|OFF]", "SHOW OBJECTANIMATION object animation",
     "SHOW CHARACTERANIMATION character animation", "SHOW SCENE scene", "SHOW CHARACTER character",
     "SHOW TEXTURES [ON|OFF]"},
};

} // namespace consolewords
