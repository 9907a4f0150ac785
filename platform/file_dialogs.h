#pragma once

// The system's dialogs that ask which file to save to or to open, for the program's own
// files. They are no controls of a layout: a page makes one where it needs it, sets its
// properties and calls Execute, which is modal as a message box is and completes the same
// way: what a page does with the file goes into the continuation, which runs once the
// dialog has closed (platform/dialogs.h, TBoxClosed). The dialog object need not outlive
// Execute: in the browser the continuation runs after the handler has returned.
//
// Each dialog also writes or reads the file, so that a page reads the same on every
// system: on the desktop the file the user names, in the browser, which lets a page name
// no file, a download and the file its picker gives.
//
//     TSaveDialog save;
//     save.Filter = "计算文件 (*.lrc.json)|*.lrc.json";
//     save.DefaultExt = "lrc.json";
//     save.FileName = "屋面.lrc.json";
//     save.Content = text;
//     save.Execute([](const std::optional<TChosenFile> &file) {
//         if (file && file->Fault != TFileFault::None)
//             ShowErrorMessage(… file->FileName … file->FaultReason …);
//     });

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace backend {
struct FileFilter;
struct FileDialogOptions;
struct FileOutcome;
} // namespace backend

// The file the user chose in a file dialog, and what became of it.
struct TChosenFile {
    // Its whole path on the desktop, its name alone in the browser.
    std::string FileName;
    TFileFault Fault = TFileFault::None;
    // The system's own words where it refused (CannotRead, CannotWrite).
    std::string FaultReason;
    // Of an open dialog: the file's bytes, as they are, where it was read whole (Fault is
    // None); empty otherwise.
    std::string Content;
};

// Runs once when the dialog has closed: the file chosen, or nullopt where the user
// cancelled.
using TFileDialogDone = std::function<void(const std::optional<TChosenFile> &file)>;

class TFileDialog {
  public:
    // The dialog's caption; empty for the system's own.
    std::string Title;
    // Pairs of a description and its patterns, all separated by "|", the patterns of one
    // kind by ";": "计算文件 (*.lrc.json)|*.lrc.json|所有文件 (*.*)|*.*". The first kind
    // is offered first. A description without patterns after it is left out.
    std::string Filter;
    // Without its dot ("lrc.json"): added to a name the user gives without an extension.
    std::string DefaultExt;
    // Offered at first.
    std::string FileName;

  protected:
    backend::FileDialogOptions options() const;
};

// The kinds of Filter, in its order.
std::vector<backend::FileFilter> ParseFileFilter(const std::string &filter);

// What the continuation of a dialog gets of the backend's outcome.
std::optional<TChosenFile> ChosenFile(const backend::FileOutcome &outcome);

class TSaveDialog : public TFileDialog {
  public:
    // The bytes Execute writes to the file chosen.
    std::string Content;

    // Asks where to save, and writes Content there, wholly or not at all: an existing file
    // is replaced only once the new one is written whole; then done. In the browser,
    // downloads Content as FileName at once. The chosen file's Fault says whether it was
    // written.
    void Execute(TFileDialogDone done);
};

class TOpenDialog : public TFileDialog {
  public:
    static constexpr std::size_t kDefaultMaxSize = 1024 * 1024;

    // The largest file Execute reads; a larger one is TooLarge, and nothing of it is read.
    std::size_t MaxSize = kDefaultMaxSize;

    // Asks for an existing file and reads it; then done, whose file's Fault says whether
    // its Content holds the file.
    void Execute(TFileDialogDone done);
};
