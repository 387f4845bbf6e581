// TDocumentFile: document versions and the savegame flag.
#include "data/files/TDocumentFile.h"

TDocumentFile::TDocumentFile()
    : fReadVersion(-1)
    , fWriteVersion(-1)
    , fSaveGame(false)
{
}

void TDocumentFile::SetVersions(int readVersion, int writeVersion)
{
    fReadVersion = readVersion;
    fWriteVersion = writeVersion;
}

bool TDocumentFile::IsVersionInRange(int from, int to) const
{
    // With version 5, from 3 and to 5 gives false because to is exclusive, while from 3 and to -1
    // gives true.
    const int version = GetMode() == kWriting ? fWriteVersion : fReadVersion;
    return from <= version && (version < to || to == -1);
}
