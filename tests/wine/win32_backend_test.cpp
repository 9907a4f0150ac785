// The Win32 backend, run under Wine: the edit box at the boundary between the program's
// UTF-8 and Windows' UTF-16; the keys the form handles before the dialog manager; message
// boxes owned by the form; exceptions from handlers; the font that stands for the layout's;
// a form told by Windows that its dpi changed.

#include <gtest/gtest.h>

#include <windows.h>

// After windows.h, which they need.
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_program_font.h"
#include "platform/win32/win32_window.h"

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

class Win32Edit : public testing::Test {
  protected:

    void SetUp() override {
        form = backend::NewFormPeer();
        edit = backend::NewEditPeer();
        edit->SetBounds(16, 16, 121, 28);
        form->InsertChild(*edit);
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
    EXPECT_EQ(edit->Text(), GetParam().text);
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
        pages = backend::NewPageControlPeer();
        pages->SetBounds(8, 8, 380, 280);
        form->InsertChild(*pages);
        for (auto *page : {&first, &second}) {
            *page = backend::NewTabSheetPeer();
            pages->AddPage(**page, "page");
        }
        button = backend::NewButtonPeer();
        button->SetBounds(8, 8, 100, 30);
        button->SetOnClick([this] { ++presses; });
        first->InsertChild(*button);
        for (auto *edit : {&edit1, &edit2}) {
            *edit = backend::NewEditPeer();
            (*edit)->SetText("20");
            (*edit)->SetBounds(8, edit == &edit1 ? 48 : 88, 100, 28);
            first->InsertChild(**edit);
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

    // A key pressed while the focus is where it is, as the event loop hands it to the form.
    bool press(WPARAM key, std::initializer_list<int> held = {}) {
        BYTE keys[256] = {};
        for (int modifier : held)
            keys[modifier] = 0x80;
        SetKeyboardState(keys);
        const MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        const bool handled = formPeer().HandleKeyboard(message);
        keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        return handled;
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
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_TRUE(IsWindowVisible(handleOf(*second)));
    EXPECT_FALSE(IsWindowVisible(handleOf(*first)));
    EXPECT_TRUE(IsChild(formWindow(), GetFocus())) << "the focus stays in the form";

    EXPECT_TRUE(press(VK_TAB, {VK_CONTROL}));
    EXPECT_EQ(pages->ActivePageIndex(), 0) << "after the last page, the first";
    EXPECT_TRUE(press(VK_TAB, {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(pages->ActivePageIndex(), 1) << "Ctrl+Shift+Tab goes back";
}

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
    button->SetOnClick([] { throw std::runtime_error("from the handler"); });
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
        pages = backend::NewPageControlPeer();
        pages->SetBounds(8, 8, 380, 280);
        form->InsertChild(*pages);
        page = backend::NewTabSheetPeer();
        pages->AddPage(*page, "page");
        group = backend::NewGroupBoxPeer();
        group->SetBounds(8, 8, 200, 120);
        page->InsertChild(*group);
        label = backend::NewLabelPeer();
        label->SetBounds(8, 24, 80, 20);
        label->SetCaption("保护半径");
        group->InsertChild(*label);
        edit = backend::NewEditPeer();
        edit->SetBounds(96, 20, 90, 24);
        edit->SetFont(font);
        group->InsertChild(*edit);
        button = backend::NewButtonPeer();
        button->SetBounds(8, 140, 100, 30);
        button->SetFont(font);
        page->InsertChild(*button);
        image = backend::NewImagePeer();
        image->SetBounds(220, 8, 120, 100);
        page->InsertChild(*image);
        image->Canvas().Rectangle(10, 10, 50, 40, TPen{clBlack, 1}, TBrush{clBlue});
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
             edit.get(), button.get(), label.get(), page.get()})
        EXPECT_EQ(win32::WindowDpi(handleOf(*control)), 144u) << "the dpi the controls paint at";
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

} // namespace
