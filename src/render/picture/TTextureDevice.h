// TTextureDevice: what images, texture pages and particle systems need of the drawing device in
// use: the pixel format new images adopt, the page textures behind texture pages and the release
// of a texture. The renderer is the device; it installs itself at start-up.
#pragma once

class TPageTexture;
class TTexture;

class TTextureDevice
{
public:
    virtual ~TTextureDevice();

    // The device in use, or null.
    static TTextureDevice* GetDevice();

    // channelOrder: true red-green-blue, false blue-green-red; rowOrder: true bottom-up rows.
    virtual void GetPixelFormat(bool& channelOrder, bool& rowOrder) const = 0;
    virtual bool CreatePageTexture(int width, int height, int bytesPerTexel, TPageTexture*& pageTexture) = 0;
    virtual void DeletePageTexture(TPageTexture*& pageTexture) = 0;
    // Gives the texture's places back to their pages and deletes it.
    virtual void ReleaseTexture(TTexture* texture) = 0;

protected:
    static void SetDevice(TTextureDevice* device);
};
