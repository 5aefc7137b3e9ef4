// The two settings against the real registry: defaults, the stored numbers and every way a
// value can be unreadable, what writes store, and writes that the registry refuses.

#include "app/shell/Settings.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char kParentPath[] = "Software\\VELM";
constexpr char kKeyPath[] = "Software\\VELM\\Kelvix";

using Data = std::vector<std::uint8_t>;

struct Stored {
    DWORD type;
    Data data;
};

Data Dword(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

bool KeyExists(const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void Store(const char* name, DWORD type, const Data& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

std::optional<Stored> Load(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    Stored stored{REG_NONE, Data(64)};
    DWORD size = static_cast<DWORD>(stored.data.size());
    const LONG result =
        RegQueryValueExA(key, name, nullptr, &stored.type, stored.data.data(), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return std::nullopt;
    stored.data.resize(size);
    return stored;
}

// The suite deletes the program's key of the current user, which on a real machine holds
// that user's settings: it runs only where the test runner says the registry is a
// throw-away one.
bool InThrowAwayRegistry() {
    const char* marker = std::getenv("KVELTA_THROWAWAY_PREFIX");
    return marker != nullptr && std::string(marker) == "1";
}

// Every test starts and ends without the program's keys.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_allowed = InThrowAwayRegistry();
        ASSERT_TRUE(m_allowed) << "refusing to run: these tests delete HKCU\\" << kParentPath
                               << "; run them through tools/run_suites.py, which gives them a "
                                  "throw-away Wine prefix (KVELTA_THROWAWAY_PREFIX=1)";
        RemoveKeys();
    }
    void TearDown() override {
        if (m_allowed)
            RemoveKeys();
    }

    static void RemoveKeys() {
        RegDeleteTreeA(HKEY_CURRENT_USER, kParentPath);
        ASSERT_FALSE(KeyExists(kParentPath));
    }

    Settings settings;

private:
    bool m_allowed = false;
};

// The ways a value can be stored; all but the plain four-byte REG_DWORD are unreadable.
struct Representation {
    const char* name;
    DWORD type;
    Data data;
};

std::vector<Representation> UnreadableForms(std::uint32_t number) {
    const Data dword = Dword(number);
    Data eightBytes = dword;
    eightBytes.resize(8, 0);
    Data text = {static_cast<std::uint8_t>('0' + number % 10), 0};
    return {
        {"text", REG_SZ, text},
        {"REG_DWORD of eight bytes", REG_DWORD, eightBytes},
        {"REG_QWORD", REG_QWORD, eightBytes},
        {"REG_DWORD of two bytes", REG_DWORD, Data(dword.begin(), dword.begin() + 2)},
        {"empty REG_DWORD", REG_DWORD, {}},
        {"binary", REG_BINARY, dword},
        {"big-endian number", REG_DWORD_BIG_ENDIAN, dword},
    };
}

} // namespace

TEST_F(SettingsTest, WithoutTheKeyTheOptionIsOnAndTheModeOne) {
    EXPECT_TRUE(IsRunAtStartupEnabled());
    EXPECT_TRUE(settings.GetRunAtStartup());
    EXPECT_EQ(settings.GetMode(), 1);
    EXPECT_FALSE(KeyExists(kKeyPath)) << "reading never creates the key";

    // The key without the values reads the same.
    Store("Other", REG_DWORD, Dword(1));
    EXPECT_TRUE(IsRunAtStartupEnabled());
    EXPECT_TRUE(settings.GetRunAtStartup());
    EXPECT_EQ(settings.GetMode(), 1);
}

TEST_F(SettingsTest, OnlyTheNumberOneTurnsTheOptionOff) {
    const struct {
        std::uint32_t stored;
        bool on;
    } cases[] = {{0, true}, {1, false}, {2, true}, {0x100, true}, {0xFFFFFFFF, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store("RunAtSystemStartup", REG_DWORD, Dword(c.stored));
        EXPECT_EQ(IsRunAtStartupEnabled(), c.on);
        EXPECT_EQ(settings.GetRunAtStartup(), c.on);
    }
}

TEST_F(SettingsTest, AnUnreadableOptionIsOn) {
    for (const Representation& form : UnreadableForms(1)) {
        SCOPED_TRACE(form.name);
        Store("RunAtSystemStartup", form.type, form.data);
        EXPECT_TRUE(IsRunAtStartupEnabled());
        EXPECT_TRUE(settings.GetRunAtStartup());
    }
}

TEST_F(SettingsTest, TheModeReadsAsStored) {
    const struct {
        std::uint32_t stored;
        int mode;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {0xFFFFFFFF, -1}, {0x80000000, INT32_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store("Mode", REG_DWORD, Dword(c.stored));
        EXPECT_EQ(settings.GetMode(), c.mode);
    }
}

TEST_F(SettingsTest, AnUnreadableModeIsOne) {
    for (const Representation& form : UnreadableForms(0)) {
        SCOPED_TRACE(form.name);
        Store("Mode", form.type, form.data);
        EXPECT_EQ(settings.GetMode(), 1);
    }
}

TEST_F(SettingsTest, TurningTheOptionOffAndOnStoresOneAndZero) {
    // The first click on "Run at system startup" turns the default (on) off.
    settings.SetRunAtStartup(!settings.GetRunAtStartup());
    ASSERT_TRUE(KeyExists(kKeyPath));
    std::optional<Stored> stored = Load("RunAtSystemStartup");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, DWORD(REG_DWORD));
    EXPECT_EQ(stored->data, Dword(1));
    EXPECT_FALSE(IsRunAtStartupEnabled());

    settings.SetRunAtStartup(true);
    stored = Load("RunAtSystemStartup");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, DWORD(REG_DWORD));
    EXPECT_EQ(stored->data, Dword(0));
    EXPECT_TRUE(settings.GetRunAtStartup());
    EXPECT_FALSE(Load("Mode")) << "the other value is not written";
}

TEST_F(SettingsTest, TheModeIsStoredAsGiven) {
    for (int mode : {0, 1, 7, -7}) {
        SCOPED_TRACE(mode);
        settings.SetMode(mode);
        const std::optional<Stored> stored = Load("Mode");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->type, DWORD(REG_DWORD));
        EXPECT_EQ(stored->data, Dword(static_cast<std::uint32_t>(mode)));
        EXPECT_EQ(settings.GetMode(), mode);
    }
    EXPECT_FALSE(Load("RunAtSystemStartup")) << "the other value is not written";
}

