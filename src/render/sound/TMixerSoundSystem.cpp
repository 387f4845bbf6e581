// TMixerSoundSystem: the sound list, sound loading and the fade steps on our audio layer.
#include "render/sound/TMixerSoundSystem.h"

#include "data/files/TComposedEntryPath.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TDataFile.h"
#include "data/files/TMemoryBuffer.h"

#include <wx/log.h>

#include <algorithm>
#include <cstring>

namespace {

// Reads a whole sound file into memory. Container entries are unscrambled and decompressed as
// their flags say, so the decoder always sees the file's own bytes. Empty on any failure.
void LoadSoundFile(TMemoryFile& memory, const wxString& path)
{
    // A path that is not a container entry is loaded by the registry in one step.
    TComposedEntryPath entry;
    if (!TComposedEntryPath::Parse(path, entry))
    {
        TComposedFileRegistry::LoadComposedPathToMemory(memory, path);
        return;
    }
    // Emptied first, so every early return below leaves the memory file empty.
    memory.Free();
    TDataFile file;
    if (!TComposedFileRegistry::OpenComposedPath(file, path))
        return;
    TMemoryBuffer bytes;
    // A short read counts as failure: only the entry's full length goes on.
    if (file.ReadAll(bytes, 0) != file.GetLength())
        return;
    // Unscrambling runs before decompression, so the decompressor is given the unscrambled bytes.
    if (file.IsScrambled())
        bytes.Unscramble(file.GetKeyString());
    if (file.IsCompressed())
    {
        // The original length comes from the container: bound it before it sizes the inflated block.
        const int original = file.GetOriginalLength();
        if (original < 0 || original >= TMemoryFile::kSizeLimit)
        {
            wxLogError("Memory for memory file '%s' with length %d could not be reserved", path, original);
            return;
        }
        if (!bytes.Deompress(original))
            return;
    }
    // The reservation is sized by the final length, after any decompression.
    if (!memory.Reserve(bytes.GetLength()))
    {
        wxLogError("Memory for memory file '%s' with length %d could not be reserved", path, bytes.GetLength());
        return;
    }
    if (bytes.GetLength() > 0)
        std::memcpy(memory.GetData(), bytes.GetData(), static_cast<size_t>(bytes.GetLength()));
}

float Clamp(float value, float low, float high)
{
    // max, then min: volume 150 gives 1.5 and clamps to 1.0; pan -250 gives -2.5 and clamps to
    // -1.0.
    return std::min(std::max(value, low), high);
}

wxString TrueFalse(bool value)
{
    return value ? "True" : "False";
}

} // namespace

TMixerSoundSystem::TMixerSoundSystem(std::unique_ptr<TAudioOutput> output)
    : fDevice(TAudioDevice::Open(std::move(output)))
{
    if (!fDevice)
    {
        wxLogError("Unable to open Sound Device!");
        wxLogError("You might need to call bqplayer with artsdsp, e.g. artsdsp bqplayer -w demogame.bqd");
        return;
    }
    // The device reports an ended stream by its id, and OnStreamEnded maps that id back to a
    // sound; no callback is set when the device failed to open.
    fDevice->SetStopCallback([this](uint64_t streamId) { OnStreamEnded(streamId); });
}

TMixerSoundSystem::~TMixerSoundSystem()
{
    // Stops every stream and empties the list, kept loaded-whole sounds included.
    StopAll();
}

TAudioFormat TMixerSoundSystem::GetFormatHint(const wxString& path)
{
    const wxString name = GetSoundName(path);
    const size_t dot = name.find_last_of('.');
    const size_t separator = name.find_last_of("/\\");
    // Only a dot after the last path separator marks an extension: in "music/a.b/track" the
    // separator follows the dot, so the hint is autodetect.
    if (dot == wxString::npos || (separator != wxString::npos && separator > dot))
        return kAudioFormatAutodetect;
    // Case is ignored, so "Hit.WAV" gets the wav hint; any other extension falls back to
    // autodetect.
    const wxString extension = name.Mid(dot + 1).Lower();
    if (extension == "ogg")
        return kAudioFormatOggVorbis;
    if (extension == "mp3")
        return kAudioFormatMp3;
    if (extension == "wav")
        return kAudioFormatWav;
    if (extension == "mod" || extension == "xm" || extension == "s3m" || extension == "it")
        return kAudioFormatModule;
    return kAudioFormatAutodetect;
}

void TMixerSoundSystem::DispatchStopEvents()
{
    if (fDevice)
        fDevice->DispatchStopEvents();
}

