// TDebugConsole: the help text and the completion list: which words may stand at each token of a
// command, the token under the cursor, filtering by the typed prefix and taking an entry.
#include "script/console/ConsoleWords.h"
#include "script/console/TDebugConsole.h"

#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TObjectList.h"
#include "engine/action/TActionList.h"
#include "engine/action/TAnimationList.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TPlayerEngine.h"

#include <algorithm>

using namespace consolewords;

namespace {

// Names of the objects sorted without regard to case; equal names keep their order.
void AddSortedNames(TObjectList& objects, wxArrayString& out)
{
    std::vector<wxString> names;
    for (const auto& object : objects)
        names.push_back(object->GetName());
    std::stable_sort(names.begin(), names.end(),
                     [](const wxString& a, const wxString& b) { return a.CmpNoCase(b) < 0; });
    for (const wxString& name : names)
        out.Add(name);
}

// The candidates that are the objects of one table.
struct TTableCandidates
{
    TDebugConsole::ECandidateKind kind;
    int table;
};

// CandidateObjects looks in this table first, so a kind listed here is answered with every object
// of its table and never reaches the switch there.
constexpr TTableCandidates kTableCandidates[] = {
    {TDebugConsole::eKindCharacters, EGameTable::eCharacters}, {TDebugConsole::eKindScenes, EGameTable::eScenes},
    {TDebugConsole::eKindObjects, EGameTable::eObjects},       {TDebugConsole::eKindConditions, EGameTable::eConditions},
    {TDebugConsole::eKindValues, EGameTable::eValues},
};

// The objects of a link list of the object; none for the empty object.
TObjectList LinkedObjects(const TBrelloquinObject& owner, int fieldId)
{
    TObjectList objects;
    if (!owner.IsEmpty())
        owner.GetLinks(fieldId, false, objects);
    return objects;
}

TObjectList SceneObjects(const TBrelloquinObject& scene)
{
    return LinkedObjects(scene, XN_SceneObjects);
}

// The animations of every outfit of the character, list by list.
TObjectList CharacterAnimations(const TBrelloquinObject& character)
{
    // Animations are pushed outfit by outfit and, within an outfit, in the order of these lists;
    // BuildCandidates sorts the names afterwards, so this order only decides which of two equal
    // names comes first.
    static constexpr int kOutfitLists[] = {XN_OutfitRandomAnimations, XN_OutfitStandingAnimations,
                                           XN_OutfitTalkAnimations, XN_OutfitWalkAnimations};
    TObjectList animations;
    for (const auto& outfit : LinkedObjects(character, XN_CharacterOutfits))
        for (int list : kOutfitLists)
            for (const auto& animation : LinkedObjects(*outfit, list))
                animations.PushBack(*animation);
    return animations;
}

TBrelloquinObject CurrentScene()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    // With no engine or no running scene this yields the empty object, which LinkedObjects turns
    // into an empty list, so scene-based completions offer nothing.
    return engine && engine->GetScene() ? engine->GetScene()->GetSceneObject() : TBrelloquinObject();
}

// Every element of the array is passed to Add, so a word array used here must not hold a null
// pointer.
template <size_t N>
void AddWords(const char* const (&words)[N], wxArrayString& out)
{
    for (const char* word : words)
        out.Add(word);
}

} // namespace

// Each group of kHelp ends with a blank reply, so groups print as separate paragraphs; null
// entries in a group are skipped rather than printed.
void TDebugConsole::PrintHelp()
{
    for (const auto& group : kHelp)
    {
        for (const char* line : group)
            if (line)
                Reply(line);
        Reply("");
    }
}

void TDebugConsole::BuildCandidates(ECandidateKind kind)
{
    // The selection and scroll position are reset before rebuilding so they cannot point past the
    // end of the new, possibly shorter, list.
    fCandidates.clear();
    fSelectedRow = 0;
    fFirstShown = 0;
    // AddWordCandidates returns false for the kinds it does not know, and only those are looked up
    // as game objects; fixed words keep their table order, while object names are sorted.
    if (!AddWordCandidates(kind))
    {
        TObjectList objects = CandidateObjects(kind);
        AddSortedNames(objects, fCandidates);
    }
    // The whole list is shown until FilterCandidates narrows it to the typed prefix.
    fShownCount = static_cast<int>(fCandidates.size());
}

