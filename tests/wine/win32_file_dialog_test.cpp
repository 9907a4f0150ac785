// The file dialogs in the Win32 backend, under Wine, on the test layout "Files"
// (tests/layer/files_page.h): Windows' own dialogs, driven from another thread as a user
// drives them: a path with Chinese characters and spaces pasted into the name box, the
// dialog's button, the question before a file is replaced, Cancel; and the files as they
// are on the disc afterwards.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/win32/win32_window.h"
#include "tests/layer/files_page.h"

namespace {

// The common dialog's name box: the edit box of its combo box cmb13 (in a ComboBoxEx32 in
// Wine's), or the edit box edt1. Named functions, not lambdas: a window's callback is
// stdcall on 32-bit Windows.
BOOL CALLBACK findNameBox(HWND child, LPARAM result) {
    wchar_t kind[16] = {};
    GetClassNameW(child, kind, 16);
    const int id = GetDlgCtrlID(child);
    if (std::wstring(kind) == L"Edit" && (id == 0x047c || id == 0x0480)) {
        *reinterpret_cast<HWND *>(result) = child;
        return FALSE;
    }
    return TRUE;
}

// Each line of a box, as its child windows hold them.
BOOL CALLBACK collectText(HWND child, LPARAM said) {
    wchar_t line[512] = {};
    GetWindowTextW(child, line, 512);
    *reinterpret_cast<std::wstring *>(said) += std::wstring(line) + L" | ";
    return TRUE;
}

HWND nameBox(HWND dialog) {
    HWND found = nullptr;
    EnumChildWindows(dialog, findNameBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

// As a user copies a text: from a window of their own, which owns the clipboard after it
// (without an owner, Windows takes no data).
void putOnClipboard(const std::wstring &text) {
    HWND own = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t *>(GlobalLock(memory)));
    GlobalUnlock(memory);
    OpenClipboard(own);
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    DestroyWindow(own);
}

// A dialog window of this thread's process with the title, other than except; null after
// five seconds.
HWND waitForDialog(const wchar_t *title, HWND except = nullptr) {
    for (int tries = 0; tries < 500; ++tries) {
        HWND found = nullptr;
        while ((found = FindWindowExW(nullptr, found, L"#32770", title)))
            if (found != except && IsWindowVisible(found))
                return found;
        Sleep(10);
    }
    return nullptr;
}

// What the user does in the dialog, and what the test learns of it.
struct User {
    std::wstring paste; // empty: Cancel
    bool replace = false; // answers Yes when asked whether to replace the file
    std::atomic<HWND> owner{nullptr};
    std::atomic<bool> asked{false};
    std::atomic<bool> found{false};
    std::atomic<bool> leftOpen{false};
    std::wstring leftText; // of the windows left open
    std::wstring pasted;   // what the name box held once pasted into
};

class Win32FileDialogs : public testing::Test {
  protected:
    void SetUp() override {
        wchar_t temporary[MAX_PATH];
        GetTempPathW(MAX_PATH, temporary);
        folder = std::wstring(temporary) + L"设计 图纸 " + std::to_wstring(GetCurrentProcessId()) + L"\\";
        // Left by a run that was stopped, under a process number Wine gives again.
        TearDown();
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        page.Show();
        SetForegroundWindow(window(page));
        pump();
    }
    void TearDown() override {
        for (const std::wstring &name : filesInFolder())
            DeleteFileW((folder + name).c_str());
        RemoveDirectoryW(folder.c_str());
    }

    static HWND window(const TControl &control) {
        return dynamic_cast<const win32::Window &>(control.Peer()).Handle();
    }
    static void pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // Presses the page's button; the user, on another thread, answers the dialog titled so.
    void click(const char *button, const wchar_t *title, User &user) {
        std::thread hand([&] {
            HWND dialog = waitForDialog(title);
            if (!dialog)
                return;
            user.found = true;
            user.owner = GetWindow(dialog, GW_OWNER);
            if (user.paste.empty()) {
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            // Pasted once the dialog has its name box and has filled it.
            HWND box = nullptr;
            for (int tries = 0; !box && tries < 300; ++tries) {
                Sleep(10);
                box = nameBox(dialog);
            }
            Sleep(100);
            putOnClipboard(user.paste);
            SendMessageW(box, EM_SETSEL, 0, -1);
            SendMessageW(box, WM_PASTE, 0, 0);
            wchar_t pasted[1024] = {};
            GetWindowTextW(box, pasted, 1024);
            user.pasted = pasted;
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            if (user.replace) {
                if (HWND question = waitForDialog(nullptr, dialog)) {
                    user.asked = true;
                    PostMessageW(question, WM_COMMAND, IDYES, 0);
                }
            }
            // Whatever is still open after a while (a box saying the name is wrong) is
            // closed, so that the test goes on to fail rather than wait.
            for (int tries = 0; IsWindow(dialog) && tries < 300; ++tries)
                Sleep(10);
            if (IsWindow(dialog)) {
                user.leftOpen = true;
                while (HWND other = waitForDialog(nullptr, dialog)) {
                    wchar_t text[512] = {};
                    GetWindowTextW(other, text, 512);
                    EnumChildWindows(other, collectText, reinterpret_cast<LPARAM>(&user.leftText));
                    PostMessageW(other, WM_CLOSE, 0, 0);
                    Sleep(100);
                }
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        });
        SendMessageW(window(*FindComponentAs<TButton>(page, button)), BM_CLICK, 0, 0);
        hand.join();
        pump();
        EXPECT_TRUE(user.found) << "the dialog came up";
        EXPECT_EQ(win32::Narrow(user.pasted), win32::Narrow(user.paste)) << "the name box took the paste";
        EXPECT_FALSE(user.leftOpen) << "left open, with " << win32::Narrow(user.leftText);
    }

    std::vector<std::wstring> filesInFolder() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.emplace_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }
    static std::string contentOf(const std::wstring &path) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return "(cannot open)";
        std::string content(1 << 20, '\0');
        DWORD got = 0;
        ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &got, nullptr);
        CloseHandle(file);
        content.resize(got);
        return content;
    }
    static void write(const std::wstring &path, const std::string &content) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD wrote = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &wrote, nullptr);
        CloseHandle(file);
    }

    std::wstring folder;
    FilesPage page{nullptr};
};

