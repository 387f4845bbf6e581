// PicturePCXFuzz: arbitrary bytes through the PCX reader: paletted and 24-bit run-length data.
#include "PictureFuzz.h"

#include "render/picture/TPicturePCX.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PictureFuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return PictureFuzz::Run<TPicturePCX>(data, size);
}
