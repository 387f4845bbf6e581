// Pictures for the sprite, cache and font tests: PNG files written by our own writer from pixels
// given by a function, in a temporary folder.
#pragma once

#include "render/picture/TImage.h"
#include "render/picture/TPicturePNG.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>

struct PixelRgba
{
    uint8_t r, g, b, a;
};

// Writes a width x height PNG whose pixel (x, y) is colourAt(x, y); RGBA when alpha is set.
inline void WriteTestPng(const wxString& path, int width, int height, bool alpha,
                         const std::function<PixelRgba(int x, int y)>& colourAt)
{
    TImage image;
    image.SetCutting(wxRect(0, 0, width, height));
    ASSERT_TRUE(image.Allocate(alpha));
    for (int y = 0; y < height; ++y)
    {
        uint8_t* pixel = image.GetRow(y);
        for (int x = 0; x < width; ++x)
        {
            const PixelRgba c = colourAt(x, y);
            pixel = image.WritePixel(pixel, c.r, c.g, c.b, c.a);
        }
    }
    TPicturePNG writer;
    ASSERT_TRUE(writer.Write(path, image, width, height, alpha ? 4 : 3, alpha));
}

// A picture of one colour.
inline void WriteSolidPng(const wxString& path, int width, int height, PixelRgba colour, bool alpha = false)
{
    WriteTestPng(path, width, height, alpha, [&](int, int) { return colour; });
}
