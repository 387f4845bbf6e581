// PictureFuzz: the shared body of the picture-reader fuzz targets. Arbitrary bytes are read as a
// picture file: the header, then the pixels, into the whole picture or into a cutting rectangle
// that reaches past the picture's edges, and small pictures are written back with the PNG
// writer. Nothing may crash, hang or touch memory outside its buffers.
#pragma once

#include "data/files/TDataFile.h"
#include "render/picture/TImage.h"
#include "render/picture/TPicturePNG.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace PictureFuzz {

// Pictures above this many pixels are sound to decode but too slow to do thousands of times a second.
constexpr int64_t kMaxPixels = 1 << 20;
constexpr int64_t kMaxWrittenPixels = 1 << 16;

inline std::string& InputPath()
{
    static std::string path;
    return path;
}

inline void Initialize()
{
    static wxInitializer initializer;
    std::string pattern = (wxFileName::GetTempDir() + "/brq-fuzz-XXXXXX").ToStdString();
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        abort();
    close(fd);
    InputPath() = pattern;
}

template <class TReader>
int Run(const uint8_t* data, size_t size)
{
    const std::string& path = InputPath();
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        abort();
    if (size > 0)
        std::fwrite(data, 1, size, out);
    std::fclose(out);

    wxLogNull quiet;
    TDataFile file;
    if (!file.OpenRead(wxFileName(path)))
        return 0;
    TReader reader;
    int width = 0;
    int height = 0;
    if (!reader.ReadHeader(file, width, height) || int64_t{width} * height > kMaxPixels)
        return 0;
    // The last byte picks the cutting rectangle and whether the image has alpha.
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    TImage image;
    image.SetCutting((choice & 1) ? wxRect(-3, height / 3, width / 2 + 5, height) : wxRect(0, 0, width, height));
    if (!image.Allocate((choice & 2) != 0))
        return 0;
    reader.ReadData(file, image);
    reader.Close();
    if (int64_t{image.GetWidth()} * image.GetHeight() <= kMaxWrittenPixels)
    {
        TPicturePNG writer;
        writer.Write(path + ".png", image, image.GetWidth(), image.GetHeight(), image.GetBytesPerPixel(), (choice & 4) != 0);
    }
    return 0;
}

} // namespace PictureFuzz
