// A stand-in for pngio.dll that lacks FreePngData, for the loader's tests.

#include "pngio/pngio.h"

extern "C" {

__declspec(dllexport) std::int32_t PNGIO_CALL ReadPngEx(PngImageInfo*, PngReadCallback, void*) {
    return 0;
}

__declspec(dllexport) std::int32_t PNGIO_CALL
    WritePngEx(const PngImageInfo*, PngWriteCallback, void*) {
    return 0;
}

} // extern "C"
