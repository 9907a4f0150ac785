#pragma once

// The system's dialogs that ask which file to save to or to open, for the program's own
// files. They are no controls of a layout: a page makes one where it needs it, sets its
// properties and calls Execute, which is modal as a message box is (in the browser the
// handler waits for it, as for a box).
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
//     if (save.Execute() && save.Fault() != TFileFault::None)
//         ShowErrorMessage(… save.FileName … save.FaultReason() …);

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

namespace backend {
struct FileFilter;
struct FileDialogOptions;
struct FileOutcome;
} // namespace backend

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
    // Offered at first; once Execute returns true, the file the user chose: its whole path
    // on the desktop, its name alone in the browser. Unchanged where the user cancelled.
    std::string FileName;

    // Once Execute returned true: what became of the file, and the system's own words for
    // it where the system refused (CannotRead, CannotWrite).
    TFileFault Fault() const { return fault_; }
    const std::string &FaultReason() const { return reason_; }

  protected:
    backend::FileDialogOptions options() const;
    // Takes the outcome; true when the user chose a file.
    bool take(const backend::FileOutcome &outcome);

  private:
    TFileFault fault_ = TFileFault::None;
    std::string reason_;
};

// The kinds of Filter, in its order.
std::vector<backend::FileFilter> ParseFileFilter(const std::string &filter);

class TSaveDialog : public TFileDialog {
  public:
    // The bytes Execute writes to the file chosen.
    std::string Content;

    // Asks where to save, and writes Content there, wholly or not at all: an existing file
    // is replaced only once the new one is written whole. In the browser, downloads
    // Content as FileName at once. True when a file was chosen; Fault says whether it was
    // written.
    bool Execute();
};

class TOpenDialog : public TFileDialog {
  public:
    static constexpr std::size_t kDefaultMaxSize = 1024 * 1024;

    // The largest file Execute reads; a larger one is TooLarge, and nothing of it is read.
    std::size_t MaxSize = kDefaultMaxSize;

    // Asks for an existing file and reads it. True when a file was chosen; Fault says
    // whether Content holds it.
    bool Execute();
    // The file's bytes, as they are, once Execute read it whole; empty otherwise.
    const std::string &Content() const { return content_; }

  private:
    std::string content_;
};
