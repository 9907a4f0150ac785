// The Win32 backend's printing: Windows' common print dialog (comdlg32) and the printer's
// device context, each page drawn by the code that draws the screen's pictures
// (win32_picture.h) at the printer's resolution, its origin moved to the paper's corner.
// Windows offers "Microsoft Print to PDF" among the printers.

#include <windows.h>
// After windows.h, which WIN32_LEAN_AND_MEAN keeps from including it.
#include <commdlg.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_picture.h"
#include "platform/win32/win32_print_dialog.h"
#include "platform/win32/win32_window.h"

namespace win32 {

namespace {

std::wstring &printerWithoutDialog() {
    static std::wstring printer;
    return printer;
}

} // namespace

void PrintWithoutDialogOn(const std::wstring &printer) {
    printerWithoutDialog() = printer;
}

} // namespace win32

namespace backend {

namespace {

// The settings the dialog starts from: A4 portrait, on whichever printer it shows first.
HGLOBAL a4Portrait() {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
    if (!memory)
        return nullptr;
    auto *mode = static_cast<DEVMODEW *>(GlobalLock(memory));
    mode->dmSize = sizeof(DEVMODEW);
    mode->dmSpecVersion = DM_SPECVERSION;
    mode->dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    mode->dmPaperSize = DMPAPER_A4;
    mode->dmOrientation = DMORIENT_PORTRAIT;
    GlobalUnlock(memory);
    return memory;
}

// The printer's name as the dialog left it in its device names.
std::string printerName(HGLOBAL names) {
    std::string name;
    if (const auto *devices = names ? static_cast<const DEVNAMES *>(GlobalLock(names)) : nullptr) {
        name = win32::Narrow(reinterpret_cast<const wchar_t *>(devices) + devices->wDeviceOffset);
        GlobalUnlock(names);
    }
    return name;
}

// Draws the pages from first to last (from 1) on the printer; false where the printer
// refused the job or a page, which the spooler does without a word: the user is told
// here. A job the user cancelled (asked for a file name to print into, say, and closed
// that) is no refusal.
bool printPages(HDC printer, const PrintRequest &request, const std::string &deviceName,
                const std::vector<display::List> &pages, int first, int last) {
    // Told once the job is given up, so that the box does not hold the printer meanwhile.
    const auto refused = [&](int page, DWORD error) {
        if (error != ERROR_CANCELLED && request.refused)
            request.refused(page ? "打印机“" + deviceName + "”在第 " + std::to_string(page) +
                                       " 页中断了打印任务。"
                                 : "打印机“" + deviceName + "”未接受打印任务。");
        return false;
    };
    const int dpi = GetDeviceCaps(printer, LOGPIXELSX);
    const std::wstring title = win32::Widen(request.name);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = title.c_str();
    SetLastError(ERROR_SUCCESS);
    if (dpi <= 0 || StartDocW(printer, &document) <= 0)
        return refused(0, GetLastError());
    for (int page = first; page <= last; ++page) {
        if (StartPage(printer) <= 0) {
            const DWORD error = GetLastError();
            AbortDoc(printer);
            return refused(page, error);
        }
        // The layer's pages start at the paper's corner, the printer's pixels at the corner
        // of what it can print; set for each page, which some drivers start afresh.
        SetViewportOrgEx(printer, -GetDeviceCaps(printer, PHYSICALOFFSETX),
                         -GetDeviceCaps(printer, PHYSICALOFFSETY), nullptr);
        win32::DrawPicture(printer, pages[static_cast<std::size_t>(page - 1)],
                           static_cast<UINT>(dpi));
        if (EndPage(printer) <= 0) {
            const DWORD error = GetLastError();
            AbortDoc(printer);
            return refused(page, error);
        }
    }
    return EndDoc(printer) > 0 || refused(last, GetLastError());
}

// The device context of the printer named, without the dialog, on the settings the dialog
// starts from.
HDC openPrinter(const PrintRequest &request, const std::wstring &name) {
    // Wine learns the system's printers as its spooler's library loads, which the print
    // dialog's comdlg32 brings in; without the dialog nothing else does, and the printer
    // would be unknown to CreateDCW. It stays loaded, as after a dialog.
    LoadLibraryW(L"winspool.drv");
    const HGLOBAL settings = a4Portrait();
    const auto *mode = settings ? static_cast<const DEVMODEW *>(GlobalLock(settings)) : nullptr;
    const HDC printer = CreateDCW(L"WINSPOOL", name.c_str(), nullptr, mode);
    if (settings) {
        GlobalUnlock(settings);
        GlobalFree(settings);
    }
    if (!printer && request.refused)
        request.refused("找不到打印机“" + win32::Narrow(name) + "”。");
    return printer;
}

// Prints the pages asked for, all of them or those from first to last, on the printer,
// whose device context it then deletes.
bool printOn(HDC printer, const PrintRequest &request, const std::string &name, bool range,
             int from, int to) {
    const double width = GetDeviceCaps(printer, PHYSICALWIDTH),
                 height = GetDeviceCaps(printer, PHYSICALHEIGHT);
    const double across = GetDeviceCaps(printer, LOGPIXELSX),
                 down = GetDeviceCaps(printer, LOGPIXELSY);
    PrintPaper paper;
    if (width > 0 && height > 0 && across > 0 && down > 0)
        paper = {width / across * 25.4, height / down * 25.4};
    const std::vector<display::List> pages = request.layOut(paper);

    int first = 1, last = static_cast<int>(pages.size());
    if (range) {
        first = std::max(first, from);
        last = std::min(last, to);
    }
    const bool printed = first <= last && printPages(printer, request, name, pages, first, last);
    DeleteDC(printer);
    return printed;
}

} // namespace

static bool printNow(const PrintRequest &request) {
    if (const std::wstring &name = win32::printerWithoutDialog(); !name.empty()) {
        const HDC printer = openPrinter(request, name);
        return printer && printOn(printer, request, win32::Narrow(name), false, 0, 0);
    }
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = win32::ModalOwner();
    dialog.hDevMode = a4Portrait();
    // Without PD_NOWARNING, a system without a printer says so in its own words.
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    dialog.nMinPage = 1;
    dialog.nMaxPage = 0xFFFF;
    dialog.nFromPage = 1;
    dialog.nToPage = 1;
    const BOOL chosen = PrintDlgW(&dialog);
    const HWND owner = dialog.hwndOwner;
    const std::string name = printerName(dialog.hDevNames);
    if (dialog.hDevMode)
        GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames)
        GlobalFree(dialog.hDevNames);
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    if (!chosen || !dialog.hDC) {
        if (dialog.hDC)
            DeleteDC(dialog.hDC);
        return false;
    }
    return printOn(dialog.hDC, request, name, dialog.Flags & PD_PAGENUMS, dialog.nFromPage,
                   dialog.nToPage);
}

// The dialog's modal loop, and the printing, are over by now: the continuation runs in the
// handler that showed it.
void Print(const PrintRequest &request, const std::function<void(bool printed)> &done) {
    const bool printed = printNow(request);
    if (done)
        done(printed);
}

} // namespace backend
