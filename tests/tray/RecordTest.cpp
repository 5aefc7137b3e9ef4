// The records the tray icon hands to the shell, byte by byte, with a stand-in in the
// shell's place.

#include "FakeShell.h"

#include "gui/widget/CsTrayIcon.h"
#include "gui/widget/TsTrayIcon.h"
#include "vcl/win/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace gs;
using traytest::ExpectedRecord;
using traytest::FakeShell;
using traytest::IsCall;
using traytest::SetText;

namespace {

// The icon never looks at its window: any value names it to the shell.
const HWND kWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
constexpr UINT kId = 1;
constexpr UINT kCallback = WM_USER + 90;

HICON SomeIcon() {
    return LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
}

// The record of an added icon with the tip and picture the program gives it.
NOTIFYICONDATAA ShownRecord(HWND window, HICON icon, const std::string& tip) {
    NOTIFYICONDATAA data = ExpectedRecord(window, kId, kCallback);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.hIcon = icon;
    SetText(data.szTip, sizeof(data.szTip), tip);
    return data;
}

} // namespace

TEST(CsTrayIcon, TheFirstAddCarriesTipAndPictureAndTheVersionFollowsIt) {
    FakeShell shell;
    {
        CsTrayIcon icon(kWindow, kId, kCallback);
        // The shell would ignore a version for an icon it does not have yet.
        EXPECT_TRUE(shell.calls.empty());
        EXPECT_FALSE(icon.IsAdded());

        // Before the icon is added, only the record changes.
        icon.SetTip("K.Velta");
        icon.SetIconHandle(SomeIcon());
        icon.UpdateIcon(false);
        icon.UpdateIcon(true);
        icon.SetVisible(false);
        icon.SetShellVersion(true);
        EXPECT_FALSE(icon.SetFocus());
        EXPECT_TRUE(shell.calls.empty());

        icon.SetVisible(true);
        const NOTIFYICONDATAA shown = ShownRecord(kWindow, SomeIcon(), "K.Velta");
        ASSERT_EQ(shell.calls.size(), 2u);
        EXPECT_TRUE(IsCall(shell.calls[0], NIM_ADD, shown));
        EXPECT_TRUE(IsCall(shell.calls[1], NIM_SETVERSION, shown));
        EXPECT_TRUE(icon.IsAdded());

        icon.SetVisible(true);
        EXPECT_EQ(shell.calls.size(), 2u);

        // The focus goes back to an added icon with its own record.
        EXPECT_TRUE(icon.SetFocus());
        ASSERT_EQ(shell.calls.size(), 3u);
        EXPECT_TRUE(IsCall(shell.calls[2], NIM_SETFOCUS, shown));

        icon.SetVisible(false);
        ASSERT_EQ(shell.calls.size(), 4u);
        EXPECT_TRUE(IsCall(shell.calls[3], NIM_DELETE, shown));
        EXPECT_FALSE(icon.IsAdded());
        EXPECT_FALSE(shell.Has(kWindow, kId));
    }
    // An icon that is not added is not removed again.
    EXPECT_EQ(shell.calls.size(), 4u);
}

TEST(CsTrayIcon, AddingStopsAtTheFirstSuccessAndGivesUpAfterThreeAttempts) {
    struct Case {
        int failingAdds;
        std::size_t adds;
        bool added;
    };
    for (const Case& c : {Case{0, 1, true}, Case{1, 2, true}, Case{2, 3, true}, Case{3, 3, false},
                          Case{5, 3, false}}) {
        FakeShell shell;
        CsTrayIcon icon(kWindow, kId, kCallback);
        shell.calls.clear();
        shell.failingAdds = c.failingAdds;
        icon.SetVisible(true);
        std::vector<DWORD> messages(c.adds, NIM_ADD);
        if (c.added)
            messages.push_back(NIM_SETVERSION);
        EXPECT_EQ(shell.Messages(), messages) << c.failingAdds;
        EXPECT_EQ(icon.IsAdded(), c.added) << c.failingAdds;
    }

    // Given up: updates only change the record, and showing may be asked for again.
    FakeShell shell;
    CsTrayIcon icon(kWindow, kId, kCallback);
    shell.failingAdds = 3;
    icon.SetVisible(true);
    shell.calls.clear();
    icon.SetTip("K.Velta");
    icon.UpdateIcon(false);
    icon.UpdateIcon(true);
    EXPECT_TRUE(shell.calls.empty());
    icon.SetVisible(true);
    EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_SETVERSION}));
    EXPECT_TRUE(icon.IsAdded());
}