bool TDebugConsole::AddWordCandidates(ECandidateKind kind)
{
    switch (kind)
    {
    case eKindVerbs:
        for (const TWord& verb : kVerbs)
            if (fViewer == eOutputViewer || verb.value == eShow)
                fCandidates.Add(verb.word);
        return true;
    case eKindVerbObjects:
        for (const TOfferedObject& entry : kOfferedObjects)
            if (entry.verb == fVerb && !(entry.noViewer && fViewer != eOutputViewer))
                fCandidates.Add(entry.word);
        return true;
    case eKindTruth: AddWords(kTruthWords, fCandidates); return true;
    case eKindSwitch: AddWords(kSwitchWords, fCandidates); return true;
    case eKindTraceKinds: AddWords(kTraceKindWords, fCandidates); return true;
    case eKindClearObjects: AddWords(kClearWords, fCandidates); return true;
    case eKindNumbers: AddWords(kNumbers, fCandidates); return true;
    case eKindColours:
        for (const TWord& colour : kColours)
            fCandidates.Add(colour.word);
        return true;
    default: return false;
    }
}

TObjectList TDebugConsole::CandidateObjects(ECandidateKind kind) const
{
    for (const TTableCandidates& entry : kTableCandidates)
        if (entry.kind == kind)
            return TableObjects(entry.table);
    TObjectList objects;
    switch (kind)
    {
    case eKindSceneObjects:
    {
        // BuildTokenKinds sets fSceneArgument to 0 or 1 for commands that name a scene and to -1
        // otherwise; for -1 the objects come from the running scene. For the
        // character-to-scene-object form the scene is argument 1, after the character.
        const bool named = fSceneArgument >= 0 && fSceneArgument <= 2;
        return SceneObjects(named ? FindByName(EGameTable::eScenes, fArguments[fSceneArgument]) : CurrentScene());
    }
    case eKindAnimatedSceneObjects:
        for (const auto& object : SceneObjects(CurrentScene()))
            if (!LinkedObjects(*object, XN_ObjectAnimations).Empty())
                objects.PushBack(*object);
        break;
    case eKindCharacterAnimations: return CharacterAnimations(FindByName(EGameTable::eCharacters, fArguments[0]));
    case eKindObjectAnimations:
    {
        TBrelloquinObject object;
        const TBrelloquinObject scene = CurrentScene();
        // The object is found by name among the running scene's links; with no scene or no such
        // object, the break leaves the list empty.
        if (!scene.IsEmpty() && scene.FindLinkedByName(fArguments[0], XN_SceneObjects, object) && !object.IsEmpty())
            return LinkedObjects(object, XN_ObjectAnimations);
        break;
    }
    case eKindItems:
        for (const auto& object : TableObjects(EGameTable::eObjects))
            if (object->GetBool(XN_ObjectIsItem))
                objects.PushBack(*object);
        break;
    // Running actions and animation instances come from the engine's live lists, so each Recompute
    // sees their state at that moment.
    case eKindRunningActions: TActionList::Get().ListActiveActions(objects); break;
    case eKindAnimationInstances: TAnimationList::Get().ListAnimationInstances(objects); break;
    case eKindOutfits: return LinkedObjects(FindByName(EGameTable::eCharacters, fArguments[0]), XN_CharacterOutfits);
    default: break;
    }
    return objects;
}