void TMixerSoundSystem::OnStreamEnded(uint64_t streamId)
{
    const auto it = std::find_if(fSounds.begin(), fSounds.end(),
        [streamId](const std::unique_ptr<TSound>& sound) { return sound->stream && sound->stream->GetId() == streamId; });
    // An id that matches no sound, such as one already removed by Stop, is ignored.
    if (it == fSounds.end())
        return;
    // A sound loaded whole waits stopped for reuse, so replayed effects do not pile up.
    if ((*it)->loadedWhole)
        (*it)->stopped = true;
    else
        fSounds.erase(it);
}

TSound* TMixerSoundSystem::FindSound(const wxString& path)
{
    const wxString name = GetSoundName(path);
    // Stopped sounds are skipped, so a loaded-whole sound waiting for reuse is invisible to Stop,
    // IsPlaying and the other per-name calls.
    for (const std::unique_ptr<TSound>& sound : fSounds)
        if (!sound->stopped && IsSameSoundName(sound->name, name))
            return sound.get();
    return nullptr;
}

bool TMixerSoundSystem::Play(const wxString& path, int volume, int pan, bool repeat, bool loadWhole, bool fadeIn)
{
    std::lock_guard lock(fLock);
    // Ended streams are handled first, so a loaded-whole sound that has just finished is already
    // marked stopped and can be reused below.
    DispatchStopEvents();
    if (!fDevice)
        return false;
    const wxString name = GetSoundName(path);
    TSound* sound = nullptr;
    // Only a stopped loaded-whole sound of the same name is reused; it keeps its file data and
    // open stream, so nothing is read again.
    if (loadWhole)
        for (const std::unique_ptr<TSound>& candidate : fSounds)
            if (candidate->stopped && IsSameSoundName(candidate->name, name))
            {
                sound = candidate.get();
                break;
            }
    std::unique_ptr<TSound> created;
    if (!sound)
    {
        // The new sound stays owned by created until it has a stream; on failure it is destroyed
        // and the list is left untouched.
        created = std::make_unique<TSound>();
        sound = created.get();
    }
    sound->paused = false;
    sound->stopped = false;
    sound->loadedWhole = loadWhole;
    sound->name = name;
    // Volume 0..100 maps to 0..1 and pan -100..100 to -1..1: 70 and -50 give 0.7 and -0.5.
    sound->volume = Clamp(volume / 100.0f, 0.0f, 1.0f);
    sound->pan = Clamp(pan / 100.0f, -1.0f, 1.0f);
    if (created)
    {
        // The stream is opened over fileData's bytes, held by the same TSound as the stream; the
        // last argument is !loadWhole, the flag DumpSounds reports as Streamed.
        LoadSoundFile(sound->fileData, path);
        if (sound->fileData.GetSize() > 0)
            sound->stream = fDevice->OpenSound(
                sound->fileData.GetData(), sound->fileData.GetSize(), GetFormatHint(name), !loadWhole);
    }
    if (!sound->stream)
    {
        wxLogError("Failed to open soundfile '%s'. Audio format is probably not supported or file is corrupt.", name);
        return false;
    }
    TAudioStream& stream = *sound->stream;
    // Stopping and rewinding to 0 makes a reused sound start again from its beginning.
    stream.Stop();
    stream.SetRepeat(repeat);
    stream.SetPan(sound->pan);
    stream.SetPosition(0);
    if (fadeIn)
    {
        // Silent and not started: the fade starts it.
        sound->state = kSoundFadeIn;
        stream.SetVolume(0.0f);
    }
    else
    {
        sound->state = kSoundNoFade;
        stream.SetVolume(sound->volume);
        stream.Play();
    }
    // Added only after success, so every sound in the list has a stream.
    if (created)
        fSounds.push_back(std::move(created));
    return true;
}

void TMixerSoundSystem::Stop(const wxString& name)
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    TSound* sound = FindSound(name);
    if (!sound)
        return;
    sound->stream->Stop();
    // A loaded-whole sound is kept stopped for the next Play of its name; a streamed one is
    // dropped.
    if (sound->loadedWhole)
    {
        sound->stopped = true;
        return;
    }
    // FindSound returns only sounds from this list and the lock is held, so this search always
    // finds the sound.
    fSounds.erase(std::find_if(fSounds.begin(), fSounds.end(),
        [sound](const std::unique_ptr<TSound>& entry) { return entry.get() == sound; }));
}

