#include "rtl/Library.h"

#include <utility>
#include <vector>

namespace rtl {

std::string ExecutableFolder() {
    // Long paths do not fit MAX_PATH: grow the buffer until the name fits.
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            const std::string path(buffer.data(), length);
            const std::string::size_type slash = path.find_last_of("\\/:");
            return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

namespace {

std::string SystemFolder() {
    char system[MAX_PATH];
    const UINT length = GetSystemDirectoryA(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return std::string(system, length) + "\\";
}

} // namespace

Library::Library(const char* fileName, LibraryPlaces places) {
    const std::string own = ExecutableFolder();
    if (!own.empty() && TryLoad(own + fileName))
        return;
    if (places == LibraryPlaces::ExecutableThenSystemFolder) {
        const std::string system = SystemFolder();
        if (!system.empty())
            TryLoad(system + fileName);
    }
}

bool Library::TryLoad(const std::string& path) {
    m_path = path;
    // A full path makes the loader take exactly that file and look for the library's own
    // dependencies beside it.
    m_module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    m_error = m_module == nullptr ? GetLastError() : 0;
    return m_module != nullptr;
}

Library::~Library() {
    if (m_module != nullptr)
        FreeLibrary(m_module);
}

Library::Library(Library&& other) noexcept
    : m_module(std::exchange(other.m_module, nullptr)), m_path(std::move(other.m_path)),
      m_error(other.m_error) {}

Library& Library::operator=(Library&& other) noexcept {
    if (this != &other) {
        if (m_module != nullptr)
            FreeLibrary(m_module);
        m_module = std::exchange(other.m_module, nullptr);
        m_path = std::move(other.m_path);
        m_error = other.m_error;
    }
    return *this;
}

} // namespace rtl
