// The Win32 backend's edit box at the boundary between the program's UTF-8 and Windows'
// UTF-16, run under Wine.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/backend.h"
#include "platform/win32/window.h"

namespace {

class Win32Edit : public testing::Test {
  protected:
    static void SetUpTestSuite() { backend::StartApplication("win32_backend_test"); }
    static void TearDownTestSuite() { backend::StopApplication(); }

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

    HWND editWindow() const { return dynamic_cast<win32::Window &>(*edit).Handle(); }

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

} // namespace
