#pragma once
// The tray icon's mouse actions and balloon kinds, without the window system:
//   MatchesTrigger     whether a trigger code (which mouse action restores the program or
//                      opens its menu) matches a mouse notification of the shell
//   BalloonInfoFlags   the shell's balloon icon flags for a balloon kind
//
// The shell reports a mouse action on the icon by the number of the window message that
// action would be (WM_LBUTTONUP and so on), and the keyboard's actions on an icon of
// version 3 by WM_CONTEXTMENU and its own NIN_ numbers; the numbers are repeated here so
// that this stays portable, and the tray icon checks them against the system's names.

#include <cstdint>

namespace gs {

namespace tray {
constexpr long long kMouseMove = 0x200;
constexpr long long kLeftButtonDown = 0x201;
constexpr long long kLeftButtonUp = 0x202;
constexpr long long kLeftButtonDblClk = 0x203;
constexpr long long kRightButtonDown = 0x204;
constexpr long long kRightButtonUp = 0x205;
constexpr long long kRightButtonDblClk = 0x206;
constexpr long long kMiddleButtonDown = 0x207;
constexpr long long kMiddleButtonUp = 0x208;
constexpr long long kContextMenu = 0x7B;
// From an icon of version 3 on: a left click or Space/Enter on the focused icon chose it
// (NIN_SELECT, NIN_KEYSELECT).
constexpr long long kSelect = 0x400;
constexpr long long kKeySelect = 0x401;
} // namespace tray

// Trigger codes: 0 left press; 1 double click of the left or right button; 2 any press;
// 3 any release; 4 left release; 5 left double click; 6 right release; 7 right double
// click; 8 and above nothing.
constexpr std::uint8_t kTriggerNone = 8;

constexpr bool MatchesTrigger(std::uint8_t trigger, long long notification) {
    using namespace tray;
    switch (trigger) {
    case 0:
        return notification == kLeftButtonDown;
    case 1:
        return notification == kLeftButtonDblClk || notification == kRightButtonDblClk;
    case 2:
        return notification == kLeftButtonDown || notification == kRightButtonDown ||
               notification == kMiddleButtonDown;
    case 3:
        return notification == kLeftButtonUp || notification == kRightButtonUp ||
               notification == kMiddleButtonUp;
    case 4:
        return notification == kLeftButtonUp;
    case 5:
        return notification == kLeftButtonDblClk;
    case 6:
        return notification == kRightButtonUp;
    case 7:
        return notification == kRightButtonDblClk;
    default:
        return false;
    }
}

// Balloon kinds: 1 error, 2 information, 3 warning, 4 the icon's own picture; the values
// are the shell's NIIF_ERROR (3), NIIF_INFO (1), NIIF_WARNING (2), NIIF_USER (4). Any
// other kind shows no icon (NIIF_NONE, 0).
constexpr unsigned BalloonInfoFlags(int kind) {
    switch (kind) {
    case 1:
        return 3;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 4;
    default:
        return 0;
    }
}

} // namespace gs
