// TDemoPackage: staging files, buffer entries and the written container.
#include "TDemoPackage.h"

#include "data/files/TComposedEntryPath.h"
#include "data/files/TScrambleKeys.h"
#include "data/game/TBrelloquinGame.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace demo {

// Number -1 and kind kComposedMain set up the main container. A folder that cannot be made sets
// fFailed, so AddPicture, AddBytes and Finish all give up from then on.
TDemoPackage::TDemoPackage(const wxString& stagingFolder) : fStaging(stagingFolder)
{
    fContainer.Reset(-1, kComposedMain);
    if (!wxFileName::Mkdir(fStaging, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
    {
        wxLogError("Could not make the folder %s", fStaging);
        fFailed = true;
    }
}

// The recursive remove also deletes the PNGs and demo.xml written into staging, so the container
// must be written by Finish before the package is destroyed.
TDemoPackage::~TDemoPackage()
{
    if (wxFileName::DirExists(fStaging))
        wxFileName::Rmdir(fStaging, wxPATH_RMDIR_RECURSIVE);
}

wxString TDemoPackage::AddFileBytes(const wxString& name, const wxString& file)
{
    wxFFile in(file, "rb");
    // -1 when the file did not open, so the single length < 0 test covers both a missing file and
    // a bad length.
    const wxFileOffset length = in.IsOpened() ? in.Length() : -1;
    auto buffer = std::make_unique<TMemoryBuffer>();
    // The limit is checked before the int casts, so an oversized file is refused rather than
    // truncated.
    if (length < 0 || length > TComposedFile::kMaxOriginalLength || !buffer->Allocate(static_cast<int>(length)))
    {
        wxLogError("Could not read %s", file);
        fFailed = true;
        return wxString();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (in.Read(bytes.data(), bytes.size()) != bytes.size() || !buffer->Append(bytes.data(), static_cast<int>(length)))
    {
        wxLogError("Could not read %s", file);
        fFailed = true;
        return wxString();
    }
    wxString entryPath;
    // Flags 0 store the entry plain. The buffer is then kept in fBuffers for the package's
    // lifetime, so what AddBuffer was given still exists when Finish writes the container.
    if (!fContainer.AddBuffer(*buffer, wxFileName(name), entryPath, 0))
    {
        fFailed = true;
        return wxString();
    }
    fBuffers.push_back(std::move(buffer));
    return entryPath;
}

wxString TDemoPackage::AddPicture(const wxString& name, const TDemoCanvas& canvas)
{
    // The PNG is staged under the entry's own name and then read back in as bytes.
    const wxString file = fStaging + wxFILE_SEP_PATH + name;
    if (fFailed || !canvas.WritePng(file))
    {
        fFailed = true;
        return wxString();
    }
    return AddFileBytes(name, file);
}

wxString TDemoPackage::AddBytes(const wxString& name, const std::vector<uint8_t>& bytes)
{
    // The size is checked before the int cast below, so a vector larger than the container allows
    // fails instead of wrapping.
    if (fFailed || bytes.size() > static_cast<size_t>(TComposedFile::kMaxOriginalLength))
    {
        fFailed = true;
        return wxString();
    }
    auto buffer = std::make_unique<TMemoryBuffer>();
    wxString entryPath;
    if (!buffer->Append(bytes.data(), static_cast<int>(bytes.size())) ||
        !fContainer.AddBuffer(*buffer, wxFileName(name), entryPath, 0))
    {
        fFailed = true;
        return wxString();
    }
    fBuffers.push_back(std::move(buffer));
    return entryPath;
}

bool TDemoPackage::Finish(TBrelloquinGame& game, const wxString& containerPath)
{
    if (fFailed)
        return false;
    // The game is saved only now, so it must already refer to every entry path returned by the
    // earlier Add calls; demo.xml then becomes the last entry.
    const wxString document = fStaging + wxFILE_SEP_PATH + "demo.xml";
    if (!game.SaveFile(wxFileName(document), nullptr) || AddFileBytes("demo.xml", document).empty())
        return false;
    // The container is written with the data-file key.
    return fContainer.Write(wxFileName(containerPath), TScrambleKeys::GetDataFileKey());
}

} // namespace demo
