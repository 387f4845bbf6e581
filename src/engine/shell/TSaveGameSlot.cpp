// TSaveGameSlot: savegame file names, the folder and its listing, titles, thumbnails, writing a
// savegame container and showing a slot in a menu.
#include "engine/shell/TSaveGameSlot.h"

#include "data/files/GameXMLNames.h"
#include "data/files/TComposedEntryPath.h"
#include "data/files/TComposedFile.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TDataFile.h"
#include "data/files/TScrambleKeys.h"
#include "data/files/TTempFile.h"
#include "data/files/TXMLReader.h"
#include "data/files/TXMLWriter.h"
#include "data/files/XMLNames.h"
#include "data/game/kinds/world/TScene.h"
#include "data/model/TObjectList.h"
#include "render/gl/TRenderer.h"
#include "render/gl/TRuntimeFont.h"
#include "render/gl/TRuntimeFontList.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// A thumbnail larger than this on a side is refused: the size comes from the game's data.
constexpr int kMaxThumbnailSide = 4096;
constexpr int kThumbnailEntry = 1;

struct TFolderState
{
    // The game file's folder + "/savegames".
    wxString primary;
    // $XDG_DATA_HOME/brelloquin/<game name>.
    wxString fallback;
    bool usingFallback = false;
    TSaveGameSlot::TWallClock clock;
};

TFolderState& Folder()
{
    static TFolderState state;
    return state;
}

wxString FallbackFolder(const wxFileName& gameFile)
{
    wxString base;
    if (!wxGetEnv("XDG_DATA_HOME", &base) || base.empty())
        base = wxGetHomeDir() + "/.local/share";
    return base + "/brelloquin/" + gameFile.GetName();
}

void UseFallback(const wxString& reason)
{
    TFolderState& folder = Folder();
    if (folder.usingFallback)
        return;
    folder.usingFallback = true;
    wxLogWarning("The savegame folder '%s' %s; savegames are kept in '%s'", folder.primary, reason,
                 folder.fallback);
}

// A savegame's name: "savegame" and two or more digits naming 0..99, then ".dat".
wxString SlotFileName(bool bookmark, int number)
{
    return wxString::Format("%s%02d.dat", bookmark ? "bookmark" : "savegame", number);
}

bool ParseSaveGameName(const wxString& name, int& number)
{
    const wxString prefix = "savegame";
    if (!name.StartsWith(prefix) || !name.EndsWith(".dat"))
        return false;
    const wxString digits = name.Mid(prefix.length(), name.length() - prefix.length() - 4);
    if (digits.length() != 2 || !digits.IsNumber())
        return false;
    long value = 0;
    if (!digits.ToLong(&value) || value < 0 || value > TSaveGameSlot::kMaxNumber)
        return false;
    number = static_cast<int>(value);
    return SlotFileName(false, number) == name;
}

wxString ThumbnailEntryName(int number)
{
    return wxString::Format("kxt_savepic%d.png", number);
}

} // namespace

TSaveGameSlot::TSaveGameSlot(bool bookmark, int number, int thumbnailWidth, int thumbnailHeight,
                             TRuntimeFontList* fontList)
    : fNumber(number)
    , fThumbnailWidth(thumbnailWidth)
    , fThumbnailHeight(thumbnailHeight)
    , fBookmark(bookmark)
    , fFontList(fontList)
{
    fActive = false;
    fNoApproach = true;
    fNoPostEvent = true;
    fRetryWithItem = false;
    fThumbnail.SetPath(wxFileName(
        TComposedEntryPath::Make(wxFileName(ThumbnailEntryName(number)), kComposedSaveGame, -1, kThumbnailEntry)));
}

TSaveGameSlot::~TSaveGameSlot()
{
    fTitle.clear();
    fThumbnail.Release();
}

bool TSaveGameSlot::IsValidNumber(int number)
{
    if (number >= 0 && number <= kMaxNumber)
        return true;
    wxLogWarning("Invalid savegame number %d", number);
    return false;
}

wxString TSaveGameSlot::GetFileName() const
{
    const wxString name = "/" + SlotFileName(fBookmark, fNumber);
    for (const wxString& folder : SearchFolders())
        if (wxFileName::FileExists(folder + name))
            return folder + name;
    return GetSaveGameFolder() + name;
}

wxString TSaveGameSlot::GetWriteFileName() const
{
    return GetSaveGameFolder() + "/" + SlotFileName(fBookmark, fNumber);
}

bool TSaveGameSlot::FileExists() const
{
    return IsValidNumber(fNumber) && wxFileName::FileExists(GetFileName());
}

bool TSaveGameSlot::DeleteFile() const
{
    if (!FileExists())
        return false;
    // Every copy goes: one left in the other folder would take the place of the one deleted.
    const wxString name = "/" + SlotFileName(fBookmark, fNumber);
    bool deleted = true;
    for (const wxString& folder : SearchFolders())
        if (wxFileName::FileExists(folder + name))
            deleted = wxRemoveFile(folder + name) && deleted;
    return deleted;
}

