// TRenderer: the abstract drawing interface reached through one process-wide renderer. This holds
// the operations that do not depend on the drawing library: textures on shared pages, the pixel
// format that new images adopt, texture filters and texture statistics.
#pragma once

#include <wx/arrstr.h>

class TPageTexture;
class TTexture;

class TRenderer
{
public:
    TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;
    // Deletes every texture-page record. Implementations give their page textures back first
    // (ReleasePageTextures), since this destructor can no longer reach theirs.
    virtual ~TRenderer();

    // The renderer in use, or null; the application installs it at start-up.
    static TRenderer* GetRenderer();
    static void SetRenderer(TRenderer* renderer);

    // Lays the picture out on pages and fills the pieces with its pixels.
    virtual bool CreateTexture(TTexture*& texture, const unsigned char* pixels, int width, int height,
                               int bytesPerPixel, int stride, bool edgeBorders, bool ownPage) = 0;
    // Gives the texture's places back to their pages and deletes it.
    virtual void ReleaseTexture(TTexture* texture);
    // Deletes the handle only (its places stay taken) and nulls the pointer.
    virtual bool DeleteTexture(TTexture*& texture);
    virtual bool CreatePageTexture(int width, int height, int bytesPerTexel, TPageTexture*& pageTexture) = 0;
    virtual void DeletePageTexture(TPageTexture*& pageTexture) = 0;

    void SetTextureFilters(int minification, int magnification);
    int GetMinificationFilter() const { return fMinificationFilter; }
    int GetMagnificationFilter() const { return fMagnificationFilter; }
    // channelOrder: true red-green-blue, false blue-green-red; rowOrder: true bottom-up rows.
    void GetPixelFormat(bool& channelOrder, bool& rowOrder) const;
    int GetScreenWidth() const { return fScreenWidth; }
    int GetScreenHeight() const { return fScreenHeight; }

    static int GetTexturePageCount();
    static int GetTextureByteSize(const TTexture* texture);
    // Appends the five lines of the texture-page statistics.
    static void GetTextureStatistics(wxArrayString& lines);

protected:
    void SetPixelFormat(bool channelOrder, bool rowOrder);
    void SetScreenSize(int width, int height);
    // Deletes the page texture of every page in use, leaving the records unused.
    void ReleasePageTextures();

private:
    int fMinificationFilter;
    int fMagnificationFilter;
    int fScreenWidth;
    int fScreenHeight;
    bool fChannelOrder;
    bool fRowOrder;
};