TEST_F(Win32FileDialogs, SaveReplaceAndOpenThroughAPathWithChineseAndSpaces) {
    User first;
    first.paste = folder + L"屋面 方案";
    click("Save", L"保存", first);
    EXPECT_EQ(first.owner.load(), window(page)) << "the window owns the dialog";
    const std::wstring saved = folder + L"屋面 方案.lrc.json";
    EXPECT_EQ(page.outcome(), "saved " + win32::Narrow(saved)) << "the default extension added";
    EXPECT_EQ(contentOf(saved), FilesPage::kStartText);

    // Saved again over it: asked first, and no file of the writing is left beside it.
    page.content()->SetText("针 1 2 3\n");
    User again;
    again.paste = saved;
    again.replace = true;
    click("Save", L"保存", again);
    EXPECT_TRUE(again.asked);
    EXPECT_EQ(page.outcome(), "saved " + win32::Narrow(saved));
    EXPECT_EQ(contentOf(saved), "针 1 2 3\n");
    EXPECT_EQ(filesInFolder(), std::vector<std::wstring>{L"屋面 方案.lrc.json"});

    page.content()->SetText("别的");
    User opening;
    opening.paste = saved;
    click("Open", L"打开", opening);
    EXPECT_EQ(page.outcome(), "opened " + win32::Narrow(saved));
    EXPECT_EQ(page.content()->Text(), "针 1 2 3\n");
    EXPECT_EQ(GetActiveWindow(), window(page)) << "the window active again";
}

TEST_F(Win32FileDialogs, CancelLeavesEverythingAsItWas) {
    User cancel;
    click("Save", L"保存", cancel);
    EXPECT_EQ(page.outcome(), "cancelled");
    User cancelOpen;
    click("Open", L"打开", cancelOpen);
    EXPECT_EQ(page.outcome(), "cancelled");
    EXPECT_EQ(page.content()->Text(), FilesPage::kStartText);
    EXPECT_TRUE(filesInFolder().empty());
}

TEST_F(Win32FileDialogs, AFileAboveTheLimitIsNotRead) {
    page.maxSize = 100000;
    for (const auto &[name, size, outcome] :
         {std::tuple{L"at the limit.lrc.json", 100000, "opened "},
          std::tuple{L"a byte more.lrc.json", 100001, "too large "}}) {
        const std::wstring path = folder + name;
        SCOPED_TRACE(win32::Narrow(path));
        write(path, std::string(static_cast<std::size_t>(size), 'x'));
        page.content()->SetText("之前");
        User user;
        user.paste = path;
        click("Open", L"打开", user);
        EXPECT_EQ(page.outcome(), outcome + win32::Narrow(path));
        EXPECT_EQ(page.content()->Text(), size <= 100000 ? std::string(static_cast<std::size_t>(size), 'x') : "之前");
    }
}

} // namespace
