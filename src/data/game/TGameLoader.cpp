// TGameLoader: game and savegame reads around the database documents, with the folder change,
// the upgrade steps and the scratch read of savegames.
#include "data/game/TGameLoader.h"

#include "data/model/TBrelloquin.h"
#include "data/model/TGameIdentity.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/files/TDataFile.h"
#include "data/files/TMD5.h"
#include "data/model/TProgressEvent.h"
#include "data/files/TXMLReader.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

void PostProgress(wxEvtHandler* handler, const wxString& text)
{
    if (!handler)
        return;
    TProgressEvent event;
    event.SetText(text);
    event.SetFormatted(false);
    handler->QueueEvent(event.Clone());
}

// A plain file or a container entry that opens.
bool NamesExistingFile(const wxFileName& path)
{
    if (!path.IsOk())
        return false;
    wxLogNull quiet;
    TDataFile file;
    return TComposedFileRegistry::OpenComposedPath(file, path.GetFullPath());
}

// The game's identity: the MD5 digest of its document's bytes as stored (a plain file or a
// container entry); empty when they cannot be read.
wxString DocumentIdentity(const wxFileName& path)
{
    wxLogNull quiet;
    TDataFile file;
    if (!TComposedFileRegistry::OpenComposedPath(file, path.GetFullPath()))
        return wxString();
    TMD5 md5;
    std::vector<uint8_t> chunk(TDataFile::kChunkSize);
    int64_t total = 0;
    for (int count; (count = file.Read(chunk.data(), static_cast<int>(chunk.size()))) > 0; total += count)
        md5.Update(chunk.data(), static_cast<uint32_t>(count));
    if (total != file.GetLength())
        return wxString();
    md5.Final();
    return wxString(MD5DigestToHex(md5.GetDigest()));
}

// The identity of the document the reader loaded. Unless the entry was compressed or scrambled, the
// bytes the reader read are those stored: their digest, which the reader made before it gave any of
// them back, names the document read, without reading it again.
wxString LoadedDocumentIdentity(const wxFileName& path, const TXMLReader& reader)
{
    if (reader.IsCompressed() || reader.IsScrambled())
        return DocumentIdentity(path);
    const std::string digest = reader.GetFileBytesDigest();
    return digest.empty() ? DocumentIdentity(path) : wxString(digest);
}

void LogUnreadableSaveGame(const wxFileName& saveGame)
{
    wxLogError("Could not read the savegame %s", saveGame.GetFullPath());
}

} // namespace

TGameLoader::TGameLoader(TBrelloquin& game, THooks hooks) : fGame(game), fHooks(std::move(hooks)) {}

wxFileName TGameLoader::EnterGameFolder(const wxFileName& gameFile)
{
    const wxString folder = gameFile.GetPath();
    if (!folder.empty() && !wxSetWorkingDirectory(folder))
        wxLogWarning("Could not make %s the current folder", folder);
    return wxFileName(gameFile.GetFullName());
}

bool TGameLoader::Load(const wxFileName& gameFile, TXMLReader& reader)
{
    const wxFileName relative = EnterGameFolder(gameFile);
    int fileVersion = -1;
    // A document of an older version is read with its own schema; TBrelloquin::Load returns to
    // the current one and drops the older values, since nothing is upgraded here.
    if (fGame.Load(relative, reader, fileVersion)) {
        TGameIdentity::Set(fGame, LoadedDocumentIdentity(relative, reader));
        return true;
    }
    DropPartialGame();
    return false;
}

void TGameLoader::DropPartialGame()
{
    // What a failed read left behind is no game: leave none.
    fGame.ClearAll();
    TGameIdentity::Forget(fGame);
    fGame.ClearModified();
}

bool TGameLoader::LoadFromReader(TXMLReader& reader, bool skipGameChecks, TMessageReceiver* callback,
                                 wxEvtHandler* handler)
{
    int fileVersion = -1;
    if (!fGame.LoadFromReader(reader, fileVersion, TBrelloquin::kGameDocument, false, callback, handler)) {
        DropPartialGame();
        return false;
    }
    return FinishGameRead(fileVersion, skipGameChecks, nullptr);
}

bool TGameLoader::LoadWithProgress(const wxFileName& gameFile, bool skipGameChecks, TMessageReceiver* callback,
                                   wxEvtHandler* handler)
{
    if (!NamesExistingFile(gameFile))
        return false;
    const wxFileName relative = EnterGameFolder(gameFile);
    PostProgress(handler, "ProgressLoad");
    int fileVersion = -1;
    if (!fGame.LoadSaveGame(relative, wxFileName(), fileVersion, TBrelloquin::kGameDocument, false, callback,
                            handler)) {
        DropPartialGame();
        return false;
    }
    TGameIdentity::Set(fGame, DocumentIdentity(relative));
    PostProgress(handler, "ProgressUpdateVersion");
    return FinishGameRead(fileVersion, skipGameChecks, handler);
}

bool TGameLoader::FinishGameRead(int fileVersion, bool skipGameChecks, wxEvtHandler* handler)
{
    const bool result = !fHooks.upgradeGame || fHooks.upgradeGame(fileVersion, skipGameChecks);
    PostProgress(handler, "ProgressLoadFinalizing");
    if (fileVersion != fGame.GetCurrentVersion())
        fGame.RestoreCurrentSchema();
    fGame.ClearModified();
    return result;
}

bool TGameLoader::LoadSaveGame(const wxFileName& saveGame, const wxFileName& gameFile, int* outSaveVersion,
                               const TSaveGameCheck& check)
{
    TXMLReader reader;
    reader.SetSaveGame(true);
    reader.SetDocumentPath(saveGame);
    // The engine keeps savegames inside the savegame container: an entry path opens its entry.
    if (!TComposedFileRegistry::OpenComposedPath(reader, saveGame.GetFullPath()) ||
        !reader.Load(TXMLReader::ECheck::eAsRead)) {
        LogUnreadableSaveGame(saveGame);
        return false;
    }
    // Relative paths inside a savegame resolve as for a document in "savegame" below the game.
    if (gameFile.IsAbsolute() && gameFile.HasName() && !gameFile.GetPath().empty())
        reader.SetDocumentPath(wxFileName(gameFile.GetFullPath() + "/savegame/somesavegame.bqd"));
    if (check) {
        if (!check(reader))
            return false;
        reader.Rewind();
    }
    // The read checks the savegame whole, its form included, before it changes anything: then
    // one read into the game.
    int version = -1;
    if (!fGame.Read(TBrelloquin::kSaveGameDocument, reader, version, false, false, nullptr, nullptr)) {
        // As when it is refused on loading: a savegame that is not well-formed is unreadable.
        if (!reader.ReadToEnd())
            LogUnreadableSaveGame(saveGame);
        return false;
    }
    if (outSaveVersion) {
        *outSaveVersion = version;
        if (fHooks.upgradeSaveGame)
            fHooks.upgradeSaveGame(version);
    }
    return true;
}
