#pragma once
// Colours: 0x00BBGGRR for a plain colour; the high bit set marks a system colour whose
// low byte is the platform's colour index.

#include <cstdint>

namespace vcl {

using TColor = std::int32_t;

// The names are parenthesised so that <windows.h>, whose RGB and Get?Value macros compute
// the same values, may be included before this header.
constexpr TColor(RGB)(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

constexpr int(GetRValue)(TColor c) {
    return c & 0xFF;
}
constexpr int(GetGValue)(TColor c) {
    return (c >> 8) & 0xFF;
}
constexpr int(GetBValue)(TColor c) {
    return (c >> 16) & 0xFF;
}

constexpr TColor kSystemColorFlag = static_cast<TColor>(0x80000000u);

constexpr TColor SystemColor(int index) {
    return kSystemColorFlag | index;
}

constexpr bool IsSystemColor(TColor c) {
    return (c & kSystemColorFlag) != 0;
}

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clMaroon = RGB(128, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clFuchsia = RGB(255, 0, 255);
constexpr TColor clYellow = RGB(255, 255, 0);
constexpr TColor clAqua = RGB(0, 255, 255);
constexpr TColor clWhite = RGB(255, 255, 255);

// System colours, by the platform's colour indices.
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The colour as plain 0x00BBGGRR: system colours are looked up, plain ones pass through.
TColor ColorToRGB(TColor color);

// The platform's value for a system colour index (GetSysColor on Windows).
TColor SystemColorValue(int index);

} // namespace vcl
