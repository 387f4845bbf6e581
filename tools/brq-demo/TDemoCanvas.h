// TDemoCanvas: an RGBA picture the demo generator draws into with a few shapes, written as PNG
// through our picture writer.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace demo {

class TDemoCanvas
{
public:
    // A canvas of the size, every pixel transparent.
    TDemoCanvas(int width, int height);

    int GetWidth() const { return fWidth; }
    int GetHeight() const { return fHeight; }

    // Colours are 0xRRGGBB and opaque; pixels outside the canvas are left out.
    void Fill(uint32_t rgb);
    void FillRect(const wxRect& rect, uint32_t rgb);
    void FrameRect(const wxRect& rect, int thickness, uint32_t rgb);
    void FillEllipse(const wxRect& bounds, uint32_t rgb);
    void SetPixel(int x, int y, uint32_t rgb);
    // Makes the pixel transparent again.
    void Clear(int x, int y);
    // The pixel as 0xRRGGBB; whether it is opaque through the second result.
    uint32_t GetPixel(int x, int y, bool* opaque = nullptr) const;

    // Writes the canvas as an RGBA PNG; false (logged by the writer) on failure.
    bool WritePng(const wxString& path) const;

private:
    int fWidth;
    int fHeight;
    // RGBA, rows from the top.
    std::vector<uint8_t> fPixels;
};

} // namespace demo
