// BenchWindow: what the drawing benchmarks share: an SDL window with an OpenGL renderer of the
// game's size installed as the renderer, and a fresh folder for the files they write.
#pragma once

#include "render/gl/TRendererGL.h"

#include <filesystem>
#include <memory>

// Opens the window and installs its renderer; null (nothing installed) when either fails.
std::unique_ptr<TRendererGL> OpenBenchWindow(int width, int height);
// A new folder under /tmp named after the stem; an empty path when it cannot be made.
std::filesystem::path MakeBenchFolder(const char* stem);
