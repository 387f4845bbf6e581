// TTextureDevice: the process-wide drawing device seen from the picture room.
#include "render/picture/TTextureDevice.h"

namespace {
TTextureDevice* gDevice = nullptr;
}

TTextureDevice::~TTextureDevice()
{
    if (gDevice == this)
        gDevice = nullptr;
}

TTextureDevice* TTextureDevice::GetDevice()
{
    return gDevice;
}

void TTextureDevice::SetDevice(TTextureDevice* device)
{
    gDevice = device;
}