void TMixerSoundSystem::StopAll()
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    // Unlike Stop, loaded-whole sounds are removed too.
    for (const std::unique_ptr<TSound>& sound : fSounds)
        sound->stream->Stop();
    fSounds.clear();
}

void TMixerSoundSystem::PauseAll()
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    for (const std::unique_ptr<TSound>& sound : fSounds)
        if (!sound->paused)
        {
            sound->paused = true;
            sound->stream->Stop();
        }
}

void TMixerSoundSystem::ResumeAll()
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    for (const std::unique_ptr<TSound>& sound : fSounds)
        if (sound->paused)
        {
            sound->paused = false;
            // A stopped sound only loses its paused flag; it is not started again.
            if (!sound->stopped)
                sound->stream->Play();
        }
}

bool TMixerSoundSystem::IsPlaying(const wxString& name)
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    const TSound* sound = FindSound(name);
    // A paused sound counts as not playing, whatever its stream reports.
    return sound && !sound->paused && sound->stream->IsPlaying();
}

bool TMixerSoundSystem::IsSeekable(const wxString& name)
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    const TSound* sound = FindSound(name);
    return sound && sound->stream->IsSeekable();
}

void TMixerSoundSystem::SetPosition(const wxString& name, int position)
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    if (TSound* sound = FindSound(name))
        sound->stream->SetPosition(position);
}

void TMixerSoundSystem::SetPositionMilliseconds(const wxString& name, int milliseconds)
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    if (TSound* sound = FindSound(name))
        sound->stream->SetPosition(int64_t{milliseconds} * sound->stream->GetSampleRate() / 1000);
}

void TMixerSoundSystem::SetVolumeAndPan(const wxString& name, int volume, int pan)
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    TSound* sound = FindSound(name);
    if (!sound)
        return;
    // The integers are clamped before dividing: volume 150 becomes 100 and so 1.0; a running fade
    // scales this new volume on its next step.
    sound->volume = std::clamp(volume, 0, 100) / 100.0f;
    sound->pan = std::clamp(pan, -100, 100) / 100.0f;
    sound->stream->SetVolume(sound->volume);
    sound->stream->SetPan(sound->pan);
}

void TMixerSoundSystem::MarkKeep(const wxString& name)
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    // kSoundKeep shields the sound from StartFade's markAll, which marks only kSoundNoFade sounds;
    // FinishFadeIns turns it back into kSoundNoFade.
    if (TSound* sound = FindSound(name))
        sound->state = kSoundKeep;
}

void TMixerSoundSystem::MarkFadeOut(const wxString& name)
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    TSound* sound = FindSound(name);
    // Only a sound with no fade state is marked; a fading-in or kept sound stays as it is.
    if (sound && sound->state == kSoundNoFade)
        sound->state = kSoundFadeOut;
}

void TMixerSoundSystem::RemoveFadedOut()
{
    // Faded-out sounds are stopped and erased whether loaded whole or not, so none of them is kept
    // for reuse.
    std::erase_if(fSounds, [](const std::unique_ptr<TSound>& sound) {
        if (sound->state != kSoundFadeOut)
            return false;
        sound->stream->Stop();
        return true;
    });
}

void TMixerSoundSystem::StartFadeIns()
{
    for (const std::unique_ptr<TSound>& sound : fSounds)
        if (sound->state == kSoundFadeIn)
            sound->stream->Play();
}

void TMixerSoundSystem::FinishFadeIns()
{
    for (const std::unique_ptr<TSound>& sound : fSounds)
    {
        if (sound->state == kSoundFadeIn)
        {
            // A fade-in ends at the sound's full volume; kept sounds return to normal so that the
            // next fade can mark them.
            sound->stream->SetVolume(sound->volume);
            sound->state = kSoundNoFade;
        }
        else if (sound->state == kSoundKeep)
            sound->state = kSoundNoFade;
    }
    // Clearing the kind ends the fade, so FadeStep and FinishFade return at once afterwards.
    fFadeKind = kSoundNoFade;
}

