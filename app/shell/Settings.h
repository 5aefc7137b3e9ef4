#pragma once
// The program's two per-user settings, kept under HKEY_CURRENT_USER "Software\VELM\Kelvix":
//
//   "RunAtSystemStartup"  REG_DWORD  1: a background start (-b) ends at once; any other
//                                    number: it runs. Written as 0 for on, 1 for off.
//   "Mode"                REG_DWORD  the phase mode last applied, exactly as applied.
//
// A value that is missing or unreadable (the key cannot be opened, the value is not a
// REG_DWORD of exactly four bytes) reads as the default: the option on, mode 1. Writes that
// fail are dropped. Nothing is cached: every read goes to the registry.

// Whether a background start may run: false only when "RunAtSystemStartup" reads as 1.
// For the program entry, before any object exists.
bool IsRunAtStartupEnabled();

// The program entry makes one and hands it down to the controller; it holds nothing but
// the way to the registry, so any number may exist.
class Settings {
public:
    Settings() = default;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The same rule as IsRunAtStartupEnabled.
    bool GetRunAtStartup() const;
    // Creates the key when needed; stores 0 for on, 1 for off.
    void SetRunAtStartup(bool on);

    // 1 when missing or unreadable.
    int GetMode() const;
    // Creates the key when needed; stores the mode as given.
    void SetMode(int mode);
};
