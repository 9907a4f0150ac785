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
#include "platform/win32/win32_window.h"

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

// Draws the pages from first to last (from 1) on the printer; false where the printer
// refused the job or a page.
bool printPages(HDC printer, const std::string &name, const std::vector<display::List> &pages,
                int first, int last) {
    const int dpi = GetDeviceCaps(printer, LOGPIXELSX);
    const std::wstring title = win32::Widen(name);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = title.c_str();
    if (dpi <= 0 || StartDocW(printer, &document) <= 0)
        return false;
    for (int page = first; page <= last; ++page) {
        if (StartPage(printer) <= 0) {
            AbortDoc(printer);
            return false;
        }
        // The layer's pages start at the paper's corner, the printer's pixels at the corner
        // of what it can print; set for each page, which some drivers start afresh.
        SetViewportOrgEx(printer, -GetDeviceCaps(printer, PHYSICALOFFSETX),
                         -GetDeviceCaps(printer, PHYSICALOFFSETY), nullptr);
        win32::DrawPicture(printer, pages[static_cast<std::size_t>(page - 1)],
                           static_cast<UINT>(dpi));
        if (EndPage(printer) <= 0) {
            AbortDoc(printer);
            return false;
        }
    }
    return EndDoc(printer) > 0;
}

} // namespace

static bool printNow(const PrintRequest &request) {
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

    const HDC printer = dialog.hDC;
    const double width = GetDeviceCaps(printer, PHYSICALWIDTH),
                 height = GetDeviceCaps(printer, PHYSICALHEIGHT);
    const double across = GetDeviceCaps(printer, LOGPIXELSX),
                 down = GetDeviceCaps(printer, LOGPIXELSY);
    PrintPaper paper;
    if (width > 0 && height > 0 && across > 0 && down > 0)
        paper = {width / across * 25.4, height / down * 25.4};
    const std::vector<display::List> pages = request.layOut(paper);

    int first = 1, last = static_cast<int>(pages.size());
    if (dialog.Flags & PD_PAGENUMS) {
        first = std::max<int>(first, dialog.nFromPage);
        last = std::min<int>(last, dialog.nToPage);
    }
    const bool printed = first <= last && printPages(printer, request.name, pages, first, last);
    DeleteDC(printer);
    return printed;
}

// The dialog's modal loop, and the printing, are over by now: the continuation runs in the
// handler that showed it.
void Print(const PrintRequest &request, const std::function<void(bool printed)> &done) {
    const bool printed = printNow(request);
    if (done)
        done(printed);
}

} // namespace backend
