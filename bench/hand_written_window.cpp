// What the calculator's window costs at its least: a window written straight against
// Win32, with the program's manifest and its two embedded font faces, common controls, a
// tab control, six edit boxes, a button and a group box, and a 704×529 client area. The
// start-up benchmark compares the program with it under Wine.

#include "sysutils/resources.h"

#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>

namespace {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND child(HWND parent, const wchar_t *windowClass, const wchar_t *text, DWORD style,
           DWORD extendedStyle, int x, int y, int width, int height, HFONT font) {
    HWND control = CreateWindowExW(extendedStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style,
                                   x, y, width, height, parent, nullptr, nullptr, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    for (const char *face : {"LRCFONT_REGULAR", "LRCFONT_BOLD"}) {
        if (const auto bytes = FindProgramResource(face)) {
            DWORD count = 0;
            AddFontMemResourceEx(const_cast<char *>(bytes->data()),
                                 static_cast<DWORD>(bytes->size()), nullptr, &count);
        }
    }
    HFONT font = CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, L"LRC Sans");

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"HandWrittenWindow";
    RegisterClassExW(&windowClass);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, 704, 529};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"避雷针计算", style, 200, 139,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, instance, nullptr);

    HWND tabs = child(window, WC_TABCONTROLW, L"", WS_CLIPSIBLINGS, 0, 16, 24, 665, 481, font);
    for (const wchar_t *caption : {L"单避雷针的计算", L"说明"}) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t *>(caption);
        SendMessageW(tabs, TCM_INSERTITEMW, SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0),
                     reinterpret_cast<LPARAM>(&item));
    }
    child(window, L"BUTTON", L"请输入数值", BS_GROUPBOX, 0, 28, 60, 273, 193, font);
    for (int row = 0; row < 4; ++row)
        child(window, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 180,
              92 + 40 * row, 97, 24, font);
    child(window, L"BUTTON", L"开始计算", BS_PUSHBUTTON | WS_TABSTOP, 0, 92, 268, 153, 33, font);
    for (int row = 0; row < 2; ++row)
        child(window, L"EDIT", L"", ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE, 180,
              340 + 40 * row, 97, 24, font);

    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}
