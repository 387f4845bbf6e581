// A renderer without a drawing library for the tests: it records the page textures it is asked to
// make and delete, hands out distinct page-texture handles and can be told to refuse pages after a number of them.
#pragma once

#include "render/TRenderer.h"
#include "render/TTexture.h"
#include "render/TTexturePage.h"

#include <string>
#include <vector>

class FakeRenderer : public TRenderer
{
public:
    FakeRenderer() { SetRenderer(this); }
    ~FakeRenderer() override { ReleasePageTextures(); }

    bool CreateTexture(TTexture*& texture, const unsigned char*, int width, int height, int bytesPerPixel, int,
                       bool edgeBorders, bool ownPage) override
    {
        calls.push_back("CreateTexture " + std::to_string(width) + "x" + std::to_string(height));
        texture = new TTexture;
        if (LayoutTexture(width, height, bytesPerPixel, *texture, edgeBorders, ownPage))
            return true;
        DeleteTexture(texture);
        return false;
    }

    bool CreatePageTexture(int width, int height, int bytesPerTexel, TPageTexture*& pageTexture) override
    {
        calls.push_back("CreatePageTexture " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                        std::to_string(bytesPerTexel));
        if (pagesLeft == 0)
            return false;
        if (pagesLeft > 0)
            --pagesLeft;
        // The handle is opaque to everything but its renderer: any distinct address serves.
        pageTexture = reinterpret_cast<TPageTexture*>(new char);
        ++livePages;
        return true;
    }

    void DeletePageTexture(TPageTexture*& pageTexture) override
    {
        calls.push_back("DeletePageTexture");
        delete reinterpret_cast<char*>(pageTexture);
        pageTexture = nullptr;
        --livePages;
    }

    void SetFormat(bool channelOrder, bool rowOrder) { SetPixelFormat(channelOrder, rowOrder); }

    std::vector<std::string> calls;
    int pagesLeft = -1; // page textures still to grant; -1 without limit
    int livePages = 0;
};
