// TMessage: the request and reply record passed to a message receiver, so that parts which do
// not know each other's classes can report load progress, drive sounds and ask for redraws.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

// The codes in use; a receiver answers the codes it handles and leaves the reply code 0 otherwise.
enum TMessageCode : int
{
    kMessageNone = 0,
    // ints[0] = 1-based number of the table about to be read, ints[1] = number of tables.
    kMessageLoadProgress = 256,
    // Is path playing: reply code 4096, ints[0] = 1 or 0.
    kMessageSoundIsPlaying = 4096,
    // Reply code 4097, ints[0] = speech volume in percent.
    kMessageSpeechVolume = 4097,
    // Play path: ints = volume %, pan %, repeat (non-zero repeats), category (0 music, 1 effect,
    // 2 speech, 3 effect loaded whole).
    kMessagePlaySound = 4098,
    kMessageStopSound = 4100,
    // Move path to ints[0] milliseconds from its start (a restored text's speech).
    kMessageSetSoundPosition = 4101,
    // One fade step of a scene transition; ints[0] non-zero finishes the fade at once.
    kMessageFadeStep = 4104,
    kMessageDrawInterfaces = 8193,
};

class TMessage
{
public:
    TMessage();

    int code;
    wxString text;
    wxFileName path;
    // Parameters of a request; in a reply, ints[0] carries the result.
    int ints[4];
};
