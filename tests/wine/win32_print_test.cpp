// Printing in the Win32 backend, under Wine. Wine has no printer without a print system,
// and its PostScript output would not keep the Chinese text readable, so the book's pages
// are drawn through the same Win32 code into enhanced metafiles, whose records say what a
// printer would have been given: each line of the book as text in the program's own font,
// the figure's raster and lines. The print dialog itself opens and is cancelled from
// another thread; where the system has no printer, its message is answered and nothing
// breaks. A printer that is not there, asked for without the dialog, gets the error box.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/printing.h"
#include "platform/program_font.h"
#include "platform/win32/win32_picture.h"
#include "platform/win32/win32_print_dialog.h"
#include "platform/win32/win32_window.h"
#include "tests/layer/print_book.h"

namespace {

using print_book::book;

// What a metafile holds: its texts in order, the faces of the fonts it makes, and how many
// rasters and polylines it draws.
struct Records {
    std::vector<std::wstring> texts;
    std::vector<std::wstring> faces;
    int rasters = 0, polylines = 0;
};

int CALLBACK takeRecord(HDC, HANDLETABLE *, const ENHMETARECORD *record, int, LPARAM into) {
    Records &records = *reinterpret_cast<Records *>(into);
    const auto *bytes = reinterpret_cast<const char *>(record);
    switch (record->iType) {
    case EMR_EXTTEXTOUTW: {
        const auto *text = reinterpret_cast<const EMREXTTEXTOUTW *>(record);
        records.texts.emplace_back(
            reinterpret_cast<const wchar_t *>(bytes + text->emrtext.offString),
            text->emrtext.nChars);
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW:
        records.faces.emplace_back(reinterpret_cast<const EMREXTCREATEFONTINDIRECTW *>(record)
                                       ->elfw.elfLogFont.lfFaceName);
        break;
    case EMR_STRETCHDIBITS:
        ++records.rasters;
        break;
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
        ++records.polylines;
        break;
    default:
        break;
    }
    return 1;
}

// The page drawn at a printer's 600 dpi into a metafile, and read back.
Records drawn(const display::List &page) {
    Records records;
    HDC screen = GetDC(nullptr);
    HDC metafile = CreateEnhMetaFileW(screen, nullptr, nullptr, nullptr);
    ReleaseDC(nullptr, screen);
    EXPECT_NE(metafile, nullptr);
    if (!metafile)
        return records;
    win32::DrawPicture(metafile, page, 600);
    HENHMETAFILE closed = CloseEnhMetaFile(metafile);
    EnumEnhMetaFile(nullptr, closed, takeRecord, &records, nullptr);
    DeleteEnhMetaFile(closed);
    return records;
}

TEST(Win32Printing, DrawsTheBooksLinesAsTextInTheProgramsFont) {
    const std::vector<display::List> pages = LayOutPages(book());
    ASSERT_EQ(pages.size(), 2u);
    std::vector<std::wstring> texts;
    for (const display::List &page : pages) {
        const Records records = drawn(page);
        texts.insert(texts.end(), records.texts.begin(), records.texts.end());
        ASSERT_FALSE(records.faces.empty());
        for (const std::wstring &face : records.faces)
            EXPECT_EQ(face, win32::Widen(std::string(kProgramFontFamily)));
    }
    std::vector<std::wstring> expected{L"屋面避雷计算书", L"一、计算依据", L"比例 10 m"};
    for (int n = 1; n <= print_book::kLines; ++n)
        expected.push_back(win32::Widen(print_book::line(n)));
    std::size_t at = 0;
    for (const std::wstring &line : expected) {
        while (at < texts.size() && texts[at] != line)
            ++at;
        EXPECT_LT(at, texts.size())
            << "not found after the lines before it: " << win32::Narrow(line);
    }
    for (const wchar_t *footer : {L"第 1 页 共 2 页", L"第 2 页 共 2 页", L"2027-01-03"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), footer), texts.end())
            << win32::Narrow(footer);
}

TEST(Win32Printing, DrawsTheFiguresRasterAndLines) {
    const Records records = drawn(LayOutPages(book()).at(0));
    EXPECT_EQ(records.rasters, 1);
    EXPECT_EQ(records.polylines, 1) << "the figure's outline";
}

// The dialog, from another thread: cancelled where it opens; where the system has no
// printer and says so in a box of its own, that box is answered. Either way nothing is
// printed and the program goes on.
TEST(Win32Printing, TheDialogCancelledOrWithoutAPrinterPrintsNothing) {
    std::atomic<bool> done{false};
    std::atomic<int> answered{0};
    std::thread hand([&] {
        while (!done) {
            HWND found = nullptr;
            while ((found = FindWindowExW(nullptr, found, L"#32770", nullptr))) {
                DWORD process = 0;
                GetWindowThreadProcessId(found, &process);
                if (process == GetCurrentProcessId() && IsWindowVisible(found)) {
                    // Cancel in the dialog; in a box of one button, that button.
                    PostMessageW(found, WM_COMMAND, IDCANCEL, 0);
                    ++answered;
                }
            }
            Sleep(50);
        }
    });
    bool printed = true;
    PrintDocument(book(), [&](bool answer) { printed = answer; });
    done = true;
    hand.join();
    EXPECT_FALSE(printed);
    EXPECT_GE(answered.load(), 1) << "neither the dialog nor the system's message came up";
}

// A printer that cannot be opened, as when it was removed after the dialog: Windows says
// nothing, so the user gets the error box, whose text another thread reads and dismisses.
TEST(Win32Printing, APrinterThatIsNotThereGetsTheErrorBox) {
    const std::wstring printer = L"不存在的打印机";
    win32::PrintWithoutDialogOn(printer);
    std::atomic<bool> done{false};
    std::wstring text;
    std::thread hand([&] {
        for (int waited = 0; !done && waited < 400; ++waited) {
            HWND found = nullptr;
            while ((found = FindWindowExW(nullptr, found, L"#32770", nullptr))) {
                DWORD process = 0;
                GetWindowThreadProcessId(found, &process);
                if (process != GetCurrentProcessId() || !IsWindowVisible(found))
                    continue;
                wchar_t shown[256] = {};
                GetDlgItemTextW(found, 0xFFFF, shown, 256); // the box's text
                text = shown;
                PostMessageW(found, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(50);
        }
    });
    bool printed = true;
    PrintDocument(book(), [&](bool answer) { printed = answer; });
    done = true;
    hand.join();
    win32::PrintWithoutDialogOn({});
    EXPECT_FALSE(printed);
    EXPECT_EQ(win32::Narrow(text), PrintRefusal("找不到打印机“" + win32::Narrow(printer) + "”。"));
}

// Through a real printer of the system's, without the dialog, as a user who picked it there:
// run by tests/wine/cups_pdf_test.sh alone, which sets up a PDF printer of CUPS's, names it
// in LRC_TEST_PRINTER, and counts the pages of the PDF that comes out against those said here.
TEST(Win32Printing, DISABLED_PrintsTheBookOnThePrinterNamed) {
    const char *printer = std::getenv("LRC_TEST_PRINTER");
    ASSERT_NE(printer, nullptr) << "LRC_TEST_PRINTER names no printer";
    win32::PrintWithoutDialogOn(win32::Widen(printer));
    bool printed = false;
    PrintDocument(book(), [&](bool answer) { printed = answer; });
    win32::PrintWithoutDialogOn({});
    EXPECT_TRUE(printed);
    std::printf("pages laid out: %zu\n", LayOutPages(book()).size());
}

} // namespace
