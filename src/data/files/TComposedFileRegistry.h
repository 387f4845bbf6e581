// TComposedFileRegistry: the process-wide containers of the running game by kind, and the one
// door through which every loader opens a path: entry paths go to their container, any other
// path is opened as a plain file after the Windows-path resolution of TPathResolver.
#pragma once

#include "data/files/TComposedEntryPath.h"
#include "data/files/TComposedFile.h"
#include "data/files/TDataFile.h"
#include "data/files/TMemoryFile.h"

#include <wx/filename.h>
#include <wx/string.h>

class TComposedFileRegistry
{
public:
    // A container kind holds at most this many numbered containers (numbers have three digits).
    static constexpr int kMaxContainersOfKind = 1000;

    // Sets composed mode when the file is a container, then opens it as the main container.
    static bool OpenMainComposedFile(const wxString& gamePath, const wxString& keyString);
    static TComposedFile& GetMainComposedFile();
    // In composed mode only: opens the game-level, scene, character, interface and movie
    // containers. Containers that fail to open stay empty; their failures are logged.
    static void OpenExtraComposedFiles(const wxString& keyString, int gameCount, const wxString& gamePath,
        int sceneCount, const wxString& scenePath, int characterCount, const wxString& characterPath,
        int interfaceCount, const wxString& interfacePath, int movieCount, const wxString& moviePath);
    // Drops the scene, character and interface containers.
    static void CloseExtraComposedFiles();
    static bool OpenSaveGameComposedFile(const wxString& path, const wxString& keyString);
    // Empties every container and leaves composed mode, as at start.
    static void CloseAllComposedFiles();

    // The file starts with the container magic.
    static bool IsComposedFile(const wxString& path);
    static bool IsComposedMode();
    // The container an entry path names; null when there is none.
    static TComposedFile* GetComposedFileOfKind(const TComposedEntryPath& entry);

    // Opens an entry path as a window on its entry, any other path as a plain file.
    static bool OpenComposedPath(TDataFile& file, const wxString& path);
    // Loads a whole sound file, plain or an entry, into memory; the memory file stays empty on failure.
    static void LoadComposedPathToMemory(TMemoryFile& memory, const wxString& path);
    // Copies an entry raw into a new temporary file whose extension is the entry path's whole extension.
    static bool ExtractComposedEntryToTempFile(const wxString& entryPath, wxFileName& outPath);
};
