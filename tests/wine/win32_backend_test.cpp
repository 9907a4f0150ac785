// The Win32 backend, run under Wine: the edit box at the boundary between the program's
// UTF-8 and Windows' UTF-16; the keys the form handles before the dialog manager; message
// boxes owned by the form; exceptions from handlers; the font that stands for the layout's;
// a form told by Windows that its dpi changed; an image's picture, and the clicks on it.

#include <gtest/gtest.h>

#include <windows.h>

// After windows.h, which they need.
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/backend.h"
#include "platform/display_list.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_program_font.h"
#include "platform/win32/win32_window.h"
#include "tests/wine/form_keys.h"

namespace {

// What the layer's dispatch would show: the messages of the exceptions handlers threw.
std::vector<std::string> dispatched;

void recordingDispatch(const std::function<void()> &handler) {
    try {
        handler();
    } catch (const std::exception &e) {
        dispatched.emplace_back(e.what());
    }
}

class Win32Backend : public testing::Environment {
  public:
    void SetUp() override { backend::StartApplication("win32_backend_test", &recordingDispatch); }
    void TearDown() override { backend::StopApplication(); }
};
const auto *const environment = testing::AddGlobalTestEnvironment(new Win32Backend);

HWND handleOf(const backend::ControlPeer &peer) {
    return dynamic_cast<const win32::Window &>(peer).Handle();
}

// The state a peer is made with: its bounds, the rest as the layer leaves it by default.
template <typename State> State at(int left, int top, int width, int height) {
    State state;
    state.left = left;
    state.top = top;
    state.width = width;
    state.height = height;
    return state;
}

// What an edit control's window holds.
std::string textOf(const backend::ControlPeer &box) {
    const HWND hwnd = handleOf(box);
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
    return win32::Narrow(text);
}

int activePage(const backend::PageControlPeer &pages) {
    return dynamic_cast<const win32::PageControlPeer &>(pages).ActivePageIndex();
}

// What a window shows in its client area, read back from the screen after it has painted.
class Capture {
  public:
    explicit Capture(HWND window) {
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT client;
        GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        HDC screen = GetDC(window);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof info.bmiHeader, width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void *bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
        GdiFlush();
        const auto *pixels = static_cast<const DWORD *>(bits);
        pixels_.assign(pixels, pixels + static_cast<size_t>(width_) * height_);
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(window, screen);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // As GetPixel gives it: 0x00BBGGRR; white outside the window.
    COLORREF at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return RGB(255, 255, 255);
        const DWORD pixel = pixels_[static_cast<size_t>(y) * width_ + x];
        return RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel));
    }
    bool operator==(const Capture &other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

    // The smallest box (right and bottom exclusive) around the pixels inside area that are
    // not the colour given; empty when there are none.
    RECT inkBounds(RECT area, COLORREF background = RGB(255, 255, 255)) const {
        RECT ink{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (at(x, y) == background)
                    continue;
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
        }
        if (ink.left >= ink.right)
            return {0, 0, 0, 0};
        return ink;
    }

  private:
    int width_ = 0, height_ = 0;
    std::vector<DWORD> pixels_;
};

