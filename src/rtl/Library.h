#pragma once
// Code that is found at run time (Windows only):
//   Library                 an owned library loaded by full path from the program's own
//                           folder (and, when asked, the system folder), freed on destruction
//   LookupFunction          a function of a loaded module by name or ordinal, or null
//   LookupSystemFunction    a function of a system library the process has already loaded
//                           (user32, kernel32, ...) by name, or null when the system lacks it
//   ExecutableFolder        the folder of the running executable, with its trailing backslash
//
// A library is never loaded by bare name: the loader would also search the current
// directory and the search path, where anyone could have put a file by that name.

#include <windows.h>

#include <string>

namespace rtl {

std::string ExecutableFolder();

enum class LibraryPlaces {
    ExecutableFolder,          // only beside the executable
    ExecutableThenSystemFolder // beside the executable, then the system folder
};

class Library {
public:
    Library() = default;
    // Tries the places in order; the first file that loads is kept. When none loads,
    // GetPath names the last place tried and GetError gives the system's reason.
    Library(const char* fileName, LibraryPlaces places);
    ~Library();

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

private:
    bool TryLoad(const std::string& path);

    HMODULE m_module = nullptr;
    std::string m_path;
    DWORD m_error = 0;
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
