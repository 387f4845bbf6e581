// TReplacementFile: replaces a file atomically. The new content goes into a new file beside the
// target, which takes the target's place only when the whole content is there; a failed or
// abandoned replacement leaves the old file byte for byte as it was.
#pragma once

#include <wx/filename.h>
#include <wx/string.h>

#include <cstdio>

class TReplacementFile
{
public:
    TReplacementFile() = default;
    // Removes the new file unless it was committed.
    ~TReplacementFile();
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;

    // Creates the new, empty file beside the target (with the target's permissions when it
    // exists). A target without write permission is refused, as a write in place would be.
    bool Begin(const wxFileName& target);
    // The new file, for writers that open it by path; empty before Begin.
    const wxString& GetPath() const { return fPath; }
    const wxString& GetTargetPath() const { return fTargetPath; }
    // A stdio stream onto the new file; the caller owns it and closes it before Commit. Null
    // when the file was already handed out once.
    FILE* TakeStream();
    // Makes the new file's content durable and puts it in the target's place.
    bool Commit();
    // Removes the new file; the target stays as it was.
    void Discard();

private:
    wxString fPath;
    wxString fTargetPath;
    int fDescriptor = -1;
};
