// The yardstick of the performance measurements: the least a Win32 window program can be,
// built with the same toolchain and flags as the program. One window, one message loop,
// and one paint of one colour, so that "the window is painted" is seen from outside the
// same way as for the program (see tools/measure/).
//
// The window has the size of the program's largest main window, so the two window
// surfaces cost the same memory.

#include <windows.h>

namespace {

constexpr char kClassName[] = "KvMinimalWindow";
constexpr char kTitle[] = "K.Velta yardstick";
constexpr int kWidth = 800;
constexpr int kHeight = 347;
// The colour the measuring rig waits for (R, G, B = 38, 61, 61).
constexpr COLORREF kColour = RGB(38, 61, 61);

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(kColour);
        FillRect(dc, &paint.rcPaint, brush);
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

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExA(&windowClass))
        return 1;

    const int left = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    HWND window = CreateWindowExA(0, kClassName, kTitle, WS_POPUP, left, top, kWidth, kHeight,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
