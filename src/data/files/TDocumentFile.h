// TDocumentFile: a data file that carries what document readers and writers need besides the
// bytes: the data versions read and written, the savegame flag and a document path.
#pragma once

#include "data/files/TDataFile.h"

class TDocumentFile : public TDataFile
{
public:
    TDocumentFile();
    ~TDocumentFile() override = default;

    void SetVersions(int readVersion, int writeVersion);
    int GetReadVersion() const { return fReadVersion; }
    int GetWriteVersion() const { return fWriteVersion; }
    // Whether a field of versions from..to (exclusive; -1 open-ended) exists in the document:
    // tested on the write version while writing, otherwise on the read version.
    bool IsVersionInRange(int from, int to) const;

    void SetSaveGame(bool saveGame) { fSaveGame = saveGame; }
    bool IsSaveGame() const { return fSaveGame; }
    void SetDocumentPath(const wxFileName& path) { fDocumentPath = path; }
    const wxFileName& GetDocumentPath() const { return fDocumentPath; }

private:
    int fReadVersion;
    int fWriteVersion;
    bool fSaveGame;
    wxFileName fDocumentPath;
};