TEST_F(SettingsTest, WritesReplaceUnreadableValues) {
    Store("RunAtSystemStartup", REG_SZ, {'1', 0});
    Store("Mode", REG_QWORD, Data(8, 0));
    settings.SetRunAtStartup(false);
    settings.SetMode(0);
    EXPECT_FALSE(settings.GetRunAtStartup());
    EXPECT_EQ(settings.GetMode(), 0);
}

// Makes a key read-only for everyone and gives it back its own access rights when it goes,
// whatever the test did in between: a key left read-only could never be written again by
// the program or deleted by the next test's set-up. It keeps the handle it changed the
// rights through, so it does not need the rights it took away to put them back.
class ReadOnlyKey {
public:
    explicit ReadOnlyKey(const char* path) {
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, READ_CONTROL | WRITE_DAC, &m_key) !=
            ERROR_SUCCESS) {
            m_key = nullptr;
            return;
        }
        DWORD size = 0;
        RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, nullptr, &size);
        m_saved.resize(size);
        if (size == 0 || RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, m_saved.data(),
                                           &size) != ERROR_SUCCESS) {
            m_saved.clear();
            return;
        }
        m_applied = ApplyReadOnly();
    }
    ~ReadOnlyKey() {
        if (m_applied)
            RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, m_saved.data());
        if (m_key != nullptr)
            RegCloseKey(m_key);
    }
    ReadOnlyKey(const ReadOnlyKey&) = delete;
    ReadOnlyKey& operator=(const ReadOnlyKey&) = delete;

    bool IsApplied() const { return m_applied; }

private:
    // Everyone may read the key, nobody may change it.
    bool ApplyReadOnly() {
        SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
        PSID everyone = nullptr;
        if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0,
                                      &everyone))
            return false;
        alignas(ACL) std::uint8_t aclBuffer[256];
        auto* acl = reinterpret_cast<ACL*>(aclBuffer);
        SECURITY_DESCRIPTOR sd;
        const bool applied =
            InitializeAcl(acl, sizeof(aclBuffer), ACL_REVISION) &&
            AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ, everyone) &&
            InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) &&
            SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE) &&
            RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, &sd) == ERROR_SUCCESS;
        FreeSid(everyone);
        return applied;
    }

    HKEY m_key = nullptr;
    std::vector<std::uint8_t> m_saved;
    bool m_applied = false;
};

bool CanWrite(const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

TEST_F(SettingsTest, WritesToAReadOnlyKeyAreDroppedSilently) {
    Store("RunAtSystemStartup", REG_DWORD, Dword(1));
    Store("Mode", REG_DWORD, Dword(0));
    {
        const ReadOnlyKey readOnly(kKeyPath);
        ASSERT_TRUE(readOnly.IsApplied());
        ASSERT_FALSE(CanWrite(kKeyPath))
            << "the registry must refuse writing for this test to mean anything";

        settings.SetRunAtStartup(true);
        settings.SetMode(1);
        EXPECT_FALSE(settings.GetRunAtStartup());
        EXPECT_EQ(settings.GetMode(), 0);
    }
    EXPECT_TRUE(CanWrite(kKeyPath)) << "the key's own rights are back";
}

TEST_F(SettingsTest, WritesWhereTheKeyCannotBeMadeAreDroppedSilently) {
    // Below a volatile key the registry makes no lasting one.
    HKEY parent = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kParentPath, 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &parent, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(parent);

    settings.SetRunAtStartup(false);
    settings.SetMode(0);
    EXPECT_FALSE(KeyExists(kKeyPath));
    EXPECT_TRUE(settings.GetRunAtStartup());
    EXPECT_EQ(settings.GetMode(), 1);
}