void TDebugConsole::BuildTokenKinds()
{
    // Resetting to -1 keeps a value from an earlier command from making eKindSceneObjects read a
    // named scene.
    fSceneArgument = -1;
    // Token 0 is always the verb; the lambda adds token 1 as the verb's object and then one kind
    // per argument, so a kind's position equals the token index LocateToken reports.
    fTokenKinds.assign(1, eKindVerbs);
    auto kinds = [this](std::initializer_list<int> more) {
        fTokenKinds.push_back(eKindVerbObjects);
        fTokenKinds.insert(fTokenKinds.end(), more);
    };
    switch (fVerb)
    {
    case eChange:
        if (fObject == eCharacter)
            kinds({eKindCharacters});
        else if (fObject == eScene)
        {
            kinds({eKindScenes, eKindSceneObjects});
            fSceneArgument = 0;
        }
        else
            kinds({});
        break;
    case eSet:
        switch (fObject)
        {
        case eCondition: kinds({eKindConditions, eKindTruth}); break;
        case eValue: kinds({eKindValues, eKindNumbers}); break;
        case eCharacterToObject: kinds({eKindCharacters, eKindObjects}); break;
        case eCharacterToScene: kinds({eKindCharacters, eKindScenes}); break;
        case eCharacterToSceneObject:
            kinds({eKindCharacters, eKindScenes, eKindSceneObjects});
            fSceneArgument = 1;
            break;
        case eOutfit: kinds({eKindCharacters, eKindOutfits}); break;
        case eTrace: kinds({eKindTraceKinds, eKindSwitch}); break;
        case eConsoleAlpha:
        case eConsoleBgAlpha:
        case eConsoleCommandBgAlpha: kinds({eKindNumbers}); break;
        // eKindNone reserves the font argument's slot but yields no candidates: neither
        // AddWordCandidates nor CandidateObjects has a case for it.
        case eConsoleFont: kinds({eKindNone}); break;
        case eConsoleBgColor:
        case eConsoleCommandBgColor: kinds({eKindColours}); break;
        case eConsoleTextWrap: kinds({eKindSwitch}); break;
        default: kinds({}); break;
        }
        break;
    case ePrint:
        kinds({});
        break;
    case eShow:
        switch (fObject)
        {
        case eCharacterAnimation: kinds({eKindCharacters, eKindCharacterAnimations}); break;
        case eObjectAnimation: kinds({eKindAnimatedSceneObjects, eKindObjectAnimations}); break;
        case eScene: kinds({eKindScenes}); break;
        case eCharacter: kinds({eKindCharacters}); break;
        case eTextures:
        case eAnimationDetails: kinds({eKindSwitch}); break;
        default: kinds({}); break;
        }
        break;
    case eClear:
        // Clear takes its own word list as token 1 instead of the verb objects; only a trace clear
        // has a further argument.
        fTokenKinds.push_back(eKindClearObjects);
        if (fObject == eTrace)
            fTokenKinds.push_back(eKindTraceKinds);
        break;
    case eAdd:
        kinds({eKindItems});
        break;
    case eRemove:
        if (fObject == eItem)
            kinds({eKindItems});
        else if (fObject == eAction)
            kinds({eKindRunningActions});
        else if (fObject == eAnimation)
            kinds({eKindAnimationInstances});
        else
            kinds({});
        break;
    default:
        break;
    }
}

TDebugConsole::TToken TDebugConsole::LocateToken() const
{
    const wxString& line = fInputLine;
    const size_t length = line.length();
    // The cursor is clamped to the line, and only text before it decides the token index.
    const size_t cursor = std::min(static_cast<size_t>(fCursor), length);
    TToken token;
    token.end = length;
    bool quoted = false;
    size_t textStart = 0;
    for (size_t i = 0; i < cursor; ++i)
    {
        const wxUniChar c = line[i];
        if (!token.inside)
        {
            if (c == ' ')
                continue;
            token.inside = true;
            token.start = i;
            quoted = c == '"';
            textStart = quoted ? i + 1 : i;
            continue;
        }
        // A quoted token ends only at a quote that is not the opening one and is followed by a
        // blank before the cursor. Example: in "Old Hall" x with the cursor at 12, the quote at 9
        // ends token 0, the scan jumps to the blank at 10, and x at 11 opens token 1.
        const bool ends = quoted ? (c == '"' && i + 1 < cursor && line[i + 1] == ' ' && i > token.start)
                                 : c == ' ';
        if (ends)
        {
            ++token.index;
            token.inside = false;
            // The blank after a closing quote is the separator.
            const size_t blank = quoted ? i + 1 : i;
            token.start = blank + 1;
            i = blank;
        }
    }
    if (!token.inside)
    {
        // With the cursor on blanks, start is just past the last separator, the text is empty and
        // end is the line's length; AcceptCandidate then inserts at the cursor instead.
        token.start = std::min(token.start, length);
        return token;
    }
    size_t end = length;
    const size_t from = std::max(cursor, textStart);
    // The token runs on past the cursor to the next blank, or for a quoted token to the closing
    // quote, which end includes so that accepting replaces it too; an unclosed quote runs to the
    // line's end.
    for (size_t i = from; i < length; ++i)
        if (quoted ? line[i] == '"' : line[i] == ' ')
        {
            end = i;
            break;
        }
    token.text = line.Mid(textStart, end - textStart);
    token.end = std::min(quoted && end < length ? end + 1 : end, length);
    return token;
}

