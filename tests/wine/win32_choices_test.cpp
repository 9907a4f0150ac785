// The drop-down list, the disabled button and the scrolling row of tabs in the Win32
// backend, under Wine, on the test layout of a page with a list, two buttons (one disabled)
// and six long tabs: the keys as Windows hands them to the list, the two forms of an entry,
// what a screen reader is told, Tab, and the tabs in sight.

#include <gtest/gtest.h>

#include <windows.h>

// After windows.h, which they need.
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_window.h"
#include "tests/layer/choices_form.h"
#include "tests/wine/form_keys.h"

namespace {

// Handles the thread's messages for the time given, or those waiting now.
void pump(DWORD milliseconds = 0) {
    const DWORD end = GetTickCount() + milliseconds;
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (milliseconds)
            Sleep(10);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

class Win32Choices : public testing::Test, protected ChoicesForm {
  protected:
    void SetUp() override {
        form->Show();
        SetForegroundWindow(window(*form));
        pump();
    }

    static HWND window(const TControl &control) {
        return dynamic_cast<const win32::Window &>(control.Peer()).Handle();
    }
    HWND window(const char *name) const { return window(*Control(name)); }
    HWND combo() const { return window(*list); }

    // Tab and Ctrl+Tab, which the event loop hands to the form.
    bool pressOnForm(WPARAM key, std::initializer_list<int> held = {}) {
        const bool handled = PressOnForm(dynamic_cast<win32::FormPeer &>(form->Peer()), key, held);
        pump();
        return handled;
    }
};

// What reaches the focused list: a key (WM_KEYDOWN), a character typed (WM_CHAR), or F4,
// which opens and closes the list; with the list open, the keys move in it until Enter or
// Esc closes it.
struct KeyStroke {
    UINT message;
    WPARAM key;
};

// Esc leaves the open list: Windows goes back to the entry selected before, Wine keeps
// the one reached; either way OnChange runs once if the box shows another entry.
constexpr int kAsWindowsLeavesIt = -2;

struct KeysRow {
    const char *name;
    std::vector<KeyStroke> keys;
    int selected; // or kAsWindowsLeavesIt
    std::vector<std::string> changes;
};

class Win32ChoiceKeys : public Win32Choices, public testing::WithParamInterface<KeysRow> {};

TEST_P(Win32ChoiceKeys, SelectAndRunOnChangeOnceForEachNewChoice) {
    SetFocus(combo());
    for (const KeyStroke &stroke : GetParam().keys) {
        SendMessageW(combo(), stroke.message, stroke.key, 0);
        pump();
    }
    EXPECT_FALSE(SendMessageW(combo(), CB_GETDROPPEDSTATE, 0, 0)) << "the list is closed again";
    if (GetParam().selected == kAsWindowsLeavesIt) {
        const int index = list->ItemIndex();
        ASSERT_GE(index, 0);
        EXPECT_EQ(changes, index == 0 ? std::vector<std::string>{}
                                      : std::vector<std::string>{kShortForms[index]});
        return;
    }
    EXPECT_EQ(list->ItemIndex(), GetParam().selected);
    EXPECT_EQ(changes, GetParam().changes);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Win32ChoiceKeys,
    testing::Values(KeysRow{"Down", {{WM_KEYDOWN, VK_DOWN}}, 1, {ChoicesForm::kShortForms[1]}},
                    KeysRow{"UpAtTheTop", {{WM_KEYDOWN, VK_UP}}, 0, {}},
                    KeysRow{"DownTwice",
                            {{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_DOWN}},
                            2,
                            {ChoicesForm::kShortForms[1], ChoicesForm::kShortForms[2]}},
                    KeysRow{"TypeAhead", {{WM_CHAR, '2'}}, 3, {ChoicesForm::kShortForms[3]}},
                    KeysRow{"InTheOpenList",
                            {{WM_KEYDOWN, VK_F4},
                             {WM_KEYDOWN, VK_DOWN},
                             {WM_KEYDOWN, VK_DOWN},
                             {WM_KEYDOWN, VK_RETURN}},
                            2,
                            {ChoicesForm::kShortForms[2]}},
                    KeysRow{"OpenListLeftWithEscape",
                            {{WM_KEYDOWN, VK_F4}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_ESCAPE}},
                            kAsWindowsLeavesIt,
                            {}}),
    [](const auto &info) { return std::string(info.param.name); });

// The extent of the ink in a window's client area, where it differs from the colour at its
// top-left corner inside the frame.
RECT inkIn(HWND window, RECT area) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(window);
    const COLORREF background = GetPixel(dc, area.left, area.top);
    RECT ink{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (GetPixel(dc, x, y) != background) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.top = std::min<LONG>(ink.top, y);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    ReleaseDC(window, dc);
    return ink;
}

int textWidth(HWND window, const std::string &text) {
    HDC dc = GetDC(window);
    const HGDIOBJ previous =
        SelectObject(dc, win32::FontFor(TFont{"MS Sans Serif", -16, fsBold, clWindowText}, 96));
    const std::wstring wide = win32::Widen(text);
    SIZE extent{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return extent.cx;
}

TEST_F(Win32Choices, TheClosedBoxIsAsTallAsTheLayoutSaysAndShowsTheShortForm) {
    list->SetItemIndex(1);
    RECT closed;
    GetWindowRect(combo(), &closed);
    EXPECT_EQ(closed.bottom - closed.top, 30);
    EXPECT_EQ(closed.right - closed.left, 260);

    // The entry's string, which type-ahead and a screen reader read, is the short form.
    wchar_t text[64] = {};
    SendMessageW(combo(), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(win32::Narrow(text), kShortForms[1]);
    // Drawn whole, in some 150 pixels of the box, where the whole text would fill it to
    // the arrow. The closing bracket's ink is at the left of its advance.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo(), &info));
    RECT field = info.rcItem;
    InflateRect(&field, -1, -1);
    const RECT ink = inkIn(combo(), field);
    const int extent = textWidth(combo(), kShortForms[1]);
    EXPECT_GT(ink.right - ink.left, extent - 16);
    EXPECT_LE(ink.right - ink.left, extent);
}

TEST_F(Win32Choices, TheOpenListShowsEveryWholeTextWrappedWithinItUncut) {
    SetFocus(combo());
    SendMessageW(combo(), CB_SHOWDROPDOWN, TRUE, 0);
    pump();
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo(), &info));
    ASSERT_TRUE(IsWindowVisible(info.hwndList));

    RECT open, client, boxRect;
    GetWindowRect(info.hwndList, &open);
    GetClientRect(info.hwndList, &client);
    GetWindowRect(combo(), &boxRect);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(combo(), MONITOR_DEFAULTTONEAREST), &monitor);
    EXPECT_GE(open.right - open.left, boxRect.right - boxRect.left);
    EXPECT_LE(open.right - open.left, monitor.rcWork.right - monitor.rcWork.left);

