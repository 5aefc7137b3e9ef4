// The entry points of pngio.dll. Nothing may throw across them; the codec does not.

#include "pngio/PngCodec.h"

#include <type_traits>

extern "C" {

__declspec(dllexport) std::int32_t PNGIO_CALL
    ReadPngEx(PngImageInfo* info, PngReadCallback read, void* user) {
    return pngio::ReadPng(info, read, user) ? 1 : 0;
}

__declspec(dllexport) std::int32_t PNGIO_CALL
    WritePngEx(const PngImageInfo* info, PngWriteCallback write, void* user) {
    return pngio::WritePng(info, write, user) ? 1 : 0;
}

__declspec(dllexport) void PNGIO_CALL FreePngData(PngImageInfo* info) {
    pngio::FreePng(info);
}

__declspec(dllexport) std::int32_t PNGIO_CALL AllocatePngData(PngImageInfo* info) {
    return pngio::AllocatePng(info) ? 1 : 0;
}

} // extern "C"

// The calling convention is part of a function's type in the 32-bit build: these fail to
// compile if an export and the type its callers use disagree.
static_assert(std::is_same<decltype(&ReadPngEx), ReadPngExProc>::value, "ReadPngEx");
static_assert(std::is_same<decltype(&WritePngEx), WritePngExProc>::value, "WritePngEx");
static_assert(std::is_same<decltype(&FreePngData), FreePngDataProc>::value, "FreePngData");
static_assert(std::is_same<decltype(&AllocatePngData), AllocatePngDataProc>::value,
              "AllocatePngData");
