// The second yardstick of the performance measurements: the least K.Velta itself must do to
// be seen, and nothing more. A colour-keyed window of the main window's size showing a
// 24-bit picture of it (the medium layout's background, from this program's resources), a
// per-pixel-alpha window of the main window's shadow's size at its top-left corner, and one
// notification-area icon. Its captions (the mode captions, the average labels, the phase
// numbers) are drawn once into the picture before the window shows, in the program's fonts,
// so that text costs it what text costs the program. No controls, no PNG decoding, no
// firmware, no polling: what is left of the program's start-up and memory beyond this
// one's is the program's own.
//
// It scales itself as the program does: it reads the display's DPI and draws every size
// and place v at round(v x DPI / 96), its picture stretched once to that size.
//
// The measuring rig waits for the main window's centre pixel to show the yardsticks' colour
// (38, 61, 61), painted there as a small mark over the picture: the picture alone is the
// program's own and would look the same as the program's window left on the screen before.

#include <windows.h>

#include <shellapi.h>

namespace {

constexpr char kClassName[] = "KvSkinnedWindow";
constexpr char kTitle[] = "K.Velta skinned yardstick";
constexpr char kShadowClassName[] = "KvSkinnedShadow";
// The shadow picture of the medium layout (tbg_01_shadow.png) is this large.
constexpr int kShadowWidth = 696;
constexpr int kShadowHeight = 363;
// How dark the shadow is where it shows: about the picture's strength at its edge.
constexpr BYTE kShadowAlpha = 96;
// The colour the measuring rig waits for, at the window's centre.
constexpr COLORREF kMarkColour = RGB(38, 61, 61);
constexpr int kMarkSize = 8;
constexpr UINT kTrayCallback = WM_APP + 1;
constexpr UINT kTrayId = 1;

// The medium layout's captions: text, left, top, bold, colour, font (11 pixels high).
struct Caption {
    const char* text;
    int left;
    int top;
    bool bold;
    COLORREF colour;
    const char* font;
};
constexpr COLORREF kAverageColour = RGB(40, 255, 213);
constexpr COLORREF kTitleColour = RGB(207, 207, 207);
constexpr COLORREF kModeColour = RGB(204, 204, 204);
constexpr Caption kCaptions[] = {
    {"AVG.", 21, 156, true, kAverageColour, "MS Sans Serif"},
    {"AVG:", 21, 295, true, kAverageColour, "MS Sans Serif"},
    {"Average Temperature", 56, 295, false, kTitleColour, "MS Sans Serif"},
    {"Surgent Phase Performance Mode", 680 - 399, 47, true, kModeColour, "Arial"},
    {"Power Saving Mode", 680 - 154, 47, true, kModeColour, "Arial"},
};
constexpr int kFontHeight = 11;
// The phase numbers 01 to 16 under the bars, spread as the program spreads them.
constexpr int kPhases = 16;
constexpr int kFirstBarLeft = 66;
constexpr int kLastBarLeft = 565;
constexpr int kNumberLeft = 4;
constexpr int kNumberTop = 75 + 194;
constexpr COLORREF kNumberColour = RGB(207, 205, 205);

HBITMAP g_picture = nullptr;
int g_width = 0;
int g_height = 0;
int g_dpi = USER_DEFAULT_SCREEN_DPI;

int Scaled(int value) {
    return MulDiv(value, g_dpi, USER_DEFAULT_SCREEN_DPI);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, g_picture);
        BitBlt(dc, 0, 0, g_width, g_height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        const int markSize = Scaled(kMarkSize);
        const RECT mark = {(g_width - markSize) / 2, (g_height - markSize) / 2,
                           (g_width + markSize) / 2, (g_height + markSize) / 2};
        HBRUSH brush = CreateSolidBrush(kMarkColour);
        FillRect(dc, &mark, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The key of the picture: its bottom-left pixel, as the program takes it.
COLORREF BottomLeftColour(HBITMAP picture, int height) {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture);
    const COLORREF key = GetPixel(memory, 0, height - 1);
    SelectObject(memory, old);
    DeleteDC(memory);
    return key;
}

// A top-down DIB section of the given size and bits per pixel, its pixels at bits.
HBITMAP TopDownBitmap(int width, int height, WORD bitsPerPixel, void*& bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// The picture at this display's scale: the resource's own at 96 DPI, else a copy stretched
// once (pixel by pixel, so the key colour stays exact) into a bitmap of the scaled size.
HBITMAP ScaledPicture(HBITMAP picture, int width, int height) {
    if (g_dpi == USER_DEFAULT_SCREEN_DPI)
        return picture;
    void* bits = nullptr;
    HBITMAP scaled = TopDownBitmap(Scaled(width), Scaled(height), 24, bits);
    if (scaled == nullptr)
        return picture;
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    HGDIOBJ oldSource = SelectObject(source, picture);
    HGDIOBJ oldTarget = SelectObject(target, scaled);
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, 0, 0, Scaled(width), Scaled(height), source, 0, 0, width, height, SRCCOPY);
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    DeleteDC(source);
    DeleteDC(target);
    DeleteObject(picture);
    return scaled;
}

HFONT MakeFont(const char* face, bool bold) {
    return CreateFontA(-Scaled(kFontHeight), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

// Draws the captions and the phase numbers into the picture, once.
void DrawCaptions(HBITMAP picture) {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture);
    SetBkMode(memory, TRANSPARENT);
    for (const Caption& caption : kCaptions) {
        HFONT font = MakeFont(caption.font, caption.bold);
        HGDIOBJ oldFont = SelectObject(memory, font);
        SetTextColor(memory, caption.colour);
        TextOutA(memory, Scaled(caption.left), Scaled(caption.top), caption.text,
                 lstrlenA(caption.text));
        SelectObject(memory, oldFont);
        DeleteObject(font);
    }
    HFONT font = MakeFont("Arial", false);
    HGDIOBJ oldFont = SelectObject(memory, font);
    SetTextColor(memory, kNumberColour);
    for (int phase = 0; phase < kPhases; ++phase) {
        const char number[3] = {static_cast<char>('0' + (phase + 1) / 10),
                                static_cast<char>('0' + (phase + 1) % 10), '\0'};
        const int left = kFirstBarLeft + (kLastBarLeft - kFirstBarLeft) * phase / (kPhases - 1);
        TextOutA(memory, Scaled(left + kNumberLeft), Scaled(kNumberTop), number, 2);
    }
    SelectObject(memory, oldFont);
    DeleteObject(font);
    SelectObject(memory, old);
    DeleteDC(memory);
}

// A per-pixel-alpha window of the shadow's size at (left, top), owned by the main window,
// with its picture handed to the system and then freed: like the program's shadow, clear
// over the window itself and a band of premultiplied black to its right and below.
HWND MakeShadow(HINSTANCE instance, HWND owner, int left, int top) {
    const int shadowWidth = Scaled(kShadowWidth);
    const int shadowHeight = Scaled(kShadowHeight);
    WNDCLASSEXA shadowClass = {};
    shadowClass.cbSize = sizeof(shadowClass);
    shadowClass.lpfnWndProc = DefWindowProcA;
    shadowClass.hInstance = instance;
    shadowClass.lpszClassName = kShadowClassName;
    if (!RegisterClassExA(&shadowClass))
        return nullptr;
    HWND shadow = CreateWindowExA(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kShadowClassName,
        "", WS_POPUP, left, top, shadowWidth, shadowHeight, owner, nullptr, instance, nullptr);
    if (shadow == nullptr)
        return nullptr;

    void* bits = nullptr;
    HBITMAP picture = TopDownBitmap(shadowWidth, shadowHeight, 32, bits);
    if (picture == nullptr)
        return shadow;
    // Black at the shadow's strength, premultiplied: only the alpha byte is not zero.
    auto* pixel = static_cast<DWORD*>(bits);
    for (int y = 0; y < shadowHeight; ++y)
        for (int x = 0; x < shadowWidth; ++x, ++pixel)
            *pixel = x < g_width && y < g_height ? 0 : static_cast<DWORD>(kShadowAlpha) << 24;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, picture);
    POINT destination = {left, top};
    SIZE size = {shadowWidth, shadowHeight};
    POINT source = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(shadow, screen, &destination, &size, memory, &source, 0, &blend, ULW_ALPHA);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(picture);
    return shadow;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    SetProcessDPIAware();
    HDC screen = GetDC(nullptr);
    g_dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    g_picture = static_cast<HBITMAP>(
        LoadImageA(instance, "BG_MEDIUM", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (g_picture == nullptr)
        return 1;
    BITMAP description = {};
    GetObjectA(g_picture, sizeof(description), &description);
    // The key is taken before the captions are drawn over the picture.
    const COLORREF key = BottomLeftColour(g_picture, description.bmHeight);
    g_picture = ScaledPicture(g_picture, description.bmWidth, description.bmHeight);
    g_width = Scaled(description.bmWidth);
    g_height = Scaled(description.bmHeight);
    DrawCaptions(g_picture);

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconA(instance, "MAINICON");
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExA(&windowClass))
        return 1;

    const int left = (GetSystemMetrics(SM_CXSCREEN) - g_width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - g_height) / 2;
    HWND window = CreateWindowExA(WS_EX_LAYERED, kClassName, kTitle, WS_POPUP, left, top, g_width,
                                  g_height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    SetLayeredWindowAttributes(window, key, 255, LWA_COLORKEY);
    HWND shadow = MakeShadow(instance, window, left, top);

    NOTIFYICONDATAA icon = {};
    icon.cbSize = sizeof(icon);
    icon.hWnd = window;
    icon.uID = kTrayId;
    icon.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    icon.uCallbackMessage = kTrayCallback;
    icon.hIcon = windowClass.hIcon;
    lstrcpynA(icon.szTip, kTitle, sizeof(icon.szTip));
    Shell_NotifyIconA(NIM_ADD, &icon);

    ShowWindow(window, show);
    if (shadow != nullptr)
        ShowWindow(shadow, SW_SHOWNOACTIVATE);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    Shell_NotifyIconA(NIM_DELETE, &icon);
    DeleteObject(g_picture);
    return static_cast<int>(message.wParam);
}
