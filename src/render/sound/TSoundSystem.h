// TSoundSystem: the player's sound system as the engine, displayed texts, characters and scripts
// see it. Decides the three user volumes (music, effects, speech), the current music with its
// cross-fade on change and the fades between scenes, and answers sound message records. An
// implementation plays the sounds and carries out the fade steps on its list of sounds.
#pragma once

#include "data/model/TMessageReceiver.h"
#include "data/files/TPerfTimer.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// Fade state of a sound, and (0 to 4) the kind of fade in progress.
enum TSoundFade : int
{
    kSoundNoFade = 0,
    kSoundFadeIn = 1,
    kSoundFadeOut = 2,
    kSoundFadeInAndOut = 3,
    kSoundFadeToNew = 4,
    // A sound kept through the next fade that marks all sounds.
    kSoundKeep = 8,
};

enum TSoundCategory : int
{
    kSoundMusic = 0,
    kSoundEffect = 1,
    kSoundSpeech = 2,
    // An effect decoded whole into memory and kept for reuse after it stops.
    kSoundEffectLoadedWhole = 3,
};

class TSoundSystem : public TMessageReceiver
{
public:
    TSoundSystem();
    ~TSoundSystem() override = default;
    TSoundSystem(const TSoundSystem&) = delete;
    TSoundSystem& operator=(const TSoundSystem&) = delete;

    // 4096 is playing, 4097 speech volume, 4098 play by category, 4100 stop, 4101 position in
    // milliseconds, 4104 fade step.
    void HandleMessage(const TMessage& request, TMessage& reply) override;

    // Sound names are file paths (plain or container entries); volumes and pans are percent.
    virtual bool IsSeekable(const wxString& name) = 0;
    virtual void ResumeAll() = 0;
    virtual void PauseAll() = 0;
    // Stops and forgets every sound.
    virtual void StopAll() = 0;
    virtual bool Play(const wxString& name, int volume, int pan, bool repeat, bool loadWhole, bool fadeIn) = 0;
    virtual void Stop(const wxString& name) = 0;
    virtual void SetVolumeAndPan(const wxString& name, int volume, int pan) = 0;
    // Position in frames of the sound's own rate.
    virtual void SetPosition(const wxString& name, int position) = 0;
    // The same in milliseconds from the sound's start, for callers that do not know its rate.
    virtual void SetPositionMilliseconds(const wxString& name, int milliseconds) = 0;
    virtual bool IsPlaying(const wxString& name) = 0;
    virtual void FinishFade() = 0;
    // markAll sends every sound that plays normally into the fade-out.
    virtual void StartFade(int kind, int milliseconds, bool markAll) = 0;
    // One step of the fade in progress (every frame); finishNow ends it (a two-part fade: its first part).
    virtual void FadeStep(bool finishNow) = 0;
    // The listing for the debug console.
    virtual void DumpSounds(wxArrayString& lines) = 0;
    virtual void MarkKeep(const wxString& name) = 0;
    // A sound that plays normally is marked to fade out.
    virtual void MarkFadeOut(const wxString& name) = 0;

    // Set once at start-up for "nosounds": nothing plays by category.
    void SetDisabled(bool disabled) { fDisabled = disabled; }
    // Plays with the user volume of the category; music (category 0) goes through the music rules.
    bool PlayByCategory(const wxString& path, int volume, int pan, bool repeat, int category);
    void StopMusic();
    // The current music survives the next fade.
    void KeepMusic();
    // Each value is taken only within 0..100; a new music volume applies to the current music at once.
    void SetVolumes(int music, int sound, int speech);
    int GetMusicVolume() const { return fMusicVolume; }
    int GetSoundVolume() const { return fSoundVolume; }
    int GetSpeechVolume() const { return fSpeechVolume; }
    const wxString& GetCurrentMusic() const { return fCurrentMusic; }
    int GetFadeKind() const { return fFadeKind; }

    // The name of a fade kind or sound state in listings; empty for an unknown value.
    static wxString GetFadeName(int fade);
    // The path cut before its first '#': a container entry is known by its file part.
    static wxString GetSoundName(const wxString& path);
    // Sound names compare without regard to case.
    static bool IsSameSoundName(const wxString& a, const wxString& b);

protected:
    int fFadeKind = kSoundNoFade;
    TPerfTimer fFadeTimer;
    // Milliseconds; for a two-part fade the length of each part.
    float fFadeDuration = 0.0f;

private:
    bool PlayMusic(const wxString& path, int volume, int pan);

    bool fDisabled = false;
    wxString fCurrentMusic;
    int fMusicOwnVolume = 100;
    int fMusicOwnPan = 0;
    int fSoundVolume = 100;
    int fMusicVolume = 100;
    int fSpeechVolume = 100;
};