void TSaveGameSlot::SetSaveGameFolder(const wxString& gameFilePath)
{
    TFolderState& folder = Folder();
    folder.usingFallback = false;
    if (gameFilePath.empty())
    {
        folder.primary.clear();
        folder.fallback.clear();
        return;
    }
    wxFileName game(gameFilePath);
    game.MakeAbsolute();
    folder.primary = game.GetPath() + "/savegames";
    folder.fallback = FallbackFolder(game);
    folder.usingFallback = false;
}

wxString TSaveGameSlot::GetSaveGameFolder()
{
    TFolderState& folder = Folder();
    if (folder.primary.empty())
        return wxString();
    if (!folder.usingFallback)
    {
        // A folder that exists must take files; a missing one must be makeable beside the game.
        if (wxFileName::DirExists(folder.primary))
        {
            if (!wxFileName::IsDirWritable(folder.primary))
                UseFallback("cannot be written");
        }
        else if (!wxFileName::IsDirWritable(wxFileName(folder.primary).GetPath()))
        {
            UseFallback("cannot be created");
        }
    }
    return folder.usingFallback ? folder.fallback : folder.primary;
}

bool TSaveGameSlot::EnsureSaveGameFolder()
{
    wxString path = GetSaveGameFolder();
    if (path.empty())
        return false;
    if (wxFileName::DirExists(path))
        return true;
    TFolderState& folder = Folder();
    if (!folder.usingFallback)
    {
        {
            // A failure here is answered by the fallback, with its own warning.
            wxLogNull quiet;
            if (wxFileName::Mkdir(path, 0755, 0))
                return true;
        }
        UseFallback("cannot be created");
        path = folder.fallback;
        if (wxFileName::DirExists(path))
            return true;
    }
    if (wxFileName::Mkdir(path, 0755, wxPATH_MKDIR_FULL))
        return true;
    wxLogError("The savegame folder '%s' cannot be created", path);
    return false;
}

std::vector<wxString> TSaveGameSlot::SearchFolders()
{
    std::vector<wxString> folders;
    const wxString inEffect = GetSaveGameFolder();
    if (inEffect.empty())
        return folders;
    folders.push_back(inEffect);
    const TFolderState& folder = Folder();
    const wxString& other = folder.usingFallback ? folder.primary : folder.fallback;
    if (!other.empty() && other != inEffect)
        folders.push_back(other);
    return folders;
}

