#include "app/shell/Settings.h"

#include <windows.h>

namespace {

constexpr char kKeyPath[] = "Software\\VELM\\Kelvix";
constexpr char kRunAtStartupName[] = "RunAtSystemStartup";
constexpr char kModeName[] = "Mode";

constexpr DWORD kRunAtStartupOn = 0;
constexpr DWORD kRunAtStartupOff = 1;
constexpr int kDefaultMode = 1;

// Owns one open registry key.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (m_key != nullptr)
            RegCloseKey(m_key);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    HKEY Get() const { return m_key; }
    void Adopt(HKEY key) { m_key = key; }

private:
    HKEY m_key = nullptr;
};

bool OpenKeyForRead(RegistryKey& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    key.Adopt(handle);
    return true;
}

bool CreateKeyForWrite(RegistryKey& key) {
    HKEY handle = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    key.Adopt(handle);
    return true;
}

bool ReadDword(const RegistryKey& key, const char* name, DWORD& value) {
    DWORD type = REG_NONE;
    DWORD data = 0;
    DWORD size = sizeof(data);
    if (RegQueryValueExA(key.Get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
        ERROR_SUCCESS)
        return false;
    // A REG_DWORD stored with fewer than four bytes would leave part of the number unread.
    if (type != REG_DWORD || size != sizeof(data))
        return false;
    value = data;
    return true;
}

bool WriteDword(const RegistryKey& key, const char* name, DWORD value) {
    return RegSetValueExA(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value)) == ERROR_SUCCESS;
}

bool ReadValue(const char* name, DWORD& value) {
    RegistryKey key;
    return OpenKeyForRead(key) && ReadDword(key, name, value);
}

// A write that fails is dropped: the caller's choice still shows, it is just not kept.
void WriteValue(const char* name, DWORD value) {
    RegistryKey key;
    if (CreateKeyForWrite(key))
        WriteDword(key, name, value);
}

} // namespace

bool IsRunAtStartupEnabled() {
    DWORD value = 0;
    return !ReadValue(kRunAtStartupName, value) || value != kRunAtStartupOff;
}

bool Settings::GetRunAtStartup() const {
    return IsRunAtStartupEnabled();
}

void Settings::SetRunAtStartup(bool on) {
    WriteValue(kRunAtStartupName, on ? kRunAtStartupOn : kRunAtStartupOff);
}

int Settings::GetMode() const {
    DWORD value = 0;
    if (!ReadValue(kModeName, value))
        return kDefaultMode;
    return static_cast<int>(value);
}

void Settings::SetMode(int mode) {
    WriteValue(kModeName, static_cast<DWORD>(mode));
}
