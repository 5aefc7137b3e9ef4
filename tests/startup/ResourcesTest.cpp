// The program's resources linked into a program of their own: it reads back its icon, its
// window backgrounds, its version and its manifest, and checks that the system loaded it
// the way the manifest asks (common controls 6, DPI awareness).

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

std::string OwnPath() {
    char path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    return std::string(path, length);
}

std::string VersionString(const std::vector<char>& block, const char* name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr)
        return "<missing>";
    return std::string(value);
}

std::string Manifest() {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    if (found == nullptr)
        return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const char* text = static_cast<const char*>(LockResource(loaded));
    return std::string(text, SizeofResource(nullptr, found));
}

} // namespace

TEST(ProgramResources, TheVersionComesFromTheBuild) {
    const std::string path = OwnPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, (KV_EXPECTED_MAJOR << 16) | KV_EXPECTED_MINOR);
    EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(KV_EXPECTED_PATCH << 16));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));

    EXPECT_EQ(VersionString(block, "ProductName"), "K.Velta");
    EXPECT_EQ(VersionString(block, "ProductVersion"), KV_EXPECTED_VERSION);
    EXPECT_EQ(VersionString(block, "FileVersion"), KV_EXPECTED_VERSION);
    EXPECT_EQ(VersionString(block, "OriginalFilename"), "kvelta.exe");
}

TEST(ProgramResources, TheManifestAsksForWhatTheProgramNeeds) {
    const std::string manifest = Manifest();
    ASSERT_FALSE(manifest.empty()) << "no manifest resource 1";
    const char* wanted[] = {
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "publicKeyToken=\"6595b64144ccf1df\"",
        "level=\"asInvoker\"",
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", // Windows 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", // Windows 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", // Windows 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // Windows 10 and 11
        ">true/pm</dpiAware>",
        ">PerMonitorV2, PerMonitor</dpiAwareness>",
        "version=\"" KV_EXPECTED_VERSION ".0\"",
    };
    for (const char* part : wanted)
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    // Windows Vista is not supported.
    EXPECT_EQ(manifest.find("{e2011457-1546-43c5-a5fe-008deee3d3f0}"), std::string::npos);
}

TEST(ProgramResources, TheSystemLoadsTheProgramAsItsManifestAsks) {
    // The manifest brings in version 6 of the common controls: the library comes from the
    // side-by-side store's assembly, not from the system folder. (The version the library
    // reports is no proof: the test system's version 6 calls itself 5.81.)
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_WIN95_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    HMODULE library = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                       GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCSTR>(&InitCommonControlsEx), &library));
    char path[MAX_PATH * 4] = {};
    GetModuleFileNameA(library, path, sizeof(path));
    std::string lower = path;
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(lower.find("\\winsxs\\"), std::string::npos) << path;
    EXPECT_NE(lower.find("microsoft.windows.common-controls_6595b64144ccf1df_6."),
              std::string::npos)
        << path;

    // ... and the system does not stretch the program's windows.
    EXPECT_TRUE(IsProcessDPIAware());
}

TEST(ProgramResources, TheIconAndTheBackgroundsAreThere) {
    HINSTANCE self = GetModuleHandleA(nullptr);
    HICON icon = LoadIconA(self, "MAINICON");
    EXPECT_NE(icon, nullptr);
    const struct {
        const char* name;
        LONG width;
    } backgrounds[] = {
        {"BG_LARGE", 800}, {"BG_MEDIUM", 680}, {"BG_SMALL", 415}, {"BG_WARNING", 414}};
    for (const auto& b : backgrounds) {
        SCOPED_TRACE(b.name);
        HBITMAP bitmap =
            static_cast<HBITMAP>(LoadImageA(self, b.name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info = {};
        GetObjectA(bitmap, sizeof(info), &info);
        EXPECT_EQ(info.bmWidth, b.width);
        EXPECT_EQ(info.bmHeight, b.width == 414 ? 192 : 347);
        EXPECT_EQ(info.bmBitsPixel, 24);
        DeleteObject(bitmap);
    }
}
