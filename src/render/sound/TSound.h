// TSound: one sound known to the sound system: its name, its output stream, the bytes of its
// file that the stream decodes from, and its fade state, volume, pan and flags.
#pragma once

#include "data/files/TMemoryFile.h"
#include "platform/TAudioStream.h"
#include "render/sound/TSoundSystem.h"

#include <wx/string.h>

#include <memory>

class TSound
{
public:
    TSound() = default;
    TSound(const TSound&) = delete;
    TSound& operator=(const TSound&) = delete;

    // The path cut before its first '#'.
    wxString name;
    // The stored bytes of the sound file; declared before the stream, which reads them until it goes.
    TMemoryFile fileData;
    std::unique_ptr<TAudioStream> stream;
    int state = kSoundNoFade;
    // 0..1 and -1..1.
    float volume = 0.0f;
    float pan = 0.0f;
    bool paused = false;
    // A sound loaded whole that was stopped (or ended by itself) and waits for reuse.
    bool stopped = false;
    bool loadedWhole = false;
};
