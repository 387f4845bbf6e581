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

void AddTableNames(int table, wxArrayString& out)
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    if (!engine || !engine->GetGameDatabase())
        return;
    TObjectList objects;
    engine->GetGameDatabase()->GetObjects(table, objects, false);
    AddSortedNames(objects, out);
}

TBrelloquinObject FindByName(int table, const wxString& name)
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    TBrelloquinObject found;
    if (engine && engine->GetGameDatabase())
        engine->GetGameDatabase()->FindObjectByName(name, table, found);
    return found;
}

TBrelloquinObject CurrentScene()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    return engine && engine->GetScene() ? engine->GetScene()->GetSceneObject() : TBrelloquinObject();
}

template <size_t N>
void AddWords(const char* const (&words)[N], wxArrayString& out)
{
    for (const char* word : words)
        out.Add(word);
}

} // namespace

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
    fCandidates.clear();
    fSelectedRow = 0;
    fFirstShown = 0;
    switch (kind)
    {
    case eKindVerbs:
        for (const TWord& verb : kVerbs)
            if (fViewer == eOutputViewer || verb.value == eShow)
                fCandidates.Add(verb.word);
        break;
    case eKindVerbObjects:
        for (const TOfferedObject& entry : kOfferedObjects)
            if (entry.verb == fVerb && !(entry.noViewer && fViewer != eOutputViewer))
                fCandidates.Add(entry.word);
        break;
    case eKindTruth:
        AddWords(kTruthWords, fCandidates);
        break;
    case eKindSwitch:
        AddWords(kSwitchWords, fCandidates);
        break;
    case eKindCharacters:
        AddTableNames(EGameTable::eCharacters, fCandidates);
        break;
    case eKindScenes:
        AddTableNames(EGameTable::eScenes, fCandidates);
        break;
    case eKindObjects:
        AddTableNames(EGameTable::eObjects, fCandidates);
        break;
    case eKindConditions:
        AddTableNames(EGameTable::eConditions, fCandidates);
        break;
    case eKindValues:
        AddTableNames(EGameTable::eValues, fCandidates);
        break;
    case eKindSceneObjects:
    case eKindAnimatedSceneObjects:
    {
        TBrelloquinObject scene = CurrentScene();
        if (kind == eKindSceneObjects && fSceneArgument >= 0 && fSceneArgument <= 2)
            scene = FindByName(EGameTable::eScenes, fArguments[fSceneArgument]);
        TObjectList objects;
        if (!scene.IsEmpty())
            scene.GetLinks(XN_SceneObjects, false, objects);
        if (kind == eKindAnimatedSceneObjects)
        {
            TObjectList animated;
            for (const auto& object : objects)
            {
                TObjectList animations;
                object->GetLinks(XN_ObjectAnimations, false, animations);
                if (!animations.Empty())
                    animated.PushBack(*object);
            }
            objects = animated;
        }
        AddSortedNames(objects, fCandidates);
        break;
    }
    case eKindCharacterAnimations:
    {
        static constexpr int kOutfitLists[] = {XN_OutfitRandomAnimations, XN_OutfitStandingAnimations,
                                               XN_OutfitTalkAnimations, XN_OutfitWalkAnimations};
        const TBrelloquinObject character = FindByName(EGameTable::eCharacters, fArguments[0]);
        TObjectList outfits;
        TObjectList animations;
        if (!character.IsEmpty())
            character.GetLinks(XN_CharacterOutfits, false, outfits);
        for (const auto& outfit : outfits)
            for (int list : kOutfitLists)
            {
                TObjectList some;
                outfit->GetLinks(list, false, some);
                for (const auto& animation : some)
                    animations.PushBack(*animation);
            }
        AddSortedNames(animations, fCandidates);
        break;
    }
    case eKindObjectAnimations:
    {
        const TBrelloquinObject scene = CurrentScene();
        TBrelloquinObject object;
        TObjectList animations;
        if (!scene.IsEmpty() && scene.FindLinkedByName(fArguments[0], XN_SceneObjects, object) && !object.IsEmpty())
            object.GetLinks(XN_ObjectAnimations, false, animations);
        AddSortedNames(animations, fCandidates);
        break;
    }
    case eKindItems:
    {
        TPlayerEngine* engine = TPlayerEngine::GetEngine();
        TObjectList objects;
        TObjectList items;
        if (engine && engine->GetGameDatabase())
            engine->GetGameDatabase()->GetObjects(EGameTable::eObjects, objects, false);
        for (const auto& object : objects)
            if (object->GetBool(XN_ObjectIsItem))
                items.PushBack(*object);
        AddSortedNames(items, fCandidates);
        break;
    }
    case eKindRunningActions:
    {
        TObjectList actions;
        TActionList::Get().ListActiveActions(actions);
        AddSortedNames(actions, fCandidates);
        break;
    }
    case eKindAnimationInstances:
    {
        TObjectList instances;
        TAnimationList::Get().ListAnimationInstances(instances);
        AddSortedNames(instances, fCandidates);
        break;
    }
    case eKindOutfits:
    {
        const TBrelloquinObject character = FindByName(EGameTable::eCharacters, fArguments[0]);
        TObjectList outfits;
        if (!character.IsEmpty())
            character.GetLinks(XN_CharacterOutfits, false, outfits);
        AddSortedNames(outfits, fCandidates);
        break;
    }
    case eKindTraceKinds:
        AddWords(kTraceKindWords, fCandidates);
        break;
    case eKindClearObjects:
        AddWords(kClearWords, fCandidates);
        break;
    case eKindNumbers:
        AddWords(kNumbers, fCandidates);
        break;
    case eKindColours:
        for (const TWord& colour : kColours)
            fCandidates.Add(colour.word);
        break;
    case eKindNone:
        break;
    }
    fShownCount = static_cast<int>(fCandidates.size());
}

void TDebugConsole::BuildTokenKinds()
{
    fSceneArgument = -1;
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
        token.start = std::min(token.start, length);
        return token;
    }
    size_t end = length;
    const size_t from = std::max(cursor, textStart);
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
    auto matches = [&prefix](const wxString& candidate) {
        return candidate.length() >= prefix.length() && candidate.Left(prefix.length()).CmpNoCase(prefix) == 0;
    };
    size_t first = 0;
    while (first < fCandidates.size() && !matches(fCandidates[first]))
        ++first;
    size_t last = first;
    while (last < fCandidates.size() && matches(fCandidates[last]))
        ++last;
    fFirstShown = static_cast<int>(first < fCandidates.size() ? first : 0);
    fShownCount = static_cast<int>(last - first);
    fSelectedRow = 0;
    if (fShownCount == 1 && fCandidates[first].CmpNoCase(prefix) == 0)
        fShownCount = 0;
}

void TDebugConsole::AcceptCandidate()
{
    TToken token = LocateToken();
    const size_t index = static_cast<size_t>(fFirstShown + fSelectedRow);
    if (index >= fCandidates.size())
        return HideList();
    wxString candidate = fCandidates[index];
    if (candidate.find(' ') != wxString::npos)
        candidate = "\"" + candidate + "\"";
    if (!token.inside)
        token.start = token.end = static_cast<size_t>(fCursor);
    fInputLine = fInputLine.Left(token.start) + candidate + fInputLine.Mid(token.end);
    fCursor = static_cast<int>(token.start + candidate.length());
    HideList();
}

void TDebugConsole::Recompute()
{
    ParseVerb();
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
    for (int i = 0; i < fShownCount; ++i)
        shown.Add(fCandidates[static_cast<size_t>(fFirstShown + i)]);
    return shown;
}
