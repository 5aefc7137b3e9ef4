#pragma once
// Code that is found at run time (Windows only):
//   Library                 an owned library loaded by full path from the program's own
//                           folder (and, when asked, the system folder), or from exactly one
//                           full path; freed on destruction
//                           or a system library by name (Library::System)
//   LibraryAttempt          one place a Library tried, and the system's answer
//   LookupFunction          a function of a loaded module by name or ordinal, or null
//   LookupSystemFunction    a function of a system library the process has already loaded
//                           (user32, kernel32, ...) by name, or null when the system lacks it
//   ExecutableFolder        (rtl/ExecutablePath.h) the folder of the running executable
//
// Paths are UTF-8 and reach the loader through its wide-character form, so a folder named
// in any script works. A library is never loaded by bare name: the loader would also search the
// current directory and the search path, where anyone could have put a file by that name.

#include "rtl/ExecutablePath.h"

#include <windows.h>

#include <string>
#include <vector>

namespace rtl {

enum class LibraryPlaces {
    ExecutableFolder,           // only beside the executable
    ExecutableThenSystemFolder, // beside the executable, then the system folder
    SystemFolder                // only the system folder: a part of the system itself
};

struct LibraryAttempt {
    std::string path;
    DWORD error = 0; // 0: loaded from here
};

class Library {
public:
    Library() = default;
    // Tries the places in order; the first file that loads is kept. When none loads,
    // GetPath names the last place tried and GetError gives the system's reason.
    Library(const char* fileName, LibraryPlaces places);
    ~Library();

    // Loads exactly the file at fullPath ("C:\...", "\\server\..."). A path that is not
    // full is refused without asking the loader (ERROR_INVALID_NAME).
    static Library AtPath(const std::string& fullPath);
    // A library of the system by its file name ("comctl32.dll"): the version the program's
    // manifest asks for, else the one in the system folder; never one from the program's
    // folder, the current directory or the search path.
    static Library System(const char* fileName);

    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool IsLoaded() const { return m_module != nullptr; }
    HMODULE Get() const { return m_module; }
    // The full path it was loaded from, or the last path tried.
    const std::string& GetPath() const { return m_path; }
    // 0 when loaded; otherwise the system error of the last attempt (126 not found, 193 a
    // library of the other bitness, ...).
    DWORD GetError() const { return m_error; }
    // Every place tried, in order, for a diagnosis: a library of the wrong bitness beside
    // the program shows here even when the system folder was tried after it.
    const std::vector<LibraryAttempt>& GetAttempts() const { return m_attempts; }

private:
    bool TryLoad(const std::string& path);
    void Free();

    HMODULE m_module = nullptr;
    std::string m_path;
    DWORD m_error = 0;
    std::vector<LibraryAttempt> m_attempts;
};

// GetProcAddress hands back every entry under one generic type; this gives it its own.
template <typename Fn> Fn LookupFunction(HMODULE module, const char* name) {
    if (module == nullptr)
        return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

template <typename Fn> Fn LookupFunction(HMODULE module, WORD ordinal) {
    return LookupFunction<Fn>(module, MAKEINTRESOURCEA(ordinal));
}

// For functions that only newer systems have (ChangeWindowMessageFilter,
// UpdateLayeredWindow, ...): the module must already be in the process.
template <typename Fn> Fn LookupSystemFunction(const char* moduleName, const char* name) {
    return LookupFunction<Fn>(GetModuleHandleA(moduleName), name);
}

} // namespace rtl
