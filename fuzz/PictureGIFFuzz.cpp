// PictureGIFFuzz: arbitrary bytes through the GIF reader: blocks, colour tables and LZW data.
#include "PictureFuzz.h"

#include "render/picture/TPictureGIF.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PictureFuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return PictureFuzz::Run<TPictureGIF>(data, size);
}
