// PictureJPEGFuzz: arbitrary bytes through the JPEG reader: libjpeg through the data-file source and our error manager.
#include "PictureFuzz.h"

#include "render/picture/TPictureJPEG.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PictureFuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return PictureFuzz::Run<TPictureJPEG>(data, size);
}
