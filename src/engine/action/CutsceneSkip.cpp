// CutsceneSkip: the cutscene part (begin and end), skipping the rest of a running cutscene at once,
// and undoing, when a skip begins, what the parts since the cutscene began started and would
// outlast it.
#include "engine/action/TCutsceneContext.h"

#include "data/files/GameXMLNames.h"
#include "data/game/kinds/story/TActionPart.h"
#include "data/model/TObjectList.h"
#include "engine/action/ActionPartCommandGroups.h"
#include "engine/action/ActionPartCommandHelpers.h"
#include "engine/action/TActionList.h"
#include "engine/action/TAnimationList.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneHost.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TPlayerEngine.h"
#include "render/sound/TSoundSystem.h"

#include <algorithm>
#include <cstdint>

namespace {


void StopText(const TBrelloquinObject& text)
{
    if (TPlayerEngine* engine = TPlayerEngine::GetEngine())
        engine->StopText(text);
}

// Undoes one part that ran between the cutscene's begin and the skip.
void UndoPart(const TBrelloquinObject& part, TCutsceneContext* context)
{
    const TBrelloquinObject& link = part.GetLink(XN_ActionPartLink);
    const int i = part.GetInt(XN_ActionPartInt);
    switch (part.GetInt(XN_ActionPartCommand)) {
    case TActionPart::eCommandAnimation:
        if (i == 0)
            TAnimationList::Get().HideAnimation(link, true);
        break;
    // Background texts outlast the cutscene; spoken ones are taken away by their own part.
    case TActionPart::eCommandShowCharacterText:
        if (i == 1)
            StopText(link);
        break;
    case TActionPart::eCommandShowTextAtPoint:
        if (part.GetInt(XN_ActionPartAltInt2) == 1)
            StopText(link);
        break;
    case TActionPart::eCommandPlaySound:
        if (TSoundSystem* sounds = TSceneHost::FindSoundSystem()) {
            const wxString path = part.GetPath(XN_ActionPartPath).GetFullPath();
            if (sounds->IsPlaying(path))
                sounds->Stop(path);
        }
        break;
    case TActionPart::eCommandStartOrStopAction:
        if (i == 0) {
            TActionList& list = TActionList::Get();
            for (size_t k = 0; k < list.GetCount(); ++k)
                if (TActiveAction* running = list.GetAt(k); running->GetSourceAction() == link) {
                    RunSkipped(*running, context);
                    break;
                }
        }
        break;
    default:
        break;
    }
}

} // namespace

void TCutsceneContext::AddMusicScene(const TBrelloquinObject& scene)
{
    if (!HasMusicScene(scene))
        musicScenes.push_back(scene);
}

bool TCutsceneContext::HasMusicScene(const TBrelloquinObject& scene) const
{
    return std::find(musicScenes.begin(), musicScenes.end(), scene) != musicScenes.end();
}

void RunSkipped(TActiveAction& action, TCutsceneContext* context)
{
    if (!context) {
        action.Run(true, nullptr);
        return;
    }
    if (std::find(context->running.begin(), context->running.end(), &action) != context->running.end())
        return;
    context->running.push_back(&action);
    action.Run(true, context);
    context->running.pop_back();
}

void UndoCutsceneParts(TActiveAction& action, const TObjectList& parts, TCutsceneContext* context)
{
    const int64_t index = action.GetInt(XN_ActionActionPartIndex);
    if (index < 0)
        return;
    const int64_t count = static_cast<int64_t>(parts.Size());
    int64_t begin = 0;
    for (int64_t k = 0; k < count; ++k) {
        const TBrelloquinObject& part = *parts.At(static_cast<size_t>(k));
        if (part.GetInt(XN_ActionPartCommand) == TActionPart::eCommandCutscene && part.GetInt(XN_ActionPartInt) == 0) {
            begin = k;
            break;
        }
    }
    const int64_t end = std::min(index, count);
    for (int64_t k = begin; k < end; ++k)
        UndoPart(*parts.At(static_cast<size_t>(k)), context);
}

void SkipRunningCutscene()
{
    TPlayerEngine* engine = TPlayerEngine::GetEngine();
    TBrelloquinObject game;
    TSceneHost::GetGameObject(game);
    TCutsceneContext context;
    if (engine) {
        if (TRuntimeCharacterBase* current = engine->GetCurrentCharacter())
            context.character = TBrelloquinObject(*current);
        context.scene = actionpart::CurrentScene();
    }
    const TBrelloquinObject cut(game.GetLink(XN_GameCutsceneAction));
    TActionList& list = TActionList::Get();
    for (size_t k = 0; !cut.IsEmpty() && k < list.GetCount(); ++k) {
        TActiveAction* running = list.GetAt(k);
        if (*running != cut)
            continue;
        RunSkipped(*running, &context);
        if (engine) {
            engine->FinishAllWalks();
            engine->ScrollToPoint();
            if (context.HasMusicScene(context.scene)) {
                // Set again with notification, so that the music of the scene shown afterwards starts.
                const wxFileName music = context.scene.GetPath(XN_SceneBackgroundMusic);
                context.scene.SetPath(XN_SceneBackgroundMusic, wxFileName(), false);
                context.scene.SetPath(XN_SceneBackgroundMusic, music, true);
            }
            engine->ResetCommand();
            engine->SetCurrentCharacter(context.character, false, context.scene);
        }
        running->SetPaused(false);
        if (TSceneRuntime* scene = actionpart::Scene())
            scene->SetMenuScrollPosition(wxPoint(-1, -1));
        break;
    }
    game.ClearLink(XN_GameCutsceneAction, false);
}

namespace actionpart {

void Cutscene(TActionCall& call)
{
    if (Int(call) == 0) {
        call.game.SetBool(XN_GameHideCursor, true, true);
        call.game.SetBool(XN_GameHideInterfaces, true, true);
        call.game.SetLink(XN_GameCutsceneAction, call.action, false);
        return;
    }
    call.game.SetBool(XN_GameHideCursor, false, true);
    call.game.SetBool(XN_GameHideInterfaces, false, true);
    if (call.skip) {
        // The skip ends here: the rest of the action runs normally from the next call.
        const int64_t next = int64_t{call.action.GetInt(XN_ActionActionPartIndex)} + 1;
        if (next < static_cast<int64_t>(call.parts.Size())) {
            call.action.SetInt(XN_ActionActionPartIndex, static_cast<int>(next), true);
            call.stop = true;
        }
    }
    call.game.ClearLink(XN_GameCutsceneAction, false);
}

} // namespace actionpart
