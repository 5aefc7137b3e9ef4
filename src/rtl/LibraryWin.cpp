#include "rtl/Library.h"

#include "rtl/WideText.h"

#include <utility>

namespace rtl {

namespace {

std::string SystemFolder() {
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return Narrow(std::wstring(system, length)) + "\\";
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// A drive and its root ("C:\") or a network share ("\\server\"): nothing the loader would
// look for along its search path.
bool IsFullPath(const std::string& path) {
    const bool drive = path.size() >= 3 &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && IsSeparator(path[2]);
    const bool share = path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]);
    return drive || share;
}

} // namespace

Library::Library(const char* fileName, LibraryPlaces places) {
    if (places != LibraryPlaces::SystemFolder) {
        const std::string own = ExecutableFolder();
        if (!own.empty() && TryLoad(own + fileName))
            return;
    }
    if (places != LibraryPlaces::ExecutableFolder) {
        const std::string system = SystemFolder();
        if (!system.empty() && TryLoad(system + fileName))
            return;
    }
    // No place could even be named: still a failure a person can read.
    if (m_attempts.empty()) {
        m_path = fileName;
        m_error = ERROR_PATH_NOT_FOUND;
    }
}

Library Library::AtPath(const std::string& fullPath) {
    Library library;
    if (IsFullPath(fullPath)) {
        library.TryLoad(fullPath);
    } else {
        library.m_path = fullPath;
        library.m_error = ERROR_INVALID_NAME;
        library.m_attempts.push_back({fullPath, ERROR_INVALID_NAME});
    }
    return library;
}

Library Library::System(const char* fileName) {
    Library library;
    library.m_path = fileName;
    // By name, so that the manifest's side-by-side version is found first; the search
    // itself goes to the system folder only.
    library.m_module =
        LoadLibraryExW(Widen(fileName).c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    library.m_error = library.m_module == nullptr ? GetLastError() : 0;
    library.m_attempts.push_back({fileName, library.m_error});
    return library;
}

bool Library::TryLoad(const std::string& path) {
    m_path = path;
    // A full path makes the loader take exactly that file and look for the library's own
    // dependencies beside it.
    m_module = LoadLibraryExW(Widen(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    m_error = m_module == nullptr ? GetLastError() : 0;
    m_attempts.push_back({path, m_error});
    return m_module != nullptr;
}

void Library::Free() {
    if (m_module != nullptr)
        FreeLibrary(m_module);
    m_module = nullptr;
}

Library::~Library() {
    Free();
}

Library::Library(Library&& other) noexcept
    : m_module(std::exchange(other.m_module, nullptr)), m_path(std::move(other.m_path)),
      m_error(other.m_error), m_attempts(std::move(other.m_attempts)) {}

Library& Library::operator=(Library&& other) noexcept {
    if (this != &other) {
        Free();
        m_module = std::exchange(other.m_module, nullptr);
        m_path = std::move(other.m_path);
        m_error = other.m_error;
        m_attempts = std::move(other.m_attempts);
    }
    return *this;
}

} // namespace rtl
