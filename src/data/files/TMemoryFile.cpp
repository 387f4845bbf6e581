// TMemoryFile: the block of a sound file held in memory.
#include "data/files/TMemoryFile.h"

#include <wx/log.h>

#include <new>

bool TMemoryFile::Reserve(int n)
{
    if (fData && n <= fSize)
        return true;
    // The old block is dropped before the range check, so a refused size also leaves the file
    // empty.
    Free();
    if (n < 0 || n >= kSizeLimit)
        return false;
    // A size of 0 still takes one byte so the block is non-null.
    fData.reset(new (std::nothrow) uint8_t[n > 0 ? n : 1]);
    if (!fData)
        return false;
    fSize = n;
    return true;
}

uint8_t* TMemoryFile::GetData()
{
    if (!fData)
        wxLogError("Accessing buffer of memory file but buffer does not exist");
    return fData.get();
}

void TMemoryFile::Free()
{
    fData.reset();
    fSize = 0;
}