std::vector<LONG> edges(const RECT &rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The text on the clipboard, as any program reads it.
std::string clipboardText() {
    if (!OpenClipboard(nullptr))
        return "(the clipboard could not be opened)";
    std::string text = "(no text on the clipboard)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *wide = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = win32::Narrow(wide);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

class Win32Edit : public testing::Test {
  protected:

    void SetUp() override {
        form = backend::NewFormPeer();
        edit = backend::NewEditPeer(*form, at<backend::TextBoxState>(16, 16, 121, 28));
    }
    void TearDown() override {
        edit.reset();
        form.reset();
    }

    HWND editWindow() const { return handleOf(*edit); }

    std::unique_ptr<backend::FormPeer> form;
    std::unique_ptr<backend::EditPeer> edit;
};

struct TextCase {
    const char *name;
    std::string text;
};

class Win32EditText : public Win32Edit, public testing::WithParamInterface<TextCase> {};

TEST_P(Win32EditText, ComesBackAsSet) {
    edit->SetText(GetParam().text);
    EXPECT_EQ(textOf(*edit), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, Win32EditText,
                         testing::Values(TextCase{"Empty", ""}, TextCase{"Digits", "1384.74"},
                                         TextCase{"Chinese", "滚球半径"},
                                         // Two UTF-16 units for one character.
                                         TextCase{"OutsideTheBasicPlane", "\xF0\xA0\x80\x80 60"},
                                         TextCase{"Long", std::string(5000, '7')}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Win32Edit, SetTextShowsTheStart) {
    const std::string text(200, '9');
    edit->SetText(text);
    const auto end = static_cast<WPARAM>(text.size());
    SendMessageW(editWindow(), EM_SETSEL, end, static_cast<LPARAM>(end));
    SendMessageW(editWindow(), EM_SCROLLCARET, 0, 0);
    ASSERT_GT(SendMessageW(editWindow(), EM_GETFIRSTVISIBLELINE, 0, 0), 0)
        << "the end of a long text is in view before it is replaced";

    edit->SetText(std::string(200, '8'));
    // For a single-line edit box: the first character in view.
    EXPECT_EQ(SendMessageW(editWindow(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// A form with two pages, a button and two edit boxes on the first, shown and active.
class Win32Form : public testing::Test {
  protected:
    void SetUp() override {
        dispatched.clear();
        form = backend::NewFormPeer();
        form->SetClientSize(400, 300);
        pages = backend::NewPageControlPeer(*form, at<backend::PageControlState>(8, 8, 380, 280));
        backend::CaptionedState tab;
        tab.caption = "page";
        for (auto *page : {&first, &second})
            *page = backend::NewTabSheetPeer(*pages, tab);
        onClick = [this] { ++presses; };
        auto pressed = at<backend::ButtonState>(8, 8, 100, 30);
        pressed.onClick = [this] { onClick(); };
        button = backend::NewButtonPeer(*first, pressed);
        for (auto *edit : {&edit1, &edit2}) {
            auto box = at<backend::TextBoxState>(8, edit == &edit1 ? 48 : 88, 100, 28);
            box.text = "20";
            *edit = backend::NewEditPeer(*first, box);
        }
        form->SetTabSequence({pages.get(), button.get(), edit1.get(), edit2.get()});
        form->Show();
        SetForegroundWindow(formWindow());
        SetActiveWindow(formWindow());
        pump();
    }
    void TearDown() override {
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        edit2.reset();
        edit1.reset();
        button.reset();
        second.reset();
        first.reset();
        pages.reset();
        form.reset();
    }

    HWND formWindow() const { return handleOf(*form); }
    win32::FormPeer &formPeer() const { return dynamic_cast<win32::FormPeer &>(*form); }

    bool press(WPARAM key, std::initializer_list<int> held = {}) {
        return PressOnForm(formPeer(), key, held);
    }

    static void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    std::unique_ptr<backend::FormPeer> form;
    std::unique_ptr<backend::PageControlPeer> pages;
    std::unique_ptr<backend::ControlPeer> first, second;
    std::unique_ptr<backend::ButtonPeer> button;
    std::unique_ptr<backend::EditPeer> edit1, edit2;
    // What the button's press does.
    std::function<void()> onClick;
    int presses = 0;
};

TEST_F(Win32Form, EnterPressesTheFocusedButtonOnly) {
    SetFocus(handleOf(*button));
    EXPECT_TRUE(press(VK_RETURN));
    EXPECT_EQ(presses, 1);

    SetFocus(handleOf(*edit1));
    EXPECT_FALSE(press(VK_RETURN)) << "left to the dialog manager, which presses nothing";
    EXPECT_EQ(presses, 1);
}

TEST_F(Win32Form, TabSelectsTheWholeTextOfTheBoxItReaches) {
    SetFocus(handleOf(*button));
    ASSERT_TRUE(press(VK_TAB));
    ASSERT_EQ(GetFocus(), handleOf(*edit1));
    DWORD start = 1, end = 0;
    SendMessageW(handleOf(*edit1), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);
}

TEST_F(Win32Form, CtrlTabSwitchesPagesFromAnywhereInTheForm) {
    SetFocus(handleOf(*edit1));
    EXPECT_TRUE(press(VK_TAB, {VK_CONTROL}));
    EXPECT_EQ(activePage(*pages), 1);
    EXPECT_TRUE(IsWindowVisible(handleOf(*second)));
    EXPECT_FALSE(IsWindowVisible(handleOf(*first)));
    EXPECT_TRUE(IsChild(formWindow(), GetFocus())) << "the focus stays in the form";

    EXPECT_TRUE(press(VK_TAB, {VK_CONTROL}));
    EXPECT_EQ(activePage(*pages), 0) << "after the last page, the first";
    EXPECT_TRUE(press(VK_TAB, {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(activePage(*pages), 1) << "Ctrl+Shift+Tab goes back";
}

// Ctrl with a letter goes to the form's handler whichever control has the focus, a
// multi-line box included, before the control turns it into a character; a key the
// handler leaves alone goes on to the control, where Ctrl+C copies.
TEST_F(Win32Form, CtrlWithALetterGoesToTheShortCutsFromAnywhereInTheForm) {
    std::unique_ptr<backend::MemoPeer> memo =
        backend::NewMemoPeer(*first, at<backend::TextBoxState>(8, 128, 200, 80));
    std::string asked;
    form->SetOnShortCut([&asked](char key) {
        asked += key;
        return key == 'P';
    });
    for (HWND focus : {handleOf(*edit1), handleOf(*memo), handleOf(*button), handleOf(*pages)}) {
        SetFocus(focus);
        asked.clear();
        EXPECT_TRUE(press('P', {VK_CONTROL}));
        EXPECT_FALSE(press('C', {VK_CONTROL}));
        EXPECT_FALSE(press('P')) << "a letter typed";
        EXPECT_FALSE(press('P', {VK_CONTROL, VK_SHIFT}));
        EXPECT_FALSE(press('P', {VK_CONTROL, VK_MENU})) << "AltGr";
        EXPECT_FALSE(press(VK_F5, {VK_CONTROL}));
        EXPECT_EQ(asked, "PC");
    }
    memo.reset();
}

TEST_F(Win32Form, AReadOnlyBoxTakesTheFocusAndCopiesButIgnoresTyping) {
    edit2->SetReadOnly(true);
    HWND box = handleOf(*edit2);
    SetFocus(handleOf(*edit1));
    ASSERT_TRUE(press(VK_TAB));
    ASSERT_EQ(GetFocus(), box) << "Tab reaches it";
    SendMessageW(box, WM_CHAR, '7', 0);
    EXPECT_EQ(textOf(*edit2), "20");
    // Tab selected its whole text, which copies.
    ASSERT_TRUE(backend::SetClipboardText("what was there before"));
    SendMessageW(box, WM_COPY, 0, 0);
    EXPECT_EQ(clipboardText(), "20");
    // The button face behind its text, where a box the user types in is white.
    const Capture readOnly(box), writable(handleOf(*edit1));
    EXPECT_EQ(readOnly.at(readOnly.width() - 4, readOnly.height() / 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(writable.at(writable.width() - 4, writable.height() / 2), GetSysColor(COLOR_WINDOW));

    edit2->SetReadOnly(false);
    SendMessageW(box, WM_CHAR, '7', 0);
    EXPECT_EQ(textOf(*edit2), "7") << "writable again, typing replaces the selection";
}

// Texts the program puts on the clipboard, and what another program reads there.
struct ClipboardCase {
    const char *name;
    std::string text;
    std::string held;
};

class Win32Clipboard : public testing::TestWithParam<ClipboardCase> {};

TEST_P(Win32Clipboard, HoldsTheTextWithWindowsLineEnds) {
    ASSERT_TRUE(backend::SetClipboardText("what was there before"));
    ASSERT_TRUE(backend::SetClipboardText(GetParam().text));
    EXPECT_EQ(clipboardText(), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Win32Clipboard,
    testing::Values(ClipboardCase{"ChineseLines", "计算书\n\n一、计算依据\nhr = 60.00 m\n",
                                  "计算书\r\n\r\n一、计算依据\r\nhr = 60.00 m\r\n"},
                    ClipboardCase{"WindowsLinesStayAsTheyAre", "a\r\nb\n", "a\r\nb\r\n"},
                    ClipboardCase{"OutsideTheBasicPlane", "\xF0\xA0\x80\x80", "\xF0\xA0\x80\x80"},
                    ClipboardCase{"Empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Win32ClipboardRefused, WhileAnotherWindowHoldsItOpen) {
    ASSERT_TRUE(backend::SetClipboardText("before"));
    std::atomic<int> held{-1}; // until the other thread has tried: then 1 or 0
    std::atomic<bool> release{false};
    std::thread holder([&] {
        held = OpenClipboard(nullptr) ? 1 : 0;
        while (!release)
            Sleep(5);
        if (held == 1)
            CloseClipboard();
    });
    while (held < 0)
        Sleep(5);
    ASSERT_EQ(held, 1);
    EXPECT_FALSE(backend::SetClipboardText("refused"));
    release = true;
    holder.join();
    EXPECT_EQ(clipboardText(), "before") << "left as it was";
    EXPECT_TRUE(backend::SetClipboardText("after"));
    EXPECT_EQ(clipboardText(), "after");
}

// A label 150 pixels wide and four lines high at the layout's 12-pixel font, whose
// caption is longer than one line.
struct WrapCase {
    const char *name;
    bool wrap;
};

class Win32LabelWrap : public testing::TestWithParam<WrapCase> {
  protected:
    void SetUp() override {
        form = backend::NewFormPeer();
        form->SetClientSize(200, 100);
        auto state = at<backend::LabelState>(10, 10, 150, 64);
        state.font = TFont{"MS Sans Serif", -12, 0, clWindowText};
        state.wordWrap = GetParam().wrap;
        state.caption = "保护面高度 hx 不低于最低保护高度 h0，两针之间没有联合保护。";
        label = backend::NewLabelPeer(*form, state);
        form->Show();
        pumpMessages();
    }
    void TearDown() override {
        label.reset();
        form.reset();
    }

    std::unique_ptr<backend::FormPeer> form;
    std::unique_ptr<backend::LabelPeer> label;
};

TEST_P(Win32LabelWrap, BreaksBetweenChineseCharactersOnlyWhenWrapped) {
    // A label has no window: the form draws it, at (10, 10), 150 x 64.
    EXPECT_EQ(handleOf(*label), nullptr);
    const Capture shot(handleOf(*form));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The font's line is some 15 pixels high.
    const RECT firstLine = shot.inkBounds({10, 10, 160, 25}, face);
    const RECT below = shot.inkBounds({10, 27, 160, 74}, face);
    EXPECT_EQ(shot.inkBounds({160, 0, shot.width(), shot.height()}, face).right, 0)
        << "nothing drawn right of the label";
    // Broken only at the spaces, the first line would end after "hx", some 80 pixels in.
    EXPECT_GT(firstLine.right, 140) << "the first line is filled";
    if (GetParam().wrap) {
        EXPECT_LT(below.top, below.bottom) << "the caption goes on below";
    } else {
        EXPECT_EQ(below.top, below.bottom) << "one line, cut at the label's edge";
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, Win32LabelWrap,
                         testing::Values(WrapCase{"Wrapped", true}, WrapCase{"OneLine", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// What the form is told about its focus cues. Wine keeps no hidden state to query, so the
// request itself is watched, as Windows' dialog manager sends it when keyboard navigation
// starts.
std::vector<WPARAM> uiStateChanges;

LRESULT CALLBACK watchUiState(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
    if (message == WM_CHANGEUISTATE)
        uiStateChanges.push_back(wParam);
    return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(Win32Form, TabAsksToShowFocusCues) {
    uiStateChanges.clear();
    ASSERT_TRUE(SetWindowSubclass(formWindow(), watchUiState, 1, 0));
    SetFocus(handleOf(*button));
    press(VK_RETURN);
    EXPECT_TRUE(uiStateChanges.empty()) << "Enter is no navigation";
    for (auto held : {std::initializer_list<int>{}, {VK_SHIFT}, {VK_CONTROL}}) {
        uiStateChanges.clear();
        press(VK_TAB, held);
        EXPECT_EQ(uiStateChanges,
                  std::vector<WPARAM>{MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)});
    }
    RemoveWindowSubclass(formWindow(), watchUiState, 1);
}

TEST_F(Win32Form, AfterAMessageBoxTheFormIsActiveWithTheFocusWhereItWas) {
    SetFocus(handleOf(*edit2));
    ASSERT_EQ(GetActiveWindow(), formWindow());
    // Another thread finds the box, as the user sees it, and closes it as OK does.
    std::atomic<HWND> owner{nullptr};
    std::thread closer([&] {
        for (int tries = 0; tries < 500; ++tries) {
            if (HWND box = FindWindowW(L"#32770", L"box caption")) {
                owner = GetWindow(box, GW_OWNER);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(10);
        }
    });
    backend::ShowBox("box caption", "text", TMsgDlgType::mtError);
    closer.join();
    pump();
    EXPECT_EQ(owner.load(), formWindow()) << "the form owns the box";
    EXPECT_TRUE(IsWindowEnabled(formWindow()));
    EXPECT_EQ(GetActiveWindow(), formWindow());
    EXPECT_EQ(GetFocus(), handleOf(*edit2));
}

TEST_F(Win32Form, AnExceptionFromAHandlerGoesToTheDispatch) {
    onClick = [] { throw std::runtime_error("from the handler"); };
    SendMessageW(handleOf(*button), BM_CLICK, 0, 0);
    EXPECT_TRUE(dispatched.empty()) << "kept past the window procedure";
    win32::DispatchKeptException();
    EXPECT_EQ(dispatched, std::vector<std::string>{"from the handler"});
    win32::DispatchKeptException();
    EXPECT_EQ(dispatched.size(), 1u) << "shown once";
}

// Which family stands for the layout's font, given what Windows took and has.
struct FamilyCase {
    const char *name;
    bool ownFontLoaded;
    std::set<std::string> installed;
    std::string chosen;
};

class Win32FontFamily : public testing::TestWithParam<FamilyCase> {};

TEST_P(Win32FontFamily, IsTheProgramsOwnElseOneWithChineseCharacters) {
    const auto &param = GetParam();
    const std::string chosen = win32::ChooseUserInterfaceFamily(
        param.ownFontLoaded, "LRC Sans",
        [&](const std::string &family) { return param.installed.count(family) > 0; });
    EXPECT_EQ(chosen, param.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, Win32FontFamily,
    testing::Values(
        // Windows lists no font a program added from memory.
        FamilyCase{"OwnFontLoaded", true, {"Microsoft YaHei UI", "SimSun"}, "LRC Sans"},
        FamilyCase{"OwnFontRefusedOnWindows10", false, {"Microsoft YaHei UI", "SimSun", "Tahoma"},
                   "Microsoft YaHei UI"},
        FamilyCase{"OwnFontRefusedOnWindowsWithoutYaHei", false, {"Tahoma", "SimSun"}, "SimSun"},
        // Left to Windows' font mapping, never to a named font without Chinese characters.
        FamilyCase{"NoChineseFontAtAll", false, {"Tahoma", "MS Sans Serif", "LRC Sans"}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Win32Font, FamiliesAreLookedUpInWindowsFonts) {
    EXPECT_TRUE(win32::FontFamilyInstalled("Tahoma")) << "Wine's own, in every prefix";
    EXPECT_FALSE(win32::FontFamilyInstalled("No Such Family 7f3a"));
}

TEST(Win32Font, TheProgramsOwnFontShowsTheLayoutsTexts) {
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, win32::FontFor(TFont{}, 96));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    EXPECT_EQ(win32::Narrow(face), LRC_FONT_FAMILY);
    // Every character of a text the window shows, drawn from the font itself.
    const std::wstring text = win32::Widen("避雷针计算保护半径");
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), WORD{0xFFFF}), 0);
    SelectObject(dc, previous);
    DeleteDC(dc);
}

// A form at 96 dpi with a page control, a group box holding a label and an edit box, a
// button, and an image with a picture; Windows then tells it that it now shows at 144 dpi
// (Windows' 150 %), as when the window is dragged to another monitor or the user changes
// the scale. Wine never sends that message: the test does, as Windows would.
class Win32DpiChange : public testing::Test {
  protected:
    void SetUp() override {
        form = backend::NewFormPeer();
        form->SetClientSize(400, 300);
        form->SetPosition(20, 20);
        pages = backend::NewPageControlPeer(*form, at<backend::PageControlState>(8, 8, 380, 280));
        backend::CaptionedState tab;
        tab.caption = "page";
        page = backend::NewTabSheetPeer(*pages, tab);
        group = backend::NewGroupBoxPeer(*page, at<backend::CaptionedState>(8, 8, 200, 120));
        auto named = at<backend::LabelState>(8, 24, 80, 20);
        named.caption = "保护半径";
        label = backend::NewLabelPeer(*group, named);
        auto box = at<backend::TextBoxState>(96, 20, 90, 24);
        box.font = font;
        edit = backend::NewEditPeer(*group, box);
        auto pressed = at<backend::ButtonState>(8, 140, 100, 30);
        pressed.font = font;
        button = backend::NewButtonPeer(*page, pressed);
        image = backend::NewImagePeer(*page, at<backend::ImageState>(220, 8, 120, 100));
        image->Canvas().SetPicture({display::Box{display::Box::Rectangle, 10, 10, 50, 40,
                                                 TPen{clBlack, 1}, TBrush{clBlue}}});
        form->Show();
        pump();
    }
    void TearDown() override {
        image.reset();
        button.reset();
        edit.reset();
        label.reset();
        group.reset();
        page.reset();
        pages.reset();
        form.reset();
    }

    static void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }

    // Where the control is inside its parent's client area, and its size.
    static RECT boundsOf(const backend::ControlPeer &control) {
        const auto &peer = dynamic_cast<const win32::Window &>(control);
        if (peer.Windowless()) {
            const RECT place = peer.PlaceInParent();
            return {place.left, place.top, place.right - place.left, place.bottom - place.top};
        }
        HWND window = handleOf(control);
        RECT rect;
        GetWindowRect(window, &rect);
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT *>(&rect), 2);
        return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }

    static LONG fontHeightOf(const backend::ControlPeer &control) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(handleOf(control), WM_GETFONT, 0, 0));
        LOGFONTW description{};
        GetObjectW(font, sizeof description, &description);
        return description.lfHeight;
    }

    void changeDpi(UINT dpi, RECT suggested) {
        SendMessageW(handleOf(*form), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        pump();
    }

    const TFont font{"MS Sans Serif", -12, 0, clWindowText};
    std::unique_ptr<backend::FormPeer> form;
    std::unique_ptr<backend::PageControlPeer> pages;
    std::unique_ptr<backend::ControlPeer> page;
    std::unique_ptr<backend::GroupBoxPeer> group;
    std::unique_ptr<backend::LabelPeer> label;
    std::unique_ptr<backend::EditPeer> edit;
    std::unique_ptr<backend::ButtonPeer> button;
    std::unique_ptr<backend::ImagePeer> image;
};

TEST_F(Win32DpiChange, TheFormTakesTheSuggestedPlaceAtTheScaledSize) {
    ASSERT_EQ(win32::WindowDpi(handleOf(*form)), 96u) << "the test prefix is at 96 dpi";
    changeDpi(144, {150, 90, 900, 700});
    RECT frame;
    GetWindowRect(handleOf(*form), &frame);
    EXPECT_EQ(frame.left, 150);
    EXPECT_EQ(frame.top, 90);
    // A client area of 600 x 450 inside the frame Windows draws at 144 dpi. Wine draws
    // every frame at the system's dpi, so there the client area itself comes out larger.
    HWND window = handleOf(*form);
    RECT expected{0, 0, 600, 450};
    ASSERT_TRUE(AdjustWindowRectExForDpi(
        &expected, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), 144));
    EXPECT_EQ(frame.right - frame.left, expected.right - expected.left);
    EXPECT_EQ(frame.bottom - frame.top, expected.bottom - expected.top);
}

TEST_F(Win32DpiChange, ControlsTakeTheNewScale) {
    const RECT pageBefore = boundsOf(*page);
    changeDpi(144, {150, 90, 900, 700});
    const struct {
        const char *name;
        const backend::ControlPeer &control;
        RECT at144; // left, top, width, height
    } controls[] = {
        {"page control", *pages, {12, 12, 570, 420}}, {"group box", *group, {12, 12, 300, 180}},
        {"label", *label, {12, 36, 120, 30}},         {"edit box", *edit, {144, 30, 135, 36}},
        {"button", *button, {12, 210, 150, 45}},      {"image", *image, {330, 12, 180, 150}},
    };
    for (const auto &[name, control, at144] : controls) {
        const RECT bounds = boundsOf(control);
        EXPECT_EQ(std::vector<LONG>({bounds.left, bounds.top, bounds.right, bounds.bottom}),
                  std::vector<LONG>({at144.left, at144.top, at144.right, at144.bottom}))
            << name;
    }
    // The page fills the page control's display area, which grew with it.
    const RECT pageAfter = boundsOf(*page);
    EXPECT_GT(pageAfter.right, pageBefore.right * 3 / 2 - 6);
    EXPECT_GT(pageAfter.bottom, pageBefore.bottom * 3 / 2 - 12);
    EXPECT_EQ(fontHeightOf(*edit), -18);
    EXPECT_EQ(fontHeightOf(*button), -18);
    for (const auto *control : std::initializer_list<const backend::ControlPeer *>{
             edit.get(), button.get(), page.get()})
        EXPECT_EQ(win32::WindowDpi(handleOf(*control)), 144u) << "the dpi the controls paint at";
    EXPECT_EQ(dynamic_cast<const win32::Window &>(*label).Dpi(), 144u) << "the label's dpi";
}

TEST_F(Win32DpiChange, ThePictureIsDrawnAgainAtTheNewSize) {
    changeDpi(144, {150, 90, 900, 700});
    HWND window = handleOf(*image);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(window);
    // The blue box with its black frame, from (15, 15) to (75, 60) now. Past 50, where it
    // ended at 96 dpi, it goes on; drawn rather than stretched, no pixel is a blend.
    EXPECT_EQ(GetPixel(dc, 70, 37), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 15, 37), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 85, 37), RGB(255, 255, 255));
    std::set<COLORREF> colours;
    for (int x = 0; x < 100; ++x) {
        colours.insert(GetPixel(dc, x, 37));
        colours.insert(GetPixel(dc, 45, x));
    }
    ReleaseDC(window, dc);
    EXPECT_EQ(colours, (std::set<COLORREF>{RGB(0, 0, 255), RGB(0, 0, 0), RGB(255, 255, 255)}));
}

// An image of 240 x 140 in a form, at 96 dpi, or at 192 dpi (Windows' 200 %) once Windows
// has told the form so.
class Win32Picture : public testing::TestWithParam<UINT> {
  protected:
    void SetUp() override {
        form = backend::NewFormPeer();
        form->SetClientSize(260, 160);
        form->SetPosition(10, 10);
        auto state = at<backend::ImageState>(10, 10, 240, 140);
        state.onMouseDown = [this](TMouseButton button, int x, int y) {
            if (onMouseDown)
                onMouseDown(button, x, y);
        };
        image = backend::NewImagePeer(*form, state);
        form->Show();
        pumpMessages();
        if (dpi() != 96) {
            RECT suggested{10, 10, 700, 500};
            SendMessageW(handleOf(*form), WM_DPICHANGED, MAKEWPARAM(dpi(), dpi()),
                         reinterpret_cast<LPARAM>(&suggested));
            pumpMessages();
        }
    }
    void TearDown() override {
        image.reset();
        form.reset();
    }

    UINT dpi() const { return GetParam(); }
    // A length of the picture in the image's pixels.
    int s(double length) const { return static_cast<int>(std::lround(length * dpi() / 96)); }

    Capture show(const display::List &picture) {
        image->Canvas().SetPicture(picture);
        return Capture(handleOf(*image));
    }

    std::unique_ptr<backend::FormPeer> form;
    std::unique_ptr<backend::ImagePeer> image;
    // What a mouse button down on the image does.
    std::function<void(TMouseButton, int, int)> onMouseDown;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST_P(Win32Picture, LinesAreSolidScaledAndRoundEnded) {
    const Capture shot = show({
        display::Line{{{20, 30}, {120, 30}}, clMaroon, 3},
        // A dashed line as the layer hands it over: one line per dash.
        display::Line{{{20, 60}, {40, 60}}, clBlack, 1},
        display::Line{{{50, 60}, {70, 60}}, clBlack, 1},
        // Three points: one polyline, with no segment back from the last to the first.
        display::Line{{{150, 20}, {220, 20}, {220, 100}}, clGreen, 1},
    });
    const COLORREF maroon = RGB(0x80, 0, 0);
    // Each line covers the pixels that the rows it was drawn over have become: a pixel
    // wide at 96 dpi, two at 192, three pixels wide then six.
    const auto rowsAcross = [&](int x, int from, int to) {
        std::vector<int> rows;
        for (int y = from; y < to; ++y) {
            if (shot.at(x, y) != kWhite)
                rows.push_back(y);
        }
        return rows;
    };
    const auto rowsOf = [&](int first, int last) {
        std::vector<int> rows;
        for (int y = s(first); y < s(last + 1); ++y)
            rows.push_back(y);
        return rows;
    };
    EXPECT_EQ(rowsAcross(s(70), s(20), s(40)), rowsOf(29, 31));
    EXPECT_EQ(rowsAcross(s(30), s(50), s(70)), rowsOf(60, 60));
    EXPECT_EQ(shot.at(s(70), s(30)), maroon);
    // Round ends reach past the end points by about half the width; flat ends would stop
    // at them.
    EXPECT_EQ(shot.at(s(19), s(30)), maroon);
    EXPECT_EQ(shot.at(s(121), s(30)), maroon);
    EXPECT_EQ(shot.at(s(17), s(30)), kWhite);
    EXPECT_EQ(shot.at(s(123), s(30)), kWhite);
    // The dashes and the gap between them.
    EXPECT_EQ(shot.at(s(30), s(60)), RGB(0, 0, 0));
    EXPECT_EQ(shot.at(s(45), s(60)), kWhite);
    EXPECT_EQ(shot.at(s(60), s(60)), RGB(0, 0, 0));
    // The polyline's two segments, and nothing on the way back.
    EXPECT_EQ(shot.at(s(180), s(20)), RGB(0, 0x80, 0));
    EXPECT_EQ(shot.at(s(220), s(60)), RGB(0, 0x80, 0));
    EXPECT_EQ(shot.at(s(185), s(60)), kWhite);
}

TEST_P(Win32Picture, AFillHasNoOutline) {
    // A square from 30 to 90 by 80 to 120, right and bottom exclusive as a box's, in
    // green; then a red triangle over it.
    const Capture shot = show({
        display::Fill{{{30, 80}, {90, 80}, {90, 120}, {30, 120}}, clGreen},
        display::Fill{{{100, 80}, {140, 80}, {100, 120}}, 0x0000FF},
    });
    const COLORREF green = RGB(0, 0x80, 0);
    EXPECT_EQ(edges(shot.inkBounds({0, s(70), s(95), s(130)})),
              edges({s(30), s(80), s(90), s(120)}));
    for (const auto &[x, y] : {std::pair{30, 80}, {89, 119}, {60, 100}})
        EXPECT_EQ(shot.at(s(x), s(y)), green) << "at " << x << ", " << y;
    EXPECT_EQ(shot.at(s(105), s(85)), RGB(255, 0, 0));
    EXPECT_EQ(shot.at(s(135), s(115)), kWhite) << "beyond the triangle's long side";
}

TEST_P(Win32Picture, BoxesAreWhatGdiDraws) {
    const TPen pen{clMaroon, 2};
    const TBrush brush{clBlue};
    const Capture shot = show({
        display::Box{display::Box::Ellipse, 20, 20, 120, 90, pen, brush},
        display::Box{display::Box::Rectangle, 140, 30, 150, 130, TPen{clBlack, 1}, TBrush{}},
    });
    // The same two calls of GDI's, made by hand into a bitmap of the image's size.
    const int width = s(240), height = s(140);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, width, height, WHITENESS);
    const auto scaled = [&](int length) { return MulDiv(length, static_cast<int>(dpi()), 96); };
    HPEN maroonPen = CreatePen(PS_SOLID, scaled(2), RGB(0x80, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(memory, maroonPen);
    SelectObject(memory, blue);
    Ellipse(memory, scaled(20), scaled(20), scaled(120), scaled(90));
    HPEN blackPen = CreatePen(PS_SOLID, scaled(1), RGB(0, 0, 0));
    SelectObject(memory, blackPen);
    SelectObject(memory, GetStockObject(WHITE_BRUSH));
    Rectangle(memory, scaled(140), scaled(30), scaled(150), scaled(130));
    int differences = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            differences += GetPixel(memory, x, y) != shot.at(x, y);
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteObject(maroonPen);
    DeleteObject(blackPen);
    DeleteObject(blue);
    DeleteDC(memory);
    EXPECT_EQ(differences, 0);
}

// Where a text's ink lies around its anchor: the anchor's x at the ink's left, centre or
// right; its y at the ink's top, middle or baseline (digits stand on the baseline).
struct AnchorCase {
    const char *name;
    display::Text::Align align;
    display::Text::Baseline baseline;
};

class Win32PictureText : public Win32Picture {};

TEST_P(Win32PictureText, InkLiesWhereTheAnchorSays) {
    const TFont font{"MS Sans Serif", -16, fsBold, clBlue};
    for (const AnchorCase &anchor :
         {AnchorCase{"left top", display::Text::Left, display::Text::Top},
          AnchorCase{"centre middle", display::Text::Center, display::Text::Middle},
          AnchorCase{"right baseline", display::Text::Right, display::Text::Bottom}}) {
        SCOPED_TRACE(anchor.name);
        const TPointF at{120, 70};
        const Capture shot =
            show({display::Text{anchor.align, anchor.baseline, at, "46.50", font}});
        const RECT ink = shot.inkBounds({0, 0, shot.width(), shot.height()});
        ASSERT_LT(ink.left, ink.right) << "no ink";
        const int x = s(at.X), y = s(at.Y), slack = s(2);
        // The program's bold font at 16 pixels: the digits are some 40 pixels wide and 12
        // high.
        EXPECT_NEAR(ink.right - ink.left, s(40), s(10));
        EXPECT_NEAR(ink.bottom - ink.top, s(12), s(2));
        switch (anchor.align) {
        case display::Text::Left:
            EXPECT_NEAR(ink.left, x, slack);
            break;
        case display::Text::Center:
            EXPECT_NEAR((ink.left + ink.right) / 2, x, slack);
            break;
        case display::Text::Right:
            EXPECT_NEAR(ink.right, x, slack);
            break;
        }
        switch (anchor.baseline) {
        case display::Text::Top:
            // Below the top, by the font's leading above the digits.
            EXPECT_GT(ink.top, y);
            EXPECT_LT(ink.top, y + s(8));
            break;
        case display::Text::Middle:
            EXPECT_NEAR((ink.top + ink.bottom) / 2, y, slack);
            break;
        case display::Text::Bottom:
            EXPECT_NEAR(ink.bottom, y, s(1));
            break;
        }
        // In the font's colour where a bold stroke covers a pixel, smoothed or not.
        int blue = 0;
        for (int py = ink.top; py < ink.bottom; ++py) {
            for (int px = ink.left; px < ink.right; ++px)
                blue += shot.at(px, py) == RGB(0, 0, 255);
        }
        EXPECT_GT(blue, s(20));
    }
}

TEST_P(Win32Picture, ANewPictureReplacesTheOldOne) {
    const display::Box first{display::Box::Rectangle, 10, 10, 60, 60, TPen{clBlack, 1},
                             TBrush{clBlue}};
    const display::Box second{display::Box::Rectangle, 100, 10, 150, 60, TPen{clBlack, 1},
                              TBrush{clGreen}};
    show({first});
    const Capture shot = show({second});
    EXPECT_EQ(shot.at(s(30), s(30)), kWhite) << "the first picture is gone";
    EXPECT_EQ(shot.at(s(120), s(30)), RGB(0, 0x80, 0));
    const Capture empty = show({});
    EXPECT_EQ(edges(empty.inkBounds({0, 0, empty.width(), empty.height()})), edges({0, 0, 0, 0}))
        << "an empty list is a white picture";
}

TEST_P(Win32Picture, CellsAreSharpBlocksOfTheirPaletteColours) {
    // Three columns, so each row of the bitmap Windows is given needs padding; rows
    // differing, so the first row must come out on top. A green square then covers part of
    // it. Beside them, seven cells stretched over a width that is no multiple of seven.
    const TColor ochre = 0x2288CC;
    const std::vector<TColor> palette{0x0000FF, ochre, clBtnFace};
    const std::vector<std::uint8_t> cells{0, 1, 2, 2, 0, 1};
    const Capture shot = show({
        display::Cells{10, 10, 40, 30, 3, 2, palette, cells},
        display::Fill{{{35, 25}, {60, 25}, {60, 45}, {35, 45}}, clGreen},
        display::Cells{100, 10, 150, 20, 7, 1, {clMaroon, clBlue}, {0, 1, 0, 1, 0, 1, 0}},
    });
    const std::vector<COLORREF> colours{RGB(255, 0, 0), RGB(0xCC, 0x88, 0x22),
                                        GetSysColor(COLOR_BTNFACE)};
    EXPECT_EQ(edges(shot.inkBounds({0, 0, s(95), s(60)})), edges({s(10), s(10), s(60), s(45)}));
    // Every pixel of the first raster, in the colour of the one cell it lies in: each cell
    // is 10 x 10 pixels of the picture, so its edges fall on whole pixels at either dpi, and
    // the pixels on both sides of every edge are checked.
    int wrong = 0;
    for (int y = s(10); y < s(30); ++y) {
        for (int x = s(10); x < s(40); ++x) {
            const int px = x * 96 / static_cast<int>(dpi()), py = y * 96 / static_cast<int>(dpi());
            const COLORREF expected =
                px >= 35 && py >= 25
                    ? RGB(0, 0x80, 0)
                    : colours[cells[static_cast<size_t>((py - 10) / 10 * 3 + (px - 10) / 10)]];
            if (shot.at(x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "at " << x << ", " << y;
        }
    }
    EXPECT_EQ(wrong, 0);
    // The stretched row: only its two colours, and each of its seven cells a run of them.
    for (int y = s(10); y < s(20); ++y) {
        std::vector<COLORREF> runs;
        for (int x = s(100); x < s(150); ++x) {
            const COLORREF colour = shot.at(x, y);
            if (runs.empty() || runs.back() != colour)
                runs.push_back(colour);
        }
        const COLORREF maroon = RGB(0x80, 0, 0), blue = RGB(0, 0, 255);
        ASSERT_EQ(runs, (std::vector<COLORREF>{maroon, blue, maroon, blue, maroon, blue, maroon}))
            << "row " << y;
    }
}

// Where a button goes down on the image, as the layer is told: the button, and the pixel
// of the picture under the pointer, the first and the last of a picture pixel's span at
// 192 dpi alike.
TEST_P(Win32Picture, AMouseButtonDownGivesThePicturesPixel) {
    struct Press {
        UINT message;
        int x, y;
    };
    std::vector<std::tuple<TMouseButton, int, int>> told;
    onMouseDown = [&](TMouseButton button, int x, int y) { told.emplace_back(button, x, y); };
    for (const Press &press : {Press{WM_LBUTTONDOWN, s(25), s(40)},
                               Press{WM_RBUTTONDOWN, s(101) - 1, s(7) - 1},
                               Press{WM_MBUTTONDOWN, 0, 0}})
        PostMessageW(handleOf(*image), press.message, 0, MAKELPARAM(press.x, press.y));
    pumpMessages();
    EXPECT_EQ(told, (std::vector<std::tuple<TMouseButton, int, int>>{
                        {mbLeft, 25, 40}, {mbRight, 100, 6}, {mbMiddle, 0, 0}}));
}

// A real click, as Windows hands it to the window under the pointer: the image takes it
// rather than letting it through to the form.
TEST_P(Win32Picture, ARealClickReachesTheImage) {
    std::vector<std::tuple<TMouseButton, int, int>> told;
    onMouseDown = [&](TMouseButton button, int x, int y) { told.emplace_back(button, x, y); };
    POINT at{s(60), s(50)};
    ClientToScreen(handleOf(*image), &at);
    const int screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1;
    const int screenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1;
    INPUT inputs[3] = {};
    for (INPUT &input : inputs)
        input.type = INPUT_MOUSE;
    inputs[0].mi.dx = MulDiv(at.x - GetSystemMetrics(SM_XVIRTUALSCREEN), 65535, screenWidth);
    inputs[0].mi.dy = MulDiv(at.y - GetSystemMetrics(SM_YVIRTUALSCREEN), 65535, screenHeight);
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(3, inputs, sizeof(INPUT)), 3u);
    for (int i = 0; i < 50 && told.empty(); ++i) {
        Sleep(20);
        pumpMessages();
    }
    ASSERT_EQ(told.size(), 1u);
    const auto [button, x, y] = told.front();
    EXPECT_EQ(button, mbLeft);
    // Absolute coordinates are in 1/65535 of the screen: a pixel either way.
    EXPECT_NEAR(x, 60, 1);
    EXPECT_NEAR(y, 50, 1);
}

INSTANTIATE_TEST_SUITE_P(Dpi, Win32Picture, testing::Values(96u, 192u),
                         [](const auto &info) { return std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Dpi, Win32PictureText, testing::Values(96u, 192u),
                         [](const auto &info) { return std::to_string(info.param); });

} // namespace
