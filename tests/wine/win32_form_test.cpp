// The Windows program's window as the program makes it, under Wine, watched with hooks: where
// and when each control's window is made, moved and drawn.

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/win32/win32_application.h"
#include "platform/win32/win32_window.h"
#include "ui/main_form.h"
#include "ui/two_rod_page.h"

namespace {

// What the thread's windows were told while the hooks were in: the parent each was made
// in, and the moves, sizings and paintings each went through.
struct Messages {
    std::map<HWND, HWND> madeIn;
    std::map<HWND, int> placings;
    std::map<HWND, int> paintings;
};
Messages *seen = nullptr;

LRESULT CALLBACK sentMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto *message = reinterpret_cast<const CWPSTRUCT *>(lParam);
    if (code == HC_ACTION && seen) {
        if (message->message == WM_CREATE)
            seen->madeIn[message->hwnd] =
                reinterpret_cast<const CREATESTRUCTW *>(message->lParam)->hwndParent;
        if (message->message == WM_WINDOWPOSCHANGED) {
            const auto *position = reinterpret_cast<const WINDOWPOS *>(message->lParam);
            if ((position->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
                ++seen->placings[message->hwnd];
        }
        if (message->message == WM_PAINT)
            ++seen->paintings[message->hwnd];
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK postedMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto *message = reinterpret_cast<const MSG *>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && seen && message->message == WM_PAINT)
        ++seen->paintings[message->hwnd];
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class Hooks {
  public:
    explicit Hooks(Messages &messages) {
        seen = &messages;
        const DWORD thread = GetCurrentThreadId();
        sent_ = SetWindowsHookExW(WH_CALLWNDPROC, sentMessage, nullptr, thread);
        posted_ = SetWindowsHookExW(WH_GETMESSAGE, postedMessage, nullptr, thread);
    }
    ~Hooks() {
        UnhookWindowsHookEx(posted_);
        UnhookWindowsHookEx(sent_);
        seen = nullptr;
    }
    bool installed() const { return sent_ && posted_; }

  private:
    HHOOK sent_, posted_;
};

void pump(DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

void collectControls(const TWinControl &parent, std::vector<const TControl *> &controls) {
    for (const TControl *child : parent.Controls()) {
        controls.push_back(child);
        if (const auto *container = dynamic_cast<const TWinControl *>(child))
            collectControls(*container, controls);
    }
}

const win32::Window &windowOf(const TControl &control) {
    return dynamic_cast<const win32::Window &>(control.Peer());
}

// Each control's window is made in its parent, where and as it stays, only once it is to be
// seen: those on the first page as the window is first shown, those on the second when
// that page is first shown. Nothing moves after it is made.
TEST(Win32StartUp, EachControlIsMadeInItsParentWhereItStaysOnceItIsToBeSeen) {
    Messages messages;
    Hooks hooks(messages);
    ASSERT_TRUE(hooks.installed());
    auto form = std::make_unique<TForm1>(nullptr);
    pump(200);

    std::vector<const TControl *> first, second;
    collectControls(*form->TabSheet1, first);
    collectControls(*form->TabSheet2, second);
    for (auto *controls : {&first, &second})
        for (const TControl *control : *controls)
            EXPECT_FALSE(control->HasPeer()) << control->Name << " was made as it was read";

    form->Show();
    // Labels have no window of their own: their parents draw them.
    for (auto *controls : {&first, &second})
        std::erase_if(*controls, [](const TControl *control) {
            if (!control->HasPeer())
                return false;
            const bool windowless = windowOf(*control).Windowless();
            EXPECT_EQ(windowless, dynamic_cast<const TLabel *>(control) != nullptr)
                << control->Name;
            return windowless;
        });
    std::erase_if(second, [](const TControl *control) {
        EXPECT_FALSE(control->HasPeer()) << control->Name << " was made before its page was shown";
        return dynamic_cast<const TLabel *>(control) != nullptr;
    });
    ASSERT_GE(first.size(), 10u);
    ASSERT_GE(second.size(), 13u);
    const auto madeWhereItStays = [&](const TControl &control) {
        HWND window = windowOf(control).HandleIfMade();
        ASSERT_TRUE(window) << control.Name << " has no window";
        ASSERT_TRUE(messages.madeIn.count(window)) << control.Name;
        EXPECT_EQ(messages.madeIn[window], GetParent(window))
            << control.Name << " was made in another window than the one it is in";
        EXPECT_EQ(messages.placings[window], 0) << control.Name << " was moved after it was made";
    };
    for (const TControl *control : first)
        madeWhereItStays(*control);

    // The names screen readers give the boxes wait until the window has been drawn: COM
    // and the accessibility services take a while to start.
    const win32::State &state = *win32::CurrentState();
    EXPECT_FALSE(state.namingStarted);
    EXPECT_FALSE(state.pendingNames.empty());

    pump(300);
    EXPECT_TRUE(state.namingStarted);
    EXPECT_TRUE(state.pendingNames.empty());
    for (const TControl *control : first)
        EXPECT_EQ(messages.placings[windowOf(*control).HandleIfMade()], 0)
            << control->Name << " moved once the window was shown";

    form->PageControl1->SetActivePage(form->TabSheet2);
    pump(300);
    for (const TControl *control : second)
        madeWhereItStays(*control);
    // What was set on a control before its window was made is what it was made with.
    wchar_t caption[32] = {};
    GetWindowTextW(windowOf(*form->Page<TwoRodPage>().CalculateButton).HandleIfMade(), caption, 32);
    EXPECT_EQ(win32::Narrow(caption), "开始计算");
}

} // namespace
