// A hidden window that waits for nothing: while it lives, Wine keeps its desktop process
// running, so each GUI test starts in a quarter of a second instead of one and a half.

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "KVeltaTestIdle";
    RegisterClassA(&windowClass);
    CreateWindowA("KVeltaTestIdle", "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr, instance,
                  nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}
