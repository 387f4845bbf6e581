// TComposedFileRegistry: the containers of the running game and path opening through them.
#include "data/files/TComposedFileRegistry.h"

#include "data/files/TPathResolver.h"

#include <wx/log.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The four single containers are members; the numbered kinds are held through unique_ptr, so each
// container keeps its address when a vector grows.
struct TRegistry
{
    TComposedFile main;
    TComposedFile movies;
    TComposedFile saveGame;
    TComposedFile game;
    std::vector<std::unique_ptr<TComposedFile>> scenes;
    std::vector<std::unique_ptr<TComposedFile>> characters;
    std::vector<std::unique_ptr<TComposedFile>> interfaces;
    bool composedMode = false;
};

TRegistry& Registry()
{
    // One registry per process, built on first use; every function here goes through it.
    static TRegistry registry;
    return registry;
}

void OpenNumbered(std::vector<std::unique_ptr<TComposedFile>>& containers, const wxString& keyString, int count,
    const wxString& path)
{
    // Old containers are dropped first, so an invalid count still leaves the kind with none.
    containers.clear();
    if (count <= 0)
        return;
    if (count > TComposedFileRegistry::kMaxContainersOfKind)
    {
        wxLogError("TComposedFileRegistry::OpenExtraComposedFiles: invalid container count %d for '%s'", count, path);
        return;
    }
    for (int k = 0; k < count; k++)
    {
        containers.push_back(std::make_unique<TComposedFile>());
        // A single container is opened with the path as it is; several get suffixes 000, 001, 002
        // and so on. A failed Open leaves that container with an empty table, and every OpenEntry
        // on it fails.
        containers.back()->Open(path, keyString, count == 1 ? -1 : k);
    }
}

TComposedFile* Numbered(const std::vector<std::unique_ptr<TComposedFile>>& containers, int number)
{
    const int count = static_cast<int>(containers.size());
    if (number >= 0 && number < count)
        return containers[number].get();
    // A container built with number -1 writes "-01" into its entry paths, which parses back as -1;
    // it is found here only when exactly one container of the kind exists.
    if (number == -1 && count == 1)
        return containers[0].get();
    return nullptr;
}

} // namespace

bool TComposedFileRegistry::OpenMainComposedFile(const wxString& gamePath, const wxString& keyString)
{
    // The mode comes from the magic of the game file, checked before the open; a plain game file
    // turns composed mode off, and OpenExtraComposedFiles then does nothing.
    Registry().composedMode = IsComposedFile(gamePath);
    return Registry().main.Open(gamePath, keyString, -1);
}

TComposedFile& TComposedFileRegistry::GetMainComposedFile()
{
    return Registry().main;
}

void TComposedFileRegistry::OpenExtraComposedFiles(const wxString& keyString, int gameCount, const wxString& gamePath,
    int sceneCount, const wxString& scenePath, int characterCount, const wxString& characterPath, int interfaceCount,
    const wxString& interfacePath, int movieCount, const wxString& moviePath)
{
    TRegistry& registry = Registry();
    if (!registry.composedMode)
        return;
    // A count of 0 leaves the game and movie containers as they were; only the numbered kinds are
    // always reopened.
    if (gameCount > 0)
        registry.game.Open(gamePath, keyString, -1);
    OpenNumbered(registry.scenes, keyString, sceneCount, scenePath);
    OpenNumbered(registry.characters, keyString, characterCount, characterPath);
    OpenNumbered(registry.interfaces, keyString, interfaceCount, interfacePath);
    if (movieCount > 0)
        registry.movies.Open(moviePath, keyString, -1);
}

void TComposedFileRegistry::CloseExtraComposedFiles()
{
    // Only the numbered kinds are dropped; main, game, movies and save game stay open.
    Registry().scenes.clear();
    Registry().characters.clear();
    Registry().interfaces.clear();
}

bool TComposedFileRegistry::OpenSaveGameComposedFile(const wxString& path, const wxString& keyString)
{
    return Registry().saveGame.Open(path, keyString, -1);
}

