// What the calculator's first page costs at its least on Windows: the same window written
// straight against Win32, with no layout read at run time and no layer between. The
// program's manifest, its icon at both sizes Windows asks for and its two embedded font
// faces, common controls, a 704×529 client area, a tab control with the five pages'
// captions, and on the first page the two group boxes with their six labels and six edit
// boxes, the button and the sketch's place, each at its place and in its colour. The
// start-up benchmark compares the program with it under Wine.

#include "sysutils/resources.h"

#include <windows.h>

// After windows.h, which it needs.
#include <commctrl.h>

#include <utility>

namespace {

// The page's top left corner in the window: the tab control's place and the body's
// margin below its tabs.
constexpr int kPageX = 20, kPageY = 52;
constexpr COLORREF kSeeThrough = 0x01000000;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
        // Each control keeps its text colour in its user data, and whether it shows the
        // page's body through (a label, the sketch's place) rather than an edit box's white.
        HDC dc = reinterpret_cast<HDC>(wParam);
        const auto data = static_cast<COLORREF>(
            GetWindowLongPtrW(reinterpret_cast<HWND>(lParam), GWLP_USERDATA));
        SetTextColor(dc, data & 0xFFFFFF);
        if (data & kSeeThrough) {
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND child(HWND parent, const wchar_t *windowClass, const wchar_t *text, DWORD style,
           DWORD extendedStyle, int x, int y, int width, int height, HFONT font,
           COLORREF color = RGB(0, 0, 0)) {
    HWND control = CreateWindowExW(extendedStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style,
                                   x, y, width, height, parent, nullptr, nullptr, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowLongPtrW(control, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    return control;
}

// A group box's labels and the edit boxes beside or beneath them, in the group's
// coordinates.
struct Row {
    const wchar_t *caption;
    int labelX, labelY, editX, editY;
    const wchar_t *text;
};

void group(HWND window, HFONT font, const wchar_t *caption, int x, int y, int width, int height,
           COLORREF color, const Row *rows, int count, COLORREF text, DWORD editStyle) {
    child(window, L"BUTTON", caption, BS_GROUPBOX, 0, kPageX + x, kPageY + y, width, height, font,
          color);
    for (int i = 0; i < count; ++i) {
        const Row &row = rows[i];
        child(window, L"STATIC", row.caption, SS_LEFT, 0, kPageX + x + row.labelX,
              kPageY + y + row.labelY, 153, 20, font, text | kSeeThrough);
        child(window, L"EDIT", row.text, ES_AUTOHSCROLL | WS_TABSTOP | editStyle,
              WS_EX_CLIENTEDGE, kPageX + x + row.editX, kPageY + y + row.editY, 121, 28, font,
              text);
    }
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
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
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
    for (const auto &[size, which] : {std::pair{32, ICON_BIG}, std::pair{16, ICON_SMALL}})
        SendMessageW(window, WM_SETICON, which,
                     reinterpret_cast<LPARAM>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, size,
                                                         size, LR_DEFAULTCOLOR)));

    HWND tabs = child(window, WC_TABCONTROLW, L"", WS_CLIPSIBLINGS, 0, 16, 24, 665, 481, font);
    for (const wchar_t *caption :
         {L"单避雷针的计算", L"双支避雷针的计算", L"TabSheet3", L"年雷击次数", L"屋面保护范围"}) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t *>(caption);
        SendMessageW(tabs, TCM_INSERTITEMW, SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0),
                     reinterpret_cast<LPARAM>(&item));
    }
    // Where the sketch goes, empty until the first calculation, as the program's is.
    child(window, L"STATIC", L"", 0, 0, kPageX + 296, kPageY + 16, 353, 417, font, kSeeThrough);
    child(window, L"BUTTON", L"开始计算", BS_PUSHBUTTON | WS_TABSTOP, 0, kPageX + 72,
          kPageY + 216, 153, 33, font, RGB(0, 255, 0));
    const Row inputs[] = {{L"保护半径", 8, 36, 136, 32, L"0"},
                          {L"保护面高度", 8, 76, 136, 72, L"0"},
                          {L"滚球半径", 8, 116, 136, 112, L"60"},
                          {L"建筑物高度", 8, 156, 136, 152, L"0"}};
    group(window, font, L"请输入数值", 8, 8, 273, 193, RGB(128, 0, 0), inputs, 4, RGB(0, 0, 0),
          0);
    const Row results[] = {{L"能够保护的半径", 8, 29, 16, 53, L"0"},
                           {L"能够保护的面积", 8, 93, 16, 117, L"0"}};
    group(window, font, L"计算结果", 8, 264, 265, 161, RGB(0, 128, 0), results, 2,
          RGB(0, 0, 255), ES_READONLY);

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