void TDebugConsole::FilterCandidates(const wxString& prefix)
{
    fShownCount = 0;
    fFirstShown = 0;
    if (prefix.empty())
    {
        fShownCount = static_cast<int>(fCandidates.size());
        return;
    }
    // Matching is case-blind. Only the first unbroken run of matches is shown, which for the
    // case-blind sorted object names is every match.
    auto matches = [&prefix](const wxString& candidate) {
        return candidate.length() >= prefix.length() && candidate.Left(prefix.length()).CmpNoCase(prefix) == 0;
    };
    size_t first = 0;
    while (first < fCandidates.size() && !matches(fCandidates[first]))
        ++first;
    size_t last = first;
    while (last < fCandidates.size() && matches(fCandidates[last]))
        ++last;
    // With no match, first equals the size, so the shown range becomes 0 entries starting at 0.
    fFirstShown = static_cast<int>(first < fCandidates.size() ? first : 0);
    fShownCount = static_cast<int>(last - first);
    fSelectedRow = 0;
    // A single match that equals the typed word, ignoring case, hides the list: the token already
    // names it.
    if (fShownCount == 1 && fCandidates[first].CmpNoCase(prefix) == 0)
        fShownCount = 0;
}

void TDebugConsole::AcceptCandidate()
{
    TToken token = LocateToken();
    // The selected row counts from the first shown entry; an empty list or a stale row leaves
    // index past the end and just hides the list.
    const size_t index = static_cast<size_t>(fFirstShown + fSelectedRow);
    if (index >= fCandidates.size())
        return HideList();
    wxString candidate = fCandidates[index];
    // Names with blanks are quoted so that LocateToken reads them back as one token.
    if (candidate.find(' ') != wxString::npos)
        candidate = "\"" + candidate + "\"";
    if (!token.inside)
        token.start = token.end = static_cast<size_t>(fCursor);
    fInputLine = fInputLine.Left(token.start) + candidate + fInputLine.Mid(token.end);
    // The cursor lands just after the inserted name.
    fCursor = static_cast<int>(token.start + candidate.length());
    HideList();
}

void TDebugConsole::Recompute()
{
    ParseVerb();
    // BuildTokenKinds switches on fVerb and fObject, and the token index picks from its list, so
    // these steps run in this order; a token past the last kind hides the list.
    BuildTokenKinds();
    const TToken token = LocateToken();
    fCompletionToken = token.index;
    if (token.index < static_cast<int>(fTokenKinds.size()))
        BuildCandidates(static_cast<ECandidateKind>(fTokenKinds[static_cast<size_t>(token.index)]));
    else
        HideList();
}

wxArrayString TDebugConsole::GetShownCandidates() const
{
    wxArrayString shown;
    // The range fFirstShown to fFirstShown + fShownCount stays within fCandidates as
    // BuildCandidates and FilterCandidates set it.
    for (int i = 0; i < fShownCount; ++i)
        shown.Add(fCandidates[static_cast<size_t>(fFirstShown + i)]);
    return shown;
}
