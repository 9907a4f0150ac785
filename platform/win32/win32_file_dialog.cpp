// The Win32 backend's file dialogs: Windows' common dialogs (comdlg32), the paths UTF-16
// only at these calls. A file is written beside the chosen one, then moved over it, so
// that a write that fails halfway leaves the file the user had.

#include <windows.h>
// After windows.h, which WIN32_LEAN_AND_MEAN keeps from including it.
#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_window.h"

namespace backend {

namespace {

// Each kind's description and its patterns, each ended by a NUL, and a NUL after the last.
std::wstring filterText(const std::vector<FileFilter> &filters) {
    std::wstring text;
    for (const FileFilter &kind : filters) {
        text += win32::Widen(kind.description) + L'\0';
        for (std::size_t i = 0; i < kind.patterns.size(); ++i)
            text += (i ? L";" : L"") + win32::Widen(kind.patterns[i]);
        text += L'\0';
    }
    return text.empty() ? text : text + L'\0';
}

// The path chosen, empty where the user cancelled.
std::wstring choose(const FileDialogOptions &options, bool save) {
    const std::wstring title = win32::Widen(options.title);
    const std::wstring filter = filterText(options.filters);
    const std::wstring extension = win32::Widen(options.defaultExt);
    // Room for a long path (\\?\ and all), as the dialog may give one.
    std::vector<wchar_t> path(32768, L'\0');
    const std::wstring offered = win32::Widen(options.fileName);
    if (offered.size() < path.size())
        offered.copy(path.data(), offered.size());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = win32::ModalOwner();
    dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // The program's current folder stays where it was: it names no file of the user's.
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                   OFN_PATHMUSTEXIST |
                   (save ? OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    return chosen ? std::wstring(path.data()) : std::wstring();
}

// The system's words for the error of the last call that failed.
std::string lastError() {
    const DWORD error = GetLastError();
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring words = length ? std::wstring(text, length) : L"Error " + std::to_wstring(error);
    LocalFree(text);
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' '))
        words.pop_back();
    return win32::Narrow(words);
}

// Writes content to a new file in the folder of path, then moves it over path. On failure
// the system's words, and nothing of the new file is left.
bool writeWhole(const std::wstring &path, const std::string &content, std::string &reason) {
    const auto slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
    const std::wstring beside = folder + L"~lrc" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                          std::to_wstring(GetTickCount64()) + L".tmp";
    HANDLE file = CreateFileW(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = lastError();
        return false;
    }
    bool written = true;
    for (std::size_t done = 0; written && done < content.size();) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 20));
        DWORD wrote = 0;
        written = WriteFile(file, content.data() + done, piece, &wrote, nullptr) && wrote == piece;
        done += wrote;
    }
    written = written && FlushFileBuffers(file);
    if (!written)
        reason = lastError();
    CloseHandle(file);
    if (written) {
        SetFileAttributesW(beside.c_str(), FILE_ATTRIBUTE_NORMAL);
        written = MoveFileExW(beside.c_str(), path.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!written)
            reason = lastError();
    }
    if (!written)
        DeleteFileW(beside.c_str());
    return written;
}

} // namespace

static FileOutcome saveFileNow(const FileDialogOptions &options, const std::string &content) {
    const std::wstring path = choose(options, true);
    if (path.empty())
        return {};
    FileOutcome outcome{true, win32::Narrow(path), TFileFault::None, {}, {}};
    if (!writeWhole(path, content, outcome.reason))
        outcome.fault = TFileFault::CannotWrite;
    return outcome;
}

static FileOutcome openFileNow(const FileDialogOptions &options, std::size_t maxBytes) {
    const std::wstring path = choose(options, false);
    if (path.empty())
        return {};
    FileOutcome outcome{true, win32::Narrow(path), TFileFault::None, {}, {}};
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        outcome.fault = TFileFault::CannotRead;
        outcome.reason = lastError();
        return outcome;
    }
    // Read in pieces up to a byte past the limit, not by the size the system gives: a file
    // may grow while it is read.
    std::vector<char> piece(65536);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr)) {
            outcome.fault = TFileFault::CannotRead;
            outcome.reason = lastError();
            break;
        }
        if (got == 0)
            break;
        if (got > maxBytes - outcome.content.size()) {
            outcome.fault = TFileFault::TooLarge;
            break;
        }
        outcome.content.append(piece.data(), got);
    }
    CloseHandle(file);
    if (outcome.fault != TFileFault::None)
        outcome.content.clear();
    return outcome;
}

// The dialogs' modal loops have returned by now: the continuation runs in the handler that
// showed them.
void SaveFile(const FileDialogOptions &options, const std::string &content,
              const std::function<void(const FileOutcome &outcome)> &done) {
    const FileOutcome outcome = saveFileNow(options, content);
    if (done)
        done(outcome);
}

void OpenFile(const FileDialogOptions &options, std::size_t maxBytes,
              const std::function<void(const FileOutcome &outcome)> &done) {
    const FileOutcome outcome = openFileNow(options, maxBytes);
    if (done)
        done(outcome);
}

} // namespace backend
