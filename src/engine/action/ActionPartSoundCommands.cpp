// ActionPartSoundCommands: the action-part commands that play, stop and wait for sound effects,
// set their volume and pan, set the volumes of the sound kinds and change a scene's music.
#include "data/game/kinds/core/GameTables.h"
#include "engine/action/ActionPartCommandGroups.h"
#include "engine/action/ActionPartCommandHelpers.h"
#include "engine/action/TCutsceneContext.h"
#include "engine/scene/TSceneHost.h"
#include "render/sound/TSoundSystem.h"

#include <algorithm>
#include <cstdint>

namespace actionpart {

namespace {

// Clamps in 64 bits before narrowing to int. For example, 130 becomes 100 and -5 becomes 0.
int ClampVolume(int64_t volume)
{
    return static_cast<int>(std::clamp<int64_t>(volume, 0, 100));
}

// A sound's own volume scaled by a user volume in percent, as the sound system scales it.
int ScaleVolume(int64_t volume, int64_t percent)
{
    // The product is taken in 64 bits and the division truncates. For example, volume 80 at 50
    // percent gives 40, and 75 at 33 gives 24.
    return ClampToInt(volume * percent / 100);
}

wxString SoundPath(const TActionCall& call)
{
    return Path(call).GetFullPath();
}

void PlayEffect(TActionCall& call, bool repeat)
{
    TSoundSystem* sounds = TSceneHost::FindSoundSystem();
    // While skipping, no effect is played.
    if (call.skip || !sounds)
        return;
    const wxString path = SoundPath(call);
    // Int and AltInt are passed to PlayByCategory. The sound is marked to keep only when playing
    // succeeded and AltInt2 is 0.
    if (sounds->PlayByCategory(path, Int(call), AltInt(call), repeat, kSoundEffect) && AltInt2(call) == 0)
        sounds->MarkKeep(path);
}

} // namespace

void PlaySound(TActionCall& call)
{
    PlayEffect(call, false);
}

void PlaySoundLoop(TActionCall& call)
{
    PlayEffect(call, true);
}

void StopSound(TActionCall& call)
{
    if (TSoundSystem* sounds = TSceneHost::FindSoundSystem())
        sounds->Stop(SoundPath(call));
}

void WaitForSound(TActionCall& call)
{
    TSoundSystem* sounds = TSceneHost::FindSoundSystem();
    // While the sound plays, setting stop halts the action on this part. While skipping, or
    // without a sound system, the part never waits.
    if (!call.skip && sounds && sounds->IsPlaying(SoundPath(call)))
        call.stop = true;
}

void SetSoundVolume(TActionCall& call)
{
    TSoundSystem* sounds = TSceneHost::FindSoundSystem();
    if (!sounds)
        return;
    const wxFileName& path = Path(call);
    // The sound counts as music when its path equals the current scene's background music. The
    // base is then the music volume instead of the sound volume: Int 80 with a music volume of 50
    // gives 40.
    const bool music = path == CurrentScene().GetPath(XN_SceneBackgroundMusic);
    const int64_t base = music ? sounds->GetMusicVolume() : sounds->GetSoundVolume();
    sounds->SetVolumeAndPan(path.GetFullPath(), ScaleVolume(Int(call), base), AltInt(call));
}

void SetVolumes(TActionCall& call)
{
    TSoundSystem* sounds = TSceneHost::FindSoundSystem();
    if (!sounds)
        return;
    // Int picks the kind: 0 is sound, 1 music and 2 speech; any other kind does nothing. AltInt
    // picks the change: 0 sets, 1 adds and 2 subtracts; any other value re-applies the current
    // volume. For example, music 90 plus 20 gives 110, which is clamped to 100.
    const int kind = Int(call);
    int64_t value = 0;
    switch (kind) {
    case 0: value = sounds->GetSoundVolume(); break;
    case 1: value = sounds->GetMusicVolume(); break;
    case 2: value = sounds->GetSpeechVolume(); break;
    default: return;
    }
    const int64_t change = AltInt2(call);
    switch (AltInt(call)) {
    case 0: value = change; break;
    case 1: value += change; break;
    case 2: value -= change; break;
    default: break;
    }
    const int volume = ClampVolume(value);
    // The arguments are in the order music, sound, speech. The two kinds not chosen get -1.
    sounds->SetVolumes(kind == 1 ? volume : -1, kind == 0 ? volume : -1, kind == 2 ? volume : -1);
}

void SetSceneMusic(TActionCall& call)
{
    const TBrelloquinObject scene = SceneOrCurrent(call, Link(call));
    if (scene.IsEmpty())
        return;
    const wxFileName& music = Path(call);
    // Volume and balance are stored even while skipping. Outside a skip, the new music path is
    // stored with true as its last argument.
    scene.SetInt(XN_SceneMusicVolume, Int(call), false);
    scene.SetInt(XN_SceneMusicBalance, AltInt(call), false);
    if (!call.skip) {
        scene.SetPath(XN_SceneBackgroundMusic, music, true);
        return;
    }
    // Skipped: the music of the scene shown afterwards starts once, when the skip ends.
    if (music == scene.GetPath(XN_SceneBackgroundMusic))
        return;
    if (call.context)
        call.context->AddMusicScene(scene);
    scene.SetPath(XN_SceneBackgroundMusic, music, false);
}

} // namespace actionpart