TEST(CsTrayIcon, AFailedRemovalLeavesTheIconAddedAndDestructionTriesAgain) {
    FakeShell shell;
    {
        CsTrayIcon icon(kWindow, kId, kCallback);
        icon.SetVisible(true);
        shell.refuseDeletes = true;
        shell.calls.clear();
        icon.SetVisible(false);
        EXPECT_EQ(shell.Messages(), std::vector<DWORD>{NIM_DELETE});
        EXPECT_TRUE(icon.IsAdded());
        shell.refuseDeletes = false;
    }
    EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_DELETE, NIM_DELETE}));
    EXPECT_FALSE(shell.Has(kWindow, kId));
}

TEST(CsTrayIcon, TextsAreCutToTheirFieldsAndTheBalloonComesAndGoes) {
    FakeShell shell;
    CsTrayIcon icon(kWindow, kId, kCallback);
    icon.SetIconHandle(SomeIcon());
    icon.SetTip(std::string(200, 't').c_str());
    icon.SetBalloonText(std::string(300, 'b'));
    icon.SetInfoFlags(NIIF_INFO);
    icon.SetVisible(true);
    shell.calls.clear();

    icon.UpdateIcon(true);
    NOTIFYICONDATAA balloon = ShownRecord(kWindow, SomeIcon(), std::string(127, 't'));
    balloon.uFlags |= NIF_INFO;
    balloon.dwInfoFlags = NIIF_INFO;
    SetText(balloon.szInfo, sizeof(balloon.szInfo), std::string(255, 'b'));
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_TRUE(IsCall(shell.calls[0], NIM_MODIFY, balloon));

    // A shorter tip leaves nothing of the longer one behind; the balloon's text goes.
    icon.SetTip("K.Velta");
    icon.UpdateIcon(false);
    NOTIFYICONDATAA plain = ShownRecord(kWindow, SomeIcon(), "K.Velta");
    plain.dwInfoFlags = NIIF_INFO;
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_TRUE(IsCall(shell.calls[1], NIM_MODIFY, plain));

    // No tip and no picture: only the message flag is left.
    icon.SetTip(nullptr);
    icon.SetIconHandle(nullptr);
    icon.UpdateIcon(false);
    NOTIFYICONDATAA bare = ExpectedRecord(kWindow, kId, kCallback);
    bare.uFlags = NIF_MESSAGE;
    bare.dwInfoFlags = NIIF_INFO;
    ASSERT_EQ(shell.calls.size(), 3u);
    EXPECT_TRUE(IsCall(shell.calls[2], NIM_MODIFY, bare));
}

TEST(CsTrayIcon, ChangingTheVersionOfAnAddedIconAlsoUpdatesIt) {
    FakeShell shell;
    CsTrayIcon icon(kWindow, kId, kCallback);
    icon.SetVisible(true);
    shell.calls.clear();
    icon.SetShellVersion(false);
    NOTIFYICONDATAA oldest = ExpectedRecord(kWindow, kId, kCallback);
    oldest.uVersion = 0;
    oldest.uFlags = NIF_MESSAGE;
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_TRUE(IsCall(shell.calls[0], NIM_SETVERSION, oldest));
    EXPECT_TRUE(IsCall(shell.calls[1], NIM_MODIFY, oldest));

    // The version chosen is the one every later add asks for.
    icon.SetVisible(false);
    shell.calls.clear();
    icon.SetVisible(true);
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_TRUE(IsCall(shell.calls[1], NIM_SETVERSION, oldest));
}

