// PicturePNGFuzz: arbitrary bytes through the PNG reader: libpng through the data-file source, every colour type and depth.
#include "PictureFuzz.h"

#include "render/picture/TPicturePNG.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PictureFuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return PictureFuzz::Run<TPicturePNG>(data, size);
}
