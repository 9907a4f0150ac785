// The Win32 backend, run under Wine: the edit box at the boundary between the program's
// UTF-8 and Windows' UTF-16; the keys the form handles before the dialog manager; message
// boxes owned by the form; exceptions from handlers.

#include <gtest/gtest.h>

#include <windows.h>

// After windows.h, which they need.
#include <commctrl.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/win32/form.h"
#include "platform/win32/window.h"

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

} // namespace
