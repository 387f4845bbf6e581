// TSoundSystem: message handling, categories, user volumes and the music rules.
#include "render/sound/TSoundSystem.h"

#include "data/model/TMessage.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// volume * percent / 100 with truncation, kept inside int whatever the game data asks for.
int Scale(int volume, int percent)
{
    // Multiplies in 64 bits so that a large volume or percent cannot overflow int. The division
    // truncates toward zero, so Scale(99, 33) is 32 and Scale(80, 50) is 40.
    const int64_t scaled = static_cast<int64_t>(volume) * percent / 100;
    return static_cast<int>(std::clamp<int64_t>(scaled, INT_MIN, INT_MAX));
}

} // namespace

TSoundSystem::TSoundSystem() = default;

void TSoundSystem::HandleMessage(const TMessage& request, TMessage& reply)
{
    // Only the two queries set a reply code; every other request, known or not, leaves the reply
    // at none.
    reply.code = kMessageNone;
    const wxString path = request.path.GetFullPath();
    switch (request.code)
    {
    case kMessageSoundIsPlaying:
        reply.code = kMessageSoundIsPlaying;
        reply.ints[0] = IsPlaying(path) ? 1 : 0;
        break;
    case kMessageSpeechVolume:
        reply.code = kMessageSpeechVolume;
        reply.ints[0] = fSpeechVolume;
        break;
    case kMessagePlaySound:
        // The four ints are volume, pan, repeat (nonzero loops) and category, in the order
        // PlayByCategory takes them.
        PlayByCategory(path, request.ints[0], request.ints[1], request.ints[2] != 0, request.ints[3]);
        break;
    case kMessageStopSound:
        Stop(path);
        break;
    case kMessageSetSoundPosition:
        SetPositionMilliseconds(path, request.ints[0]);
        break;
    case kMessageFadeStep:
        FadeStep(request.ints[0] != 0);
        break;
    default:
        break;
    }
}

bool TSoundSystem::PlayByCategory(const wxString& path, int volume, int pan, bool repeat, int category)
{
    if (fDisabled)
        return false;
    switch (category)
    {
    case kSoundMusic:
        // Music passes its own volume unscaled, because PlayMusic stores it and applies the music
        // volume itself.
        return PlayMusic(path, volume, pan);
    case kSoundSpeech:
        return Play(path, Scale(volume, fSpeechVolume), pan, repeat, false, false);
    case kSoundEffectLoadedWhole:
        return Play(path, Scale(volume, fSoundVolume), pan, repeat, true, false);
    default:
        // Effects and any unknown category use the effect volume and play without being loaded
        // whole.
        return Play(path, Scale(volume, fSoundVolume), pan, repeat, false, false);
    }
}

bool TSoundSystem::PlayMusic(const wxString& path, int volume, int pan)
{
    // These are stored even when the same music goes on, so that SetVolumes rescales the current
    // music from the last requested volume and pan.
    fMusicOwnVolume = volume;
    fMusicOwnPan = pan;
    // Names compare by their file part and without regard to case, so "Music/A.ogg#1" and
    // "music/a.ogg#2" count as the same music.
    if (IsSameSoundName(GetSoundName(path), GetSoundName(fCurrentMusic)))
    {
        // The same music goes on without a restart and survives the coming fade.
        MarkKeep(fCurrentMusic);
        return false;
    }
    // The previous music fades out while the new one fades in.
    MarkFadeOut(fCurrentMusic);
    fCurrentMusic = path;
    // Music always loops and starts silent; the fade the caller starts next brings it in.
    return Play(fCurrentMusic, Scale(volume, fMusicVolume), pan, true, false, true);
}

void TSoundSystem::StopMusic()
{
    // Without current music there is nothing to stop.
    if (fCurrentMusic.empty())
        return;
    Stop(fCurrentMusic);
    fCurrentMusic.clear();
}

void TSoundSystem::KeepMusic()
{
    MarkKeep(fCurrentMusic);
}

void TSoundSystem::SetVolumes(int music, int sound, int speech)
{
    // A value outside 0..100, such as -1, leaves that volume as it was.
    if (music >= 0 && music <= 100)
    {
        fMusicVolume = music;
        // Music volume 50 with an own volume of 80 gives Scale(50, 80) = 40, the same level
        // PlayMusic gave with Scale(80, 50). Effect and speech volumes only reach sounds played
        // later.
        SetVolumeAndPan(fCurrentMusic, Scale(fMusicVolume, fMusicOwnVolume), fMusicOwnPan);
    }
    if (sound >= 0 && sound <= 100)
        fSoundVolume = sound;
    if (speech >= 0 && speech <= 100)
        fSpeechVolume = speech;
}

wxString TSoundSystem::GetFadeName(int fade)
{
    switch (fade)
    {
    case kSoundNoFade:
        return "No Fade";
    case kSoundFadeIn:
        return "Fade In";
    case kSoundFadeOut:
        return "Fade Out";
    case kSoundFadeInAndOut:
        return "Fade InAndOut";
    case kSoundFadeToNew:
        return "Fade To New";
    case kSoundKeep:
        return "Keep";
    default:
        return wxString();
    }
}

wxString TSoundSystem::GetSoundName(const wxString& path)
{
    // A path without '#' comes back whole.
    return path.BeforeFirst('#');
}

bool TSoundSystem::IsSameSoundName(const wxString& a, const wxString& b)
{
    return a.CmpNoCase(b) == 0;
}
