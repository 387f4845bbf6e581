// BenchFixtures: what the benchmarks that draw or start an engine share: an SDL window with an
// OpenGL renderer of the game's size installed as the renderer, a fresh folder for the files they
// write, patterned pictures and sprites of them, and named objects of a game; and the floor that
// the reading of documents is measured against.
#pragma once

#include "data/files/TSprite.h"
#include "data/game/TBrelloquinGame.h"
#include "render/gl/TRendererGL.h"

#include <wx/gdicmn.h>

#include <cstddef>
#include <filesystem>
#include <memory>

// Opens the window and installs its renderer; null (nothing installed) when either fails.
std::unique_ptr<TRendererGL> OpenBenchWindow(int width, int height);
// A new folder under /tmp named after the stem; an empty path when it cannot be made.
std::filesystem::path MakeBenchFolder(const char* stem);
// Writes a PNG whose colours follow x, y and the seed; with holes every seventh diagonal is
// transparent (a picture that needs blending), otherwise every pixel is opaque.
bool WritePatternPicture(const std::filesystem::path& path, int width, int height, int seed, bool holes);
// A sprite of the whole picture placed at the position.
TSprite SpriteOf(const std::filesystem::path& path, int width, int height, const wxPoint& position);
// libxml2's streaming reader over the bytes with the document reader's options, reading every
// element and every attribute value: what any reader of the document costs at least. False when
// the bytes are not a well-formed document.
bool ReadWithStreamFloor(const void* bytes, size_t length);
// The same, reading the file from its name as libxml2 reads a file (xmllint --stream).
bool ReadFileWithStreamFloor(const std::filesystem::path& path);