TEST(CsTrayIcon, ARestartedShellGetsTheIconBackOnlyWhenItShouldBeShown) {
    // Shown, and the shell forgot it: the same record is added again.
    {
        FakeShell shell;
        CsTrayIcon icon(kWindow, kId, kCallback);
        icon.SetTip("K.Velta");
        icon.SetIconHandle(SomeIcon());
        icon.SetVisible(true);
        const traytest::ShellCall firstAdd = shell.calls.front();
        shell.Restart();
        shell.calls.clear();
        icon.ShellRestarted();
        // The new shell knows nothing of the version either: it is asked again.
        ASSERT_EQ(shell.calls.size(), 2u);
        EXPECT_EQ(shell.calls[0].message, static_cast<DWORD>(NIM_ADD));
        EXPECT_EQ(shell.calls[0].record, firstAdd.record);
        EXPECT_EQ(shell.calls[1].message, static_cast<DWORD>(NIM_SETVERSION));
        EXPECT_EQ(shell.calls[1].record, firstAdd.record);
        EXPECT_TRUE(icon.IsAdded());
        EXPECT_TRUE(shell.Has(kWindow, kId));
    }
    // Never shown, or hidden again: nothing.
    {
        FakeShell shell;
        CsTrayIcon never(kWindow, kId, kCallback);
        CsTrayIcon hidden(kWindow, kId + 1, kCallback);
        hidden.SetVisible(true);
        hidden.SetVisible(false);
        shell.Restart();
        shell.calls.clear();
        never.ShellRestarted();
        hidden.ShellRestarted();
        EXPECT_TRUE(shell.calls.empty());
        EXPECT_FALSE(never.IsAdded());
        EXPECT_FALSE(hidden.IsAdded());
    }
    // The program started before the shell: every add failed; the shell's first
    // notification area takes the icon.
    {
        FakeShell shell;
        shell.absent = true;
        CsTrayIcon icon(kWindow, kId, kCallback);
        icon.SetVisible(true);
        EXPECT_FALSE(icon.IsAdded());
        shell.absent = false;
        shell.calls.clear();
        icon.ShellRestarted();
        EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_SETVERSION}));
        EXPECT_TRUE(icon.IsAdded());
    }
    // The message came while the shell still shows the icon: it refuses the adds, still
    // knows the icon, and the icon stays ours to remove.
    {
        FakeShell shell;
        CsTrayIcon icon(kWindow, kId, kCallback);
        icon.SetVisible(true);
        shell.calls.clear();
        icon.ShellRestarted();
        EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_ADD, NIM_ADD, NIM_MODIFY}));
        EXPECT_TRUE(icon.IsAdded());
        icon.SetVisible(false);
        EXPECT_FALSE(shell.Has(kWindow, kId));
    }
    // A new shell that refuses the icon: not added, and showing may be asked for again.
    {
        FakeShell shell;
        CsTrayIcon icon(kWindow, kId, kCallback);
        icon.SetVisible(true);
        shell.Restart();
        shell.failingAdds = 3;
        shell.calls.clear();
        icon.ShellRestarted();
        EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_ADD, NIM_ADD, NIM_MODIFY}));
        EXPECT_FALSE(icon.IsAdded());
        icon.SetVisible(true);
        EXPECT_TRUE(icon.IsAdded());
    }
}

namespace {

UINT TaskbarCreated() {
    return RegisterWindowMessageA("TaskbarCreated");
}

} // namespace

