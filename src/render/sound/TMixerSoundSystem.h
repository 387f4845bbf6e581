// TMixerSoundSystem: the sound system on our audio layer. Opens the sound device, turns sound
// files (plain files or container entries) into playing streams, keeps the list of sounds with
// their volume, pan and fade state, carries out pausing, stopping and the fade steps, and drops
// a streamed sound once its stream has ended.
#pragma once

#include "platform/TAudioDevice.h"
#include "platform/TAudioOutput.h"
#include "render/sound/TSound.h"
#include "render/sound/TSoundSystem.h"

#include <memory>
#include <mutex>
#include <vector>

class TMixerSoundSystem : public TSoundSystem
{
public:
    // Plays through the given output (the player's is SDL's audio); when it cannot be opened the
    // system stays silent.
    explicit TMixerSoundSystem(std::unique_ptr<TAudioOutput> output);
    ~TMixerSoundSystem() override;

    bool IsSeekable(const wxString& name) override;
    void ResumeAll() override;
    void PauseAll() override;
    void StopAll() override;
    bool Play(const wxString& name, int volume, int pan, bool repeat, bool loadWhole, bool fadeIn) override;
    void Stop(const wxString& name) override;
    void SetVolumeAndPan(const wxString& name, int volume, int pan) override;
    void SetPosition(const wxString& name, int position) override;
    void SetPositionMilliseconds(const wxString& name, int milliseconds) override;
    bool IsPlaying(const wxString& name) override;
    void FinishFade() override;
    void StartFade(int kind, int milliseconds, bool markAll) override;
    void FadeStep(bool finishNow) override;
    void DumpSounds(wxArrayString& lines) override;
    void MarkKeep(const wxString& name) override;
    void MarkFadeOut(const wxString& name) override;

    // Null when no device could be opened.
    TAudioDevice* GetDevice() { return fDevice.get(); }
    // The format hint for a path's extension (cut before its first '#').
    static TAudioFormat GetFormatHint(const wxString& path);

private:
    // Everything below runs with fLock held.
    // Hands ended streams to OnStreamEnded; every operation starts with it.
    void DispatchStopEvents();
    void OnStreamEnded(uint64_t streamId);
    // The first sound not stopped whose name is the path's; null when none.
    TSound* FindSound(const wxString& path);
    void RemoveFadedOut();
    void StartFadeIns();
    void FinishFadeIns();

    std::mutex fLock;
    std::unique_ptr<TAudioDevice> fDevice;
    std::vector<std::unique_ptr<TSound>> fSounds;
};
