// TDemoPackage: the demo's main container while it is built. Pictures and sounds become entries
// as they are made, and the entry path each one gets is what the game refers to; the game
// document becomes the last entry.
#pragma once

#include "TDemoCanvas.h"
#include "data/files/TComposedFile.h"
#include "data/files/TMemoryBuffer.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class TBrelloquinGame;

namespace demo {

class TDemoPackage
{
public:
    // Files are made in the staging folder, which is removed again by the destructor.
    explicit TDemoPackage(const wxString& stagingFolder);
    ~TDemoPackage();
    TDemoPackage(const TDemoPackage&) = delete;
    TDemoPackage& operator=(const TDemoPackage&) = delete;

    // Adds the picture as the entry "name"; its entry path, empty on failure (logged).
    wxString AddPicture(const wxString& name, const TDemoCanvas& canvas);
    wxString AddBytes(const wxString& name, const std::vector<uint8_t>& bytes);
    // Adds the game's document as the last entry and writes the container; false on failure.
    bool Finish(TBrelloquinGame& game, const wxString& containerPath);

    bool HasFailed() const { return fFailed; }

private:
    wxString AddFileBytes(const wxString& name, const wxString& file);

    wxString fStaging;
    TComposedFile fContainer;
    std::vector<std::unique_ptr<TMemoryBuffer>> fBuffers;
    bool fFailed = false;
};

} // namespace demo