void TMixerSoundSystem::StartFade(int kind, int milliseconds, bool markAll)
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    fFadeKind = kind;
    // Fade in and out splits the time: 2000 ms gives 1000 ms of fading out, then 1000 ms of fading
    // in.
    fFadeDuration = static_cast<float>(kind == kSoundFadeInAndOut ? milliseconds >> 1 : milliseconds);
    if (markAll)
        for (const std::unique_ptr<TSound>& sound : fSounds)
            if (sound->state == kSoundNoFade)
                sound->state = kSoundFadeOut;
    // Without a fade-out part the marked sounds go at once; kinds that rise from the start begin
    // their fade-ins now, while kSoundFadeOut and kSoundFadeInAndOut wait until the old sounds are
    // gone.
    if (kind == kSoundNoFade || kind == kSoundFadeIn)
        RemoveFadedOut();
    if (kind == kSoundNoFade || kind == kSoundFadeIn || kind == kSoundFadeToNew)
        StartFadeIns();
    // kSoundNoFade completes immediately, so new sounds reach full volume at once.
    if (kind == kSoundNoFade)
        FinishFadeIns();
    fFadeTimer.Restart();
}

void TMixerSoundSystem::FadeStep(bool finishNow)
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    if (fFadeKind == kSoundNoFade)
        return;
    const float elapsed = static_cast<float>(fFadeTimer.GetElapsed());
    const float duration = fFadeDuration;
    // elapsed < duration only when duration > 0 (the stopwatch never runs backwards), so the
    // divisions below never divide by zero.
    if (elapsed < duration && !finishNow)
    {
        // part is the fraction done: 250 ms into 1000 ms gives 0.25, so fading-out sounds play at
        // 0.75 and fading-in ones at 0.25 of their volume.
        const float part = std::max(elapsed, 0.0f) / duration;
        const bool fadesOut = fFadeKind == kSoundFadeOut || fFadeKind == kSoundFadeInAndOut || fFadeKind == kSoundFadeToNew;
        const bool fadesIn = fFadeKind == kSoundFadeIn || fFadeKind == kSoundFadeToNew;
        for (const std::unique_ptr<TSound>& sound : fSounds)
        {
            if (sound->state == kSoundFadeOut && fadesOut)
                sound->stream->SetVolume((1.0f - part) * sound->volume);
            else if (sound->state == kSoundFadeIn && fadesIn)
                sound->stream->SetVolume(part * sound->volume);
        }
        return;
    }
    // Time is up or finishNow is set: the old sounds go first.
    RemoveFadedOut();
    if (fFadeKind == kSoundFadeInAndOut)
    {
        // The second part begins: the new sounds rise over the same length.
        StartFadeIns();
        fFadeKind = kSoundFadeIn;
        fFadeTimer.Restart();
        return;
    }
    // kSoundFadeOut starts its new sounds only now that the old ones are gone; kSoundFadeToNew and
    // kSoundFadeIn started theirs in StartFade.
    if (fFadeKind == kSoundFadeOut)
        StartFadeIns();
    FinishFadeIns();
}

void TMixerSoundSystem::FinishFade()
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    if (fFadeKind == kSoundNoFade)
        return;
    RemoveFadedOut();
    // Skipping to the end: kinds whose fade-ins have not begun start them now; kSoundFadeIn has
    // already started them, and so has the second part of kSoundFadeInAndOut, whose kind is
    // kSoundFadeIn by then.
    if (fFadeKind == kSoundFadeOut || fFadeKind == kSoundFadeInAndOut || fFadeKind == kSoundFadeToNew)
        StartFadeIns();
    FinishFadeIns();
}

void TMixerSoundSystem::DumpSounds(wxArrayString& lines)
{
    std::lock_guard lock(fLock);
    DispatchStopEvents();
    if (fSounds.empty())
    {
        lines.Add("No Loaded Sounds");
        return;
    }
    // The fade line appears only while a fade runs.
    if (fFadeKind != kSoundNoFade)
    {
        lines.Add("Current Sound Fade: " + GetFadeName(fFadeKind));
        lines.Add(wxString());
    }
    lines.Add("Loaded Sounds:");
    for (const std::unique_ptr<TSound>& sound : fSounds)
    {
        // In double, so that 0.7f shows as 69 as it always has.
        const int volume = static_cast<int>(static_cast<double>(sound->volume) * 100.0);
        const int pan = static_cast<int>(static_cast<double>(sound->pan) * 100.0);
        lines.Add("Sound File: " + sound->name);
        lines.Add(wxString::Format("Volume: %d, Balance: %d", volume, pan));
        lines.Add("Paused: " + TrueFalse(sound->paused) + ", Streamed: " + TrueFalse(!sound->loadedWhole) +
            ", Stopped: " + TrueFalse(sound->stopped));
        // The two combined kinds print an empty name here.
        lines.Add("Sound Fade: " + (sound->state == kSoundFadeInAndOut || sound->state == kSoundFadeToNew
                                           ? wxString()
                                           : GetFadeName(sound->state)));
        lines.Add(wxString());
    }
}