TEST(TsTrayIcon, TheProgramsSequenceGivesTheExactRecords) {
    FakeShell shell;
    auto tray = std::make_unique<TsTrayIcon>(nullptr, kId, kCallback);
    const HWND window = tray->GetWindowHandle();
    ASSERT_NE(window, nullptr);
    const HICON picture = tray->GetIconImage()->GetHandle();
    ASSERT_NE(picture, nullptr);
    // Its own copy of the application's icon.
    EXPECT_NE(picture, vcl::Application->GetIcon()->GetHandle());

    EXPECT_TRUE(shell.calls.empty());

    tray->SetTip("K.Velta");
    tray->SetBalloonIcon(2);
    EXPECT_TRUE(shell.calls.empty());

    tray->SetVisible(true);
    NOTIFYICONDATAA shown = ShownRecord(window, picture, "K.Velta");
    shown.dwInfoFlags = NIIF_INFO;
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_TRUE(IsCall(shell.calls[0], NIM_ADD, shown));
    EXPECT_TRUE(IsCall(shell.calls[1], NIM_SETVERSION, shown));
    EXPECT_TRUE(tray->IsAdded());

    tray->SetVisible(true);
    EXPECT_EQ(shell.calls.size(), 2u);

    // While added, a new tip and the balloon go to the shell at once.
    tray->SetTip("K.Velta (simulated board)");
    SetText(shown.szTip, sizeof(shown.szTip), "K.Velta (simulated board)");
    ASSERT_EQ(shell.calls.size(), 3u);
    EXPECT_TRUE(IsCall(shell.calls[2], NIM_MODIFY, shown));

    tray->ShowBalloon();
    NOTIFYICONDATAA balloon = shown;
    balloon.uFlags |= NIF_INFO;
    ASSERT_EQ(shell.calls.size(), 4u);
    EXPECT_TRUE(IsCall(shell.calls[3], NIM_MODIFY, balloon));
    tray->HideBalloon();
    ASSERT_EQ(shell.calls.size(), 5u);
    EXPECT_TRUE(IsCall(shell.calls[4], NIM_MODIFY, shown));

    // The shell restarts: the icon comes back with the same record, and its version.
    shell.Restart();
    SendMessageA(window, TaskbarCreated(), 0, 0);
    ASSERT_EQ(shell.calls.size(), 7u);
    EXPECT_TRUE(IsCall(shell.calls[5], NIM_ADD, shown));
    EXPECT_TRUE(IsCall(shell.calls[6], NIM_SETVERSION, shown));
    EXPECT_TRUE(shell.Has(window, kId));

    // Removal at destruction: the picture is gone by then and leaves the record.
    tray.reset();
    NOTIFYICONDATAA removed = shown;
    removed.uFlags = NIF_MESSAGE | NIF_TIP;
    removed.hIcon = nullptr;
    ASSERT_EQ(shell.calls.size(), 8u);
    EXPECT_TRUE(IsCall(shell.calls[7], NIM_DELETE, removed));
    EXPECT_FALSE(shell.Has(window, kId));
}

TEST(TsTrayIcon, TheSetBalloonKindReachesTheRecord) {
    FakeShell shell;
    TsTrayIcon tray(nullptr, kId, kCallback);
    tray.SetVisible(true);
    for (const auto& [kind, flags] : std::vector<std::pair<int, DWORD>>{{1, NIIF_ERROR},
                                                                        {2, NIIF_INFO},
                                                                        {3, NIIF_WARNING},
                                                                        {4, NIIF_USER},
                                                                        {0, NIIF_NONE},
                                                                        {7, NIIF_NONE}}) {
        tray.SetBalloonIcon(kind);
        tray.ShowBalloon();
        NOTIFYICONDATAA sent;
        std::memcpy(&sent, shell.calls.back().record.data(), shell.calls.back().record.size());
        EXPECT_EQ(sent.dwInfoFlags, flags) << "kind " << kind;
        EXPECT_EQ(sent.uFlags & NIF_INFO, static_cast<UINT>(NIF_INFO));
    }
}

TEST(TsTrayIcon, ANewPictureReachesTheShellWithItsOwnHandle) {
    FakeShell shell;
    TsTrayIcon tray(nullptr, kId, kCallback);
    tray.SetTip("K.Velta");
    // Not added: the record takes the picture, the shell hears nothing.
    tray.GetIconImage()->SetHandle(
        CopyIcon(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WARNING))));
    EXPECT_TRUE(shell.calls.empty());
    tray.SetVisible(true);
    NOTIFYICONDATAA shown =
        ShownRecord(tray.GetWindowHandle(), tray.GetIconImage()->GetHandle(), "K.Velta");
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_TRUE(IsCall(shell.calls[0], NIM_ADD, shown));

    // Assign makes a new handle and frees the old one: the shell gets the new one.
    vcl::TIcon other;
    other.SetHandle(CopyIcon(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_QUESTION))));
    tray.GetIconImage()->Assign(&other);
    const HICON copy = tray.GetIconImage()->GetHandle();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, other.GetHandle());
    shown.hIcon = copy;
    ASSERT_EQ(shell.calls.size(), 3u);
    EXPECT_TRUE(IsCall(shell.calls[2], NIM_MODIFY, shown));

    // An empty picture: no icon flag, no handle.
    tray.GetIconImage()->SetHandle(nullptr);
    shown.hIcon = nullptr;
    shown.uFlags = NIF_MESSAGE | NIF_TIP;
    ASSERT_EQ(shell.calls.size(), 4u);
    EXPECT_TRUE(IsCall(shell.calls[3], NIM_MODIFY, shown));
}
