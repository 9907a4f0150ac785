// The Windows program's window as the program makes it, under Wine: each control's window
// made in its parent and placed once while the layout is read, before anything is shown.

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/application.h"
#include "platform/win32/win32_window.h"
#include "ui/main_form.h"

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

HWND windowOf(const TControl &control) {
    return dynamic_cast<const win32::Window &>(control.Peer()).Handle();
}

TEST(Win32StartUp, EachControlIsMadeInItsParentPlacedOnceAndNotDrawnBeforeTheFormIsShown) {
    Messages messages;
    Hooks hooks(messages);
    ASSERT_TRUE(hooks.installed());
    auto form = std::make_unique<TForm1>(nullptr);
    pump(200);

    std::vector<const TControl *> controls;
    collectControls(*form, controls);
    ASSERT_GT(controls.size(), 30u);
    for (const TControl *control : controls) {
        HWND window = windowOf(*control);
        ASSERT_TRUE(messages.madeIn.count(window)) << control->Name;
        EXPECT_EQ(messages.madeIn[window], GetParent(window))
            << control->Name << " was made in another window than the one it is in";
        EXPECT_EQ(messages.placings[window], 1) << control->Name << " was not placed just once";
        EXPECT_EQ(messages.paintings[window], 0) << control->Name << " was drawn while hidden";
    }

    // Shown, nothing moves any more.
    const auto placedBefore = messages.placings;
    form->Show();
    pump(500);
    for (const TControl *control : controls) {
        HWND window = windowOf(*control);
        EXPECT_EQ(messages.placings[window], placedBefore.at(window))
            << control->Name << " moved once the window was shown";
    }
}

} // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize();
    const int result = RUN_ALL_TESTS();
    Application->Finalize();
    return result;
}