void TComposedFileRegistry::CloseAllComposedFiles()
{
    // Assigning a fresh registry closes everything and turns composed mode off. Pointers to
    // numbered containers got from GetComposedFileOfKind must not be kept across this call.
    Registry() = TRegistry();
}

bool TComposedFileRegistry::IsComposedFile(const wxString& path)
{
    // A query: a missing or short file is simply not a container.
    wxLogNull noMessage;
    TDataFile file;
    // A 4-byte window at offset 0, with an empty key, reads just the magic bytes.
    if (!file.OpenWindow(TPathResolver::Resolve(path), "", 0, 4))
        return false;
    char magic[4];
    return file.Read(magic, 4) == 4 && std::equal(magic, magic + 4, TComposedFile::kMagic);
}

bool TComposedFileRegistry::IsComposedMode()
{
    return Registry().composedMode;
}

TComposedFile* TComposedFileRegistry::GetComposedFileOfKind(const TComposedEntryPath& entry)
{
    TRegistry& registry = Registry();
    switch (entry.kind)
    {
    case kComposedMain:
        return &registry.main;
    case kComposedMovies:
        return &registry.movies;
    case kComposedSaveGame:
        return &registry.saveGame;
    case kComposedGame:
        return &registry.game;
    case kComposedScenes:
        return Numbered(registry.scenes, entry.number);
    case kComposedCharacters:
        return Numbered(registry.characters, entry.number);
    case kComposedInterfaces:
        return Numbered(registry.interfaces, entry.number);
    default:
        return nullptr;
    }
}

bool TComposedFileRegistry::OpenComposedPath(TDataFile& file, const wxString& path)
{
    TComposedEntryPath entry;
    // Only paths in entry form are looked up in a container; an entry path whose container does
    // not exist fails and is not opened as a plain file.
    if (TComposedEntryPath::Parse(path, entry))
    {
        const TComposedFile* container = GetComposedFileOfKind(entry);
        return container && container->OpenEntry(file, path, entry.index);
    }
    // Any other path is opened from disk after resolving.
    return file.OpenRead(TPathResolver::Resolve(path));
}

void TComposedFileRegistry::LoadComposedPathToMemory(TMemoryFile& memory, const wxString& path)
{
    TComposedEntryPath entry;
    if (TComposedEntryPath::Parse(path, entry))
    {
        if (const TComposedFile* container = GetComposedFileOfKind(entry))
            container->ReadEntry(memory, path, entry.index);
        else
            memory.Free();
        return;
    }
    TDataFile file;
    if (!file.OpenRead(TPathResolver::Resolve(path)))
    {
        wxLogError("Could not open file '%s'", path);
        memory.Free();
        return;
    }
    // The plain-file branch reads the file the same way ReadEntry reads an entry: retry short
    // reads, and free the memory file when the total falls short.
    const int length = file.GetLength();
    if (!memory.Reserve(length))
    {
        wxLogError("Memory for memory file '%s' with length %d could not be reserved", path, length);
        return;
    }
    int got = 0;
    while (got < length)
    {
        const int count = file.Read(memory.GetData() + got, length - got);
        if (count <= 0)
            break;
        got += count;
    }
    if (got < length)
        memory.Free();
}

bool TComposedFileRegistry::ExtractComposedEntryToTempFile(const wxString& entryPath, wxFileName& outPath)
{
    TComposedEntryPath entry;
    if (!TComposedEntryPath::Parse(entryPath, entry))
        return false;
    const TComposedFile* container = GetComposedFileOfKind(entry);
    if (!container)
        return false;
    // Parse succeeded, so a dot exists. The temporary file's extension is everything after it,
    // suffix included: "pic.png#s#003#00012#" gives "png#s#003#00012#".
    const size_t dot = entryPath.rfind('.');
    return container->ExtractEntry(entry.index, outPath, entryPath.Mid(dot + 1));
}
