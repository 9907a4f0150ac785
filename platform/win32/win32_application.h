#pragma once

// The Win32 backend's state while the window system runs: made by StartApplication, gone
// with StopApplication. Nothing of it is destroyed by a static destructor.

#include <windows.h>

#include <exception>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/backend.h"

struct IAccPropServices;

namespace win32 {

class Window;

using FontKey = std::tuple<std::string, int, unsigned, UINT>;

// Windows 10 1607 and later know the dpi of each window and size a frame for it; Windows
// 8.1 and 10 before 1607 know the dpi of each monitor, in shcore.dll, which Windows 7
// lacks. Looked up once at start-up; null where Windows lacks them.
using GetDpiForWindowFn = UINT(WINAPI *)(HWND);
using GetDpiForMonitorFn = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
using AdjustForDpiFn = BOOL(WINAPI *)(LPRECT, DWORD, BOOL, DWORD, UINT);

struct State {
    // As the program's messages name it.
    std::string programName;
    backend::EventDispatch dispatch = nullptr;
    // An exception a handler threw inside a window procedure, until the event loop hands
    // it to the dispatch.
    std::exception_ptr keptException;

    // Every peer's window, so that a notification from a child finds the child's peer.
    std::unordered_map<HWND, Window *> windows;
    // A message-only window of the program's: it owns the clipboard where no form runs
    // the event loop (Windows refuses clipboard data without an owner).
    HWND messageWindow = nullptr;
    // The main form's window while the event loop runs.
    HWND mainForm = nullptr;
    // Control identifiers start above IDOK and IDCANCEL, which the dialog manager sends
    // for Enter and Esc: no control ever answers to them.
    int nextControlId = 100;
    // Counts the changes of colours, theme and dpi that a form has been told of.
    unsigned appearanceGeneration = 0;

    // The layout's fonts at each dpi, made on first use.
    std::map<FontKey, HFONT> fonts;
    // The program's own font faces, for this process only, and the family that stands for
    // the layout's font (empty: Windows' font mapping chooses).
    std::vector<HANDLE> programFontFaces;
    std::wstring userInterfaceFamily;

    bool comStarted = false;
    // Asked for once: each request looks the class up in the registry again, and a window
    // names a control for every label at start-up.
    IAccPropServices *accessibilityServices = nullptr;
    // Names given before a form was first shown, until it has been drawn (NameWindows).
    bool namingStarted = false;
    std::vector<std::pair<HWND, std::wstring>> pendingNames;

    GetDpiForWindowFn getDpiForWindow = nullptr;
    GetDpiForMonitorFn getDpiForMonitor = nullptr;
    AdjustForDpiFn adjustWindowRectExForDpi = nullptr;
    HMODULE shcore = nullptr;
};

// Null before StartApplication and after StopApplication.
State *CurrentState();

} // namespace win32
