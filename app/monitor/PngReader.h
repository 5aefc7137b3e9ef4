#pragma once
// The program's PNG loader. Every picture outside the form resources is a PNG file in the
// folder resource\ beside the executable, decoded by pngio.dll from the same folder into a
// 32-bit bitmap: bytes B, G, R, A per pixel, straight alpha, fully transparent pixels black,
// alpha 255 for pictures without transparency.
//
//   InputStream, FileInputStream  the bytes the loader decodes
//   PngManager                    the loader over pngio.dll
//   PngManagerInstance            the process's loader, made and freed by the program entry
//   LoadPngFile, GetResourceDir   the one-call entries over the process's loader
//   ResourcePictures              the resource folder through a loader, as the toolkit takes it

#include "gui/widget/PictureSource.h"
#include "pngio/pngio.h"
#include "vcl/core/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rtl {
class Library;
}

// A source of bytes read front to back, as the class library's streams read.
class InputStream {
public:
    virtual ~InputStream() = default;
    // Copies up to `count` bytes into `buffer`; returns how many, 0 at the end and a negative
    // number on an error. Must not throw.
    virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
};

// A file opened read-only (others may read it at the same time).
class FileInputStream : public InputStream {
public:
    // Raises vcl::EFOpenError ("Cannot open file <path>") when the file cannot be opened.
    explicit FileInputStream(const std::string& path);
    ~FileInputStream() override;
    FileInputStream(const FileInputStream&) = delete;
    FileInputStream& operator=(const FileInputStream&) = delete;

    std::int32_t Read(void* buffer, std::int32_t count) override;

private:
    void* m_handle; // the file's HANDLE
};

class PngManager {
public:
    // The process's loader: the one a PngManagerInstance holds. Asking while none lives is
    // a programming error.
    static PngManager& GetInstance();

    // A loader over the library at `libraryPath`. A library that cannot be loaded or lacks
    // ReadPngEx or FreePngData is not an error yet: every load through this loader raises
    // vcl::Exception naming the library and what is missing, and nothing is ever called
    // through a missing entry point.
    explicit PngManager(const std::string& libraryPath);
    ~PngManager();
    PngManager(const PngManager&) = delete;
    PngManager& operator=(const PngManager&) = delete;

    // Decodes the stream into the bitmap (pf32bit, the picture's size). False when the
    // stream holds no valid PNG; the bitmap is then left as it was.
    bool ReadPng(InputStream& stream, vcl::TBitmap& bitmap);

    // Makes the bitmap pf32bit and decodes the file into it. A file that cannot be opened
    // raises vcl::EFOpenError; one that is not a valid PNG leaves the bitmap as it was (now
    // 32-bit), without a message.
    void LoadPngFile(const std::string& path, vcl::TBitmap& bitmap);

    // The executable's folder, then "resource\". Callers append a file name.
    static std::string GetResourceDir();
    // pngio.dll beside the executable: never one found along the search path.
    static std::string GetLibraryPath();

    // Empty when the library and its entry points are in place, otherwise what is wrong.
    const std::string& GetLibraryProblem() const { return m_problem; }

private:
    void RequireLibrary() const;

    std::unique_ptr<rtl::Library> m_library; // pngio.dll
    ReadPngExProc m_readPngEx = nullptr;
    WritePngExProc m_writePngEx = nullptr;
    FreePngDataProc m_freePngData = nullptr;
    AllocatePngDataProc m_allocatePngData = nullptr;
    std::string m_problem;
};

// The process's loader over pngio.dll beside the executable. The program entry makes one
// before the first picture and keeps it until everything it made is freed; a test that
// loads pictures the way the program does makes its own. The library is loaded when it is
// made and freed when it goes. One at a time.
class PngManagerInstance {
public:
    PngManagerInstance();
    ~PngManagerInstance();
    PngManagerInstance(const PngManagerInstance&) = delete;
    PngManagerInstance& operator=(const PngManagerInstance&) = delete;

    PngManager& Get() { return m_loader; }

private:
    PngManager m_loader;
};

// The resource folder decoded by `loader`, which must outlive what is handed it.
gs::PictureSource ResourcePictures(PngManager& loader);

// PngManager::GetInstance().LoadPngFile(path, bitmap).
void LoadPngFile(const std::string& path, vcl::TBitmap& bitmap);
// PngManager::GetResourceDir().
std::string GetResourceDir();
