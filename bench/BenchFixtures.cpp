/*
 * Helpers the benchmarks share: an SDL window whose OpenGL renderer is installed through
 * TRenderer, a unique folder under /tmp, a patterned RGBA PNG with a sprite cut from it, and
 * libxml2's streaming reader used as the floor for reading documents. If the renderer's Init
 * fails, the window opener uninstalls the renderer again. The floor readers walk every element and
 * attribute value, and they free the reader themselves.
 */
#include "BenchFixtures.h"

#include "render/picture/TImage.h"
#include "render/picture/TPicturePNG.h"

#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <wx/filename.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

std::unique_ptr<TRendererGL> OpenBenchWindow(int width, int height)
{
    // An overwrite flag of 0 keeps any SDL_VIDEODRIVER already set in the environment, so x11 is
    // only the default.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (!SDL_SetVideoMode(width, height, 32, SDL_OPENGL))
        return nullptr;
    // Buffer swaps go to SDL, whose GL surface was asked for double buffering just above.
    auto renderer = std::make_unique<TRendererGL>([] { SDL_GL_SwapBuffers(); });
    TRenderer::SetRenderer(renderer.get());
    if (!renderer->Init(wxPoint(width, height))) {
        TRenderer::SetRenderer(nullptr);
        return nullptr;
    }
    return renderer;
}

std::filesystem::path MakeBenchFolder(const char* stem)
{
    std::string pattern = std::string("/tmp/") + stem + "-XXXXXX";
    // mkdtemp rewrites the six X in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        return {};
    return std::filesystem::path(name.data());
}

bool WritePatternPicture(const std::filesystem::path& path, int width, int height, int seed, bool holes)
{
    auto pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            // Channel values wrap modulo 256: x = 300 with seed 1 gives 340, which is stored as
            // 84.
            p[0] = static_cast<uint8_t>(x + seed * 40);
            p[1] = static_cast<uint8_t>(y + seed * 70);
            p[2] = static_cast<uint8_t>(x ^ y);
            // With holes, pixels where (x + y) % 7 == 0, such as (0,0), (3,4) and (7,0), get alpha
            // 0.
            p[3] = static_cast<uint8_t>(holes && (x + y) % 7 == 0 ? 0 : 255);
        }
    TImage image;
    image.Adopt(std::move(pixels), width, height, true, true, false);
    TPicturePNG writer;
    return writer.Write(wxString(path.string()), image, width, height, 4, true);
}

TSprite SpriteOf(const std::filesystem::path& path, int width, int height, const wxPoint& position)
{
    TSprite sprite{wxFileName(wxString(path.string()))};
    sprite.SetCutting(wxRect(0, 0, width, height));
    sprite.SetPosition(position);
    return sprite;
}

namespace {

constexpr int kStreamFloorOptions = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Reads every element and every attribute value of the stream, then frees it.
bool ReadStreamToEnd(xmlTextReaderPtr stream)
{
    if (stream == nullptr)
        return false;
    size_t seen = 0;
    int result = 0;
    while ((result = xmlTextReaderRead(stream)) == 1) {
        if (xmlTextReaderNodeType(stream) != XML_READER_TYPE_ELEMENT)
            continue;
        // Adds one bit of the name's address so that fetching the name counts as used; seen only
        // feeds DoNotOptimize.
        seen += reinterpret_cast<uintptr_t>(xmlTextReaderConstLocalName(stream)) & 1;
        while (xmlTextReaderMoveToNextAttribute(stream) == 1) {
            const xmlChar* value = xmlTextReaderConstValue(stream);
            seen += value != nullptr ? value[0] : 0;
        }
    }
    xmlFreeTextReader(stream);
    benchmark::DoNotOptimize(seen);
    // xmlTextReaderRead returns 0 at the end and -1 on an error, so only a read to the end
    // succeeds; the reader is freed either way.
    return result == 0;
}

} // namespace

bool ReadWithStreamFloor(const void* bytes, size_t length)
{
    // xmlReaderForMemory takes an int length, so longer buffers are refused rather than truncated.
    if (length > static_cast<size_t>(INT_MAX))
        return false;
    return ReadStreamToEnd(
        xmlReaderForMemory(static_cast<const char*>(bytes), static_cast<int>(length), "", nullptr, kStreamFloorOptions));
}

bool ReadFileWithStreamFloor(const std::filesystem::path& path)
{
    return ReadStreamToEnd(xmlReaderForFile(path.c_str(), nullptr, kStreamFloorOptions));
}