    HDC dc = GetDC(info.hwndList);
    const HGDIOBJ previous =
        SelectObject(dc, win32::FontFor(TFont{"MS Sans Serif", -16, fsBold, clWindowText}, 96));
    int total = 0;
    const auto lineHeight = [&] {
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);
        return static_cast<int>(metrics.tmHeight);
    }();
    for (int index = 0; index < static_cast<int>(list->Items().size()); ++index) {
        SCOPED_TRACE(index);
        const std::wstring whole = win32::Widen(list->Items()[index].Whole);
        // Wrapped at the list's own width, less the gaps on either side.
        RECT wrapped{0, 0, client.right - 6, 0};
        DrawTextW(dc, whole.c_str(), static_cast<int>(whole.size()), &wrapped,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        const auto height = static_cast<int>(
            SendMessageW(combo(), CB_GETITEMHEIGHT, static_cast<WPARAM>(index), 0));
        EXPECT_GE(height, wrapped.bottom) << "cut";
        if (index == 1) {
            EXPECT_GE(height, 2 * lineHeight) << "the long entry takes more than one line";
        }
        total += height;
    }
    SelectObject(dc, previous);
    ReleaseDC(info.hwndList, dc);
    EXPECT_GE(client.bottom, total) << "every entry in sight at once";

    SendMessageW(combo(), CB_SHOWDROPDOWN, FALSE, 0);
    pump();
    EXPECT_TRUE(changes.empty());
}