bool TSaveGameSlot::ListSaveGames(std::vector<int>& numbers)
{
    numbers.clear();
    for (const wxString& path : SearchFolders())
    {
        if (!wxDir::Exists(path))
            continue;
        wxLogNull quiet;
        wxDir folder(path);
        if (!folder.IsOpened())
            continue;
        wxString name;
        // Regular, visible files only: folders and hidden entries never count.
        for (bool more = folder.GetFirst(&name, "savegame*", wxDIR_FILES); more; more = folder.GetNext(&name))
        {
            int number = 0;
            if (ParseSaveGameName(name, number))
                numbers.push_back(number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return !numbers.empty();
}

wxString TSaveGameSlot::MakeSaveGameTitle(const TBrelloquinObject& scene)
{
    wxString name;
    if (!scene.IsEmpty())
        TScene(scene).GetName(name);
    const TWallClock& clock = Folder().clock;
    const wxDateTime now = clock ? clock() : wxDateTime::Now();
    return wxString::Format("%s %d.%d.%04d, %d:%02dh", name, static_cast<int>(now.GetDay()),
                            static_cast<int>(now.GetMonth()) + 1, now.GetYear(), static_cast<int>(now.GetHour()),
                            static_cast<int>(now.GetMinute()));
}

void TSaveGameSlot::SetWallClock(TWallClock clock)
{
    Folder().clock = std::move(clock);
}

bool TSaveGameSlot::SaveThumbnail(const wxString& path) const
{
    TRenderer* renderer = TRenderer::GetRenderer();
    TImage* screen = renderer ? renderer->GetScreenImage() : nullptr;
    if (!screen || screen->GetWidth() <= 0 || screen->GetHeight() <= 0)
        return false;
    if (fThumbnailWidth <= 0 || fThumbnailHeight <= 0 || fThumbnailWidth > kMaxThumbnailSide ||
        fThumbnailHeight > kMaxThumbnailSide)
        return false;
    TTextureSprite picture;
    if (!picture.ResampleFrom(*screen, wxPoint(fThumbnailWidth, fThumbnailHeight), false, false))
        return false;
    return picture.WritePNG(path);
}

bool TSaveGameSlot::Write(TXMLWriter& writer)
{
    if (!IsValidNumber(fNumber))
        return false;
    wxString thumbnailPath;
    if (!fBookmark)
    {
        thumbnailPath = TTempFile::GetTempFileName("png", wxString::Format("kxt_savepic%d", fNumber));
        if (thumbnailPath.empty() || !SaveThumbnail(thumbnailPath))
        {
            wxLogWarning("SaveGame: Saving snapshot failed");
            TTempFile::DeleteAll();
            ShowFailure();
            return false;
        }
    }

    TComposedFile container;
    container.Reset(-1, kComposedSaveGame);
    wxString entryPath;
    // The document is the entry named by the writer's file name (which only names it: nothing is
    // written there).
    bool ok = container.AddBuffer(writer.GetBuffer(), writer.GetFileName(), entryPath, TDataFile::kFlagScrambled);
    if (ok && !fBookmark)
        ok = container.AddFile(wxFileName(thumbnailPath), entryPath, 0, false);
    // The container writer replaces the old file only once the new one is complete on disk.
    ok = ok && EnsureSaveGameFolder() && container.Write(wxFileName(GetWriteFileName()), TScrambleKeys::GetSaveGameKey());
    if (!ok)
        wxLogWarning("SaveGame: Write to disk failed");
    TTempFile::DeleteAll();
    if (!ok)
    {
        ShowFailure();
        return false;
    }

    if (TRenderer* renderer = TRenderer::GetRenderer())
        renderer->RemovePicture(fThumbnail.GetPath().GetFullPath());
    fThumbnailMissing = false;
    SetActive(false);
    SetActive(true);
    return true;
}

bool TSaveGameSlot::OpenContainer(bool withKey) const
{
    if (!IsValidNumber(fNumber))
        return false;
    return TComposedFileRegistry::OpenSaveGameComposedFile(GetFileName(),
                                                           withKey ? TScrambleKeys::GetSaveGameKey() : wxString());
}

void TSaveGameSlot::ReadTitle()
{
    // The title is one value of the game object, the savegame document's first element: the
    // document is parsed, but no database is built from it.
    fTitle.clear();
    const wxFileName document(TComposedEntryPath::Make(wxFileName(wxString::Format("kxt_savedata%d.xml", fNumber)),
                                                       kComposedSaveGame, -1, TSaveGameSlot::kDocumentEntry));
    TXMLReader reader;
    reader.SetSaveGame(true);
    if (TComposedFileRegistry::OpenComposedPath(reader, document.GetFullPath()) && reader.Load() &&
        reader.IsName(XN_SaveGame) && reader.FirstChild() && reader.IsName(XN_Game))
        fTitle = reader.GetAttribute(XN_GameSaveGameName, TXMLValue(wxString())).GetString();
    CentreTitle();
}

void TSaveGameSlot::CentreTitle()
{
    wxPoint size(0, 0);
    fFontList->MeasureText(fTitle, size);
    // Each half rounds down on its own, as a shift does.
    fTitleOffset = (fThumbnailWidth >> 1) - (size.x >> 1);
}

void TSaveGameSlot::ShowFailure()
{
    // Until the slot is shown again (and reads its file's title), the player sees that the save
    // did not happen; the savegame under it is the old one.
    if (fBookmark || !fFontList)
        return;
    fTitle = kSaveFailedTitle;
    CentreTitle();
}

void TSaveGameSlot::SetActive(bool active)
{
    if (fBookmark || active == fActive)
        return;
    if (active)
    {
        if (OpenContainer(true))
        {
            if (fFontList)
                ReadTitle();
            fThumbnail.EnsureLoaded(false);
        }
    }
    else
    {
        fThumbnail.Release();
    }
    fActive = active;
}

void TSaveGameSlot::SetArea(const wxRect& area)
{
    fThumbnail.SetPosition(area.GetTopLeft());
    fTitlePosition = wxPoint(area.x + fTitleOffset, area.y + area.height - 1);
}

void TSaveGameSlot::Draw()
{
    // A slot whose save failed has no file: no thumbnail to read and nothing to report.
    if (!fThumbnail.GetTexture() && !fThumbnailMissing && !FileExists())
        fThumbnailMissing = true;
    if (!fThumbnail.GetTexture() && !fThumbnailMissing)
    {
        // Always from the slot's own file: the registry's savegame container may be another's.
        const wxFileName path = fThumbnail.GetPath();
        bool loaded = false;
        for (bool withKey : {true, false})
        {
            wxLogNull quiet;
            if (!loaded && OpenContainer(withKey))
                loaded = fThumbnail.Load(path, 0, 0, 0, 0, TTextureSprite::eLoadTexture);
        }
        if (!loaded)
        {
            fThumbnailMissing = true;
            fThumbnail.SetPath(path);
            wxLogWarning("The thumbnail of savegame %d cannot be read", fNumber);
        }
    }
    // Only a thumbnail read from the slot's file: drawing one without would read it from the
    // savegame container open in the registry.
    if (fThumbnail.GetTexture())
        fThumbnail.Draw(1.0f, -1);
    if (fFontList)
        fFontList->DrawText(fTitle, TRuntimeFont::eAlignLeft, fTitlePosition, 1.0f);
}

void TSaveGameSlot::HandleEvent(TEventRecord&)
{
}

void TSaveGameSlot::GetActions(TObjectList&)
{
}
