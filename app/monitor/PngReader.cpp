#include "app/monitor/PngReader.h"

#include "rtl/Assert.h"
#include "rtl/Library.h"
#include "rtl/WideText.h"
#include "vcl/core/Exceptions.h"
#include "vcl/core/FileNames.h"

#include <windows.h>

#include <vector>

namespace {

constexpr std::uint32_t kColorTypeRgba = 6;

// The loader of the PngManagerInstance that lives, if one does.
PngManager* s_instance = nullptr;

// The read callback handed to pngio.dll. No exception may cross the library.
std::int32_t PNGIO_CALL ReadFromStream(void* user, void* buffer, std::int32_t count) {
    try {
        return static_cast<InputStream*>(user)->Read(buffer, count);
    } catch (...) {
        return -1;
    }
}

// Whatever ReadPngEx fills in is released exactly once, however the caller leaves.
class PngDataRelease {
public:
    PngDataRelease(FreePngDataProc freePngData, PngImageInfo& info)
        : m_freePngData(freePngData), m_info(info) {}
    ~PngDataRelease() { m_freePngData(&m_info); }
    PngDataRelease(const PngDataRelease&) = delete;
    PngDataRelease& operator=(const PngDataRelease&) = delete;

private:
    FreePngDataProc m_freePngData;
    PngImageInfo& m_info;
};

std::string JoinNames(const std::vector<const char*>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            joined += " and ";
        joined += names[i];
    }
    return joined;
}

} // namespace

FileInputStream::FileInputStream(const std::string& path)
    : m_handle(CreateFileW(rtl::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (m_handle == INVALID_HANDLE_VALUE)
        throw vcl::EFOpenError(vcl::FileOpenErrorMessage(path));
}

FileInputStream::~FileInputStream() {
    CloseHandle(m_handle);
}

std::int32_t FileInputStream::Read(void* buffer, std::int32_t count) {
    if (count <= 0)
        return 0;
    DWORD got = 0;
    if (!ReadFile(m_handle, buffer, static_cast<DWORD>(count), &got, nullptr))
        return -1;
    return static_cast<std::int32_t>(got);
}

PngManager& PngManager::GetInstance() {
    KV_ASSERT(s_instance != nullptr, "s_instance != nullptr", "app\\PngReader");
    return *s_instance;
}

PngManager::PngManager(const std::string& libraryPath)
    : m_library(std::make_unique<rtl::Library>(rtl::Library::AtPath(libraryPath))) {
    if (!m_library->IsLoaded()) {
        m_problem = "The PNG library " + libraryPath + " cannot be loaded (system error " +
                    std::to_string(m_library->GetError()) + ")";
        return;
    }
    const HMODULE module = m_library->Get();
    m_readPngEx = rtl::LookupFunction<ReadPngExProc>(module, "ReadPngEx");
    m_writePngEx = rtl::LookupFunction<WritePngExProc>(module, "WritePngEx");
    m_freePngData = rtl::LookupFunction<FreePngDataProc>(module, "FreePngData");
    m_allocatePngData = rtl::LookupFunction<AllocatePngDataProc>(module, "AllocatePngData");

    // Only these two are called; the writer's entry points may be absent.
    std::vector<const char*> missing;
    if (m_readPngEx == nullptr)
        missing.push_back("ReadPngEx");
    if (m_freePngData == nullptr)
        missing.push_back("FreePngData");
    if (!missing.empty()) {
        m_problem = "The PNG library " + libraryPath + " lacks the entry point" +
                    (missing.size() > 1 ? "s " : " ") + JoinNames(missing);
    }
}

PngManager::~PngManager() = default;

void PngManager::RequireLibrary() const {
    if (!m_problem.empty())
        throw vcl::Exception(m_problem);
}

bool PngManager::ReadPng(InputStream& stream, vcl::TBitmap& bitmap) {
    RequireLibrary();
    PngImageInfo info{};
    if (!m_readPngEx(&info, ReadFromStream, &stream))
        return false;
    PngDataRelease release(m_freePngData, info);

    bitmap.SetPixelFormat(vcl::pf32bit);
    // One reallocation, and no change event for a picture that is half its new size.
    bitmap.SetSize(static_cast<int>(info.width), static_cast<int>(info.height));
    // Source samples R, G, B (A); target bytes B, G, R, A with straight alpha. A fully
    // transparent pixel carries black; the others keep their colour unscaled.
    const int height = static_cast<int>(info.height);
    const std::uint32_t width = info.width;
    if (info.colorType == kColorTypeRgba) {
        for (int r = 0; r < height; ++r) {
            const unsigned char* src = info.rows[r];
            unsigned char* dst = bitmap.ScanLine(r);
            for (std::uint32_t x = 0; x < width; ++x, src += 4, dst += 4) {
                const unsigned char a = src[3];
                dst[0] = a == 0 ? 0 : src[2];
                dst[1] = a == 0 ? 0 : src[1];
                dst[2] = a == 0 ? 0 : src[0];
                dst[3] = a;
            }
        }
    } else {
        for (int r = 0; r < height; ++r) {
            const unsigned char* src = info.rows[r];
            unsigned char* dst = bitmap.ScanLine(r);
            for (std::uint32_t x = 0; x < width; ++x, src += 3, dst += 4) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
                dst[3] = 255;
            }
        }
    }
    bitmap.Changed();
    return true;
}

void PngManager::LoadPngFile(const std::string& path, vcl::TBitmap& bitmap) {
    RequireLibrary();
    bitmap.SetPixelFormat(vcl::pf32bit);
    FileInputStream stream(path);
    // A file that is not a PNG leaves the bitmap as it was, without a message.
    ReadPng(stream, bitmap);
}

std::string PngManager::GetResourceDir() {
    return vcl::ExtractFilePath(vcl::ExecutablePath()) + "resource\\";
}

std::string PngManager::GetLibraryPath() {
    return rtl::ExecutableFolder() + "pngio.dll";
}

PngManagerInstance::PngManagerInstance() : m_loader(PngManager::GetLibraryPath()) {
    KV_ASSERT(s_instance == nullptr, "s_instance == nullptr", "app\\PngReader");
    s_instance = &m_loader;
}

PngManagerInstance::~PngManagerInstance() {
    s_instance = nullptr;
}

gs::PictureSource ResourcePictures(PngManager& loader) {
    return {PngManager::GetResourceDir(), [&loader](const std::string& path, vcl::TBitmap& bitmap) {
                loader.LoadPngFile(path, bitmap);
            }};
}

void LoadPngFile(const std::string& path, vcl::TBitmap& bitmap) {
    PngManager::GetInstance().LoadPngFile(path, bitmap);
}

std::string GetResourceDir() {
    return PngManager::GetResourceDir();
}