// The state Windows' accessibility gives a screen reader for a window.
long accessibleState(HWND window) {
    IAccessible *object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void **>(&object))))
        return 0;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT state;
    VariantInit(&state);
    const long found =
        SUCCEEDED(object->get_accState(self, &state)) && state.vt == VT_I4 ? state.lVal : 0;
    object->Release();
    return found;
}

// Wine's accessibility ignores the names the program gives (dynamic annotation): the name
// is the one the backend gives, as the label asks.
TEST_F(Win32Choices, AScreenReaderNamesTheListByItsLabelAndTheDisabledButtonUnavailable) {
    EXPECT_EQ(win32::Narrow(dynamic_cast<const win32::Window &>(list->Peer()).AccessibleName()),
              "校正系数 k");
    EXPECT_TRUE(accessibleState(window("CopyBook")) & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_FALSE(accessibleState(window("Calculate")) & STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(Win32Choices, ADisabledButtonIsGreyPassedByTabAndNotPressed) {
    int presses = 0;
    auto *copyBook = Control<TButton>("CopyBook");
    copyBook->OnClick = [&](TObject *) { ++presses; };
    HWND button = window("CopyBook");
    EXPECT_FALSE(IsWindowEnabled(button));

    SetFocus(combo());
    for (const char *expected : {"Calculate", "Outcome"}) {
        ASSERT_TRUE(pressOnForm(VK_TAB));
        EXPECT_EQ(GetFocus(), window(expected)) << expected;
    }
    SendMessageW(button, BM_CLICK, 0, 0);
    pump();
    EXPECT_EQ(presses, 0);

    // Its caption is drawn in the grey of disabled text.
    RECT client;
    GetClientRect(button, &client);
    InflateRect(&client, -4, -4);
    HDC dc = GetDC(button);
    std::map<COLORREF, int> inks;
    const COLORREF face = GetPixel(dc, client.left, client.top);
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x)
            if (const COLORREF pixel = GetPixel(dc, x, y); pixel != face)
                ++inks[pixel];
    ReleaseDC(button, dc);
    ASSERT_FALSE(inks.empty());
    const auto most = std::max_element(inks.begin(), inks.end(),
                                       [](auto &a, auto &b) { return a.second < b.second; });
    EXPECT_EQ(most->first, GetSysColor(COLOR_GRAYTEXT));

    copyBook->SetEnabled(true);
    SendMessageW(button, BM_CLICK, 0, 0);
    pump();
    EXPECT_EQ(presses, 1);
}

// Six long captions need more room than the page control has: one row of tabs with
// Windows' arrows at its end; whichever page is shown, its tab is in sight, left of them.
TEST_F(Win32Choices, TabsStayInOneScrolledRowWithTheCurrentOneInSight) {
    HWND tabs = window("Pages");
    ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 6);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETROWCOUNT, 0, 0), 1);
    HWND arrows = FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr);
    ASSERT_TRUE(arrows) << "no arrows";
    EXPECT_TRUE(IsWindowVisible(arrows));
    RECT arrowsRect, client;
    GetWindowRect(arrows, &arrowsRect);
    MapWindowPoints(nullptr, tabs, reinterpret_cast<POINT *>(&arrowsRect), 2);
    GetClientRect(tabs, &client);

    SetFocus(combo());
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        if (index > 0) {
            ASSERT_TRUE(pressOnForm(VK_TAB, {VK_CONTROL}));
        }
        EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), index) << "Ctrl+Tab reaches every page";
        RECT tab;
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&tab));
        EXPECT_GE(tab.left, client.left);
        EXPECT_LE(tab.right, arrowsRect.left) << "in sight";
    }
}

} // namespace
