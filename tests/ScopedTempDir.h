// ScopedTempDir: a fresh folder for a test's files, removed with everything in it afterwards.
#pragma once

#include <wx/dir.h>
#include <wx/filename.h>

#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class ScopedTempDir
{
public:
    ScopedTempDir()
    {
        wxCharBuffer pattern = (wxFileName::GetTempDir() + "/brq-test-XXXXXX").fn_str();
        if (mkdtemp(pattern.data()))
            fPath = wxString(pattern.data(), *wxConvFileName);
    }
    ~ScopedTempDir()
    {
        if (!fPath.empty())
            wxFileName::Rmdir(fPath, wxPATH_RMDIR_RECURSIVE);
    }
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const wxString& Path() const { return fPath; }
    // The full path of a file inside the folder.
    wxString File(const wxString& name) const { return fPath + "/" + name; }

    // Writes bytes to a file inside the folder and returns its full path.
    wxString Write(const wxString& name, const std::vector<uint8_t>& bytes) const
    {
        const wxString path = File(name);
        std::ofstream out(path.fn_str().data(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    wxString Write(const wxString& name, const std::string& text) const
    {
        return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // Writes bytes over an existing file of the same size in place, as cp -p does (a reader that has
    // it open reads the new bytes), and puts its access and modification times back as they were.
    // False when any step failed or the size was not the same.
    static bool OverwriteKeepingTimes(const wxString& path, const std::string& text)
    {
        struct stat before;
        if (stat(path.fn_str(), &before) != 0 || before.st_size != static_cast<off_t>(text.size()))
            return false;
        {
            std::fstream out(path.fn_str().data(), std::ios::binary | std::ios::in | std::ios::out);
            if (!out.write(text.data(), static_cast<std::streamsize>(text.size())).flush())
                return false;
        }
        const timespec times[2] = {before.st_atim, before.st_mtim};
        return utimensat(AT_FDCWD, path.fn_str(), times, 0) == 0;
    }

    static std::vector<uint8_t> Read(const wxString& path)
    {
        std::ifstream in(path.fn_str().data(), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    wxString fPath;
};
