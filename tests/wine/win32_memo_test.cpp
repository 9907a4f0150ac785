// The multi-line box in the Win32 backend, under Wine, on the test layout "Notes": the keys
// as the event loop hands them on (Enter starts a line, Tab leaves the box, Esc leaves the
// page alone), Windows' "\r\n" each way, and what a screen reader is told.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_window.h"
#include "tests/layer/notes_form.h"
#include "tests/wine/form_keys.h"

namespace {

class Win32Memo : public testing::Test, protected NotesForm {
  protected:
    void SetUp() override {
        form->Show();
        SetForegroundWindow(window(*form));
        loop();
    }

    static HWND window(const TControl &control) {
        return dynamic_cast<const win32::Window &>(control.Peer()).Handle();
    }
    HWND window(const char *name) const { return window(*Control(name)); }
    win32::FormPeer &formPeer() const { return dynamic_cast<win32::FormPeer &>(form->Peer()); }

    // What the program's event loop does with each message waiting: the form's own keys
    // first, then the dialog manager's, then the window's.
    void loop() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            deliver(message);
    }
    void deliver(MSG message) {
        const HWND root = GetAncestor(message.hwnd, GA_ROOT);
        if (formPeer().HandleKeyboard(message) || IsDialogMessageW(root, &message))
            return;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // A key pressed in the focused window: down, with the character it types, and up.
    void press(WORD key) {
        const auto scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
        deliver({GetFocus(), WM_KEYDOWN, key, scan | 1, 0, {}});
        loop();
        // Bits 30 and 31, the key was down and is released: the sign bit of a 32-bit LPARAM.
        const auto released = static_cast<LPARAM>(static_cast<ULONG_PTR>(scan | 1) | (3UL << 30));
        deliver({GetFocus(), WM_KEYUP, key, released, 0, {}});
        loop();
    }
    void type(const std::wstring &text) {
        for (wchar_t c : text)
            deliver({GetFocus(), WM_CHAR, c, 1, 0, {}});
        loop();
    }
    // Focuses the box with the caret at the end of its text.
    HWND atTheEnd(const TMemo &memo) {
        HWND box = window(memo);
        SetFocus(box);
        SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(-1), -1);
        const int length = GetWindowTextLengthW(box);
        SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(length), length);
        loop();
        return box;
    }
    static std::wstring windowText(HWND box) {
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
        return text;
    }
};

TEST_F(Win32Memo, EnterStartsANewLineAndPressesNothing) {
    int presses = 0;
    Control<TButton>("Calculate")->OnClick = [&](TObject *) { ++presses; };
    HWND box = atTheEnd(*conductors);
    press(VK_RETURN);
    type(L"针 1 2 3");
    press(VK_RETURN);
    type(L"x");

    std::vector<std::string> expected = kRods;
    expected.push_back("针 1 2 3");
    expected.push_back("x");
    EXPECT_EQ(conductors->Lines(), expected);
    EXPECT_EQ(conductors->Text().find('\r'), std::string::npos);
    EXPECT_EQ(SendMessageW(box, EM_GETLINECOUNT, 0, 0), 6);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(GetFocus(), box);
}

TEST_F(Win32Memo, WindowsGetsItsOwnLineBreaksAndTheProgramNewlines) {
    HWND box = window(*conductors);
    EXPECT_EQ(windowText(box), L"针 0 0 15\r\n针 30 0 15\r\n针 30 20 15\r\n针 0 20 15");
    conductors->SetLines({"a", "", "b"});
    EXPECT_EQ(windowText(box), L"a\r\n\r\nb");
    EXPECT_EQ(SendMessageW(box, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(conductors->Text(), "a\n\nb");
    // The memo on the page not shown yet has no window: its text waits, and reads the same.
    EXPECT_EQ(later->Lines(), kLater);
    Control<TPageControl>("Pages")->SetActivePage(Control<TTabSheet>("Page2"));
    loop();
    EXPECT_EQ(windowText(window(*later)), L"线 0 0 30 0 20\r\n针 15 10 25");
    EXPECT_EQ(later->Lines(), kLater);
}

TEST_F(Win32Memo, TabLeavesTheBoxAndEscLeavesThePageAlone) {
    HWND box = atTheEnd(*conductors);
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), window("Calculate"));
    ASSERT_TRUE(PressOnForm(formPeer(), VK_TAB, {VK_SHIFT}));
    EXPECT_EQ(GetFocus(), box);
    DWORD start = 1, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, end) << "a key typed would replace every line";

    press(VK_ESCAPE);
    loop();
    EXPECT_TRUE(IsWindow(box));
    EXPECT_TRUE(IsWindowVisible(window("Page1")));
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(conductors->Lines(), kRods);
}

// Wine's accessibility ignores the names the program gives (dynamic annotation): the name
// is the one the backend gives, as the label asks.
TEST_F(Win32Memo, AScreenReaderNamesTheBoxByItsLabel) {
    for (const auto &[memo, label] : {std::pair{conductors, "接闪器"}, std::pair{book, "计算书"}})
        EXPECT_EQ(win32::Narrow(dynamic_cast<const win32::Window &>(memo->Peer()).AccessibleName()),
                  label);
}

TEST_F(Win32Memo, AReadOnlyBoxTakesNoKeys) {
    book->SetLines({"计算书", "hx = 10 m"});
    HWND box = window(*book);
    EXPECT_TRUE(GetWindowLongPtrW(box, GWL_STYLE) & ES_READONLY);
    SetFocus(box);
    type(L"x");
    press(VK_RETURN);
    EXPECT_EQ(book->Lines(), (std::vector<std::string>{"计算书", "hx = 10 m"}));
}

} // namespace
