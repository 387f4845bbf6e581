// RunningGame: what the running-game fuzz target and its seed writer share: how an input is laid
// out (a game document, then optionally a NUL byte and the input script played on it) and the
// script's operations, one a main-loop pass, each an operation byte and its argument bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace RunningGame {

// The main container every game document of the corpus names its pictures, sounds and fonts in
// (entries of the main container, index -1): the demo game's, written into the fuzzer's folder.
constexpr const char* kContainerName = "demo.brq";

// Operation bytes; a byte beyond the last operation is a pass without input. Points are two bytes,
// x and y as 256ths of the game's window.
enum TOperation : uint8_t
{
    eIdle,
    eMove,        // point
    eLeftClick,   // point: press and release in one pass
    eRightClick,  // point
    eLeftPress,   // point: held until a release (a hold, a drag)
    eLeftRelease, // point
    eKey,         // character byte: pressed and released
    eEscape,      // Escape pressed and released
    eWait,        // byte: the clock moves on by byte * 20 ms before the pass
    eFocus,       // byte: bit 0 input focus, bit 1 application active (lost when clear)
    eResize,      // two bytes: the window's new size as 256ths of twice the game's window
    eOperationCount
};

constexpr int kWaitStepMs = 20;

// The document part and the script part of an input.
struct TInput
{
    std::string_view document;
    std::string_view script;
};

inline TInput Split(const uint8_t* data, size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t end = all.find('\0');
    if (end == std::string_view::npos)
        return {all, {}};
    return {all.substr(0, end), all.substr(end + 1)};
}

// A point of the script for a window point of a game of that size.
inline void AppendPoint(std::string& script, int x, int y, int width, int height)
{
    const auto part = [](int value, int size) {
        const int scaled = size > 0 ? value * 256 / size : 0;
        return static_cast<char>(scaled < 0 ? 0 : scaled > 255 ? 255 : scaled);
    };
    script += part(x, width);
    script += part(y, height);
}

} // namespace RunningGame
