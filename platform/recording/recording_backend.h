#pragma once

// A backend that draws nothing: it implements platform/backend.h by writing down what the
// layer asks of it, so that the layer's rules, the layout reader, the pages' handlers and
// the pictures they draw run in the core tests of every build, with no display, under Wine
// and under node as well. What a user does is done here through the same peers a toolkit
// would call: typing sets an edit peer's text, a click runs the button's handler.
//
// Message boxes close at once, as if dismissed, and their continuations run before the call
// returns, as on the desktop; while modals are held (HoldModals) every box and dialog stays
// open until the test closes it, as in the browser. The clipboard keeps its text. A file
// dialog takes the answer a test gave it beforehand (AnswerFileDialog), else is cancelled,
// and writes and reads files of its own, kept by name (Files). A print dialog takes its
// answer likewise (AnswerPrintDialog), else prints on A4, and keeps what it printed
// (Printed). Each peer keeps its last
// state; Calls() lists every call in order, as "<peer> <call> <arguments>", the peer named
// by its kind and number ("Edit#3"), for tests of the order of calls. A peer is made with
// its whole state in one call, "Make", whose arguments list that state.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace recording {

struct Peer {
    std::string kind; // "Form", "PageControl", "TabSheet", "Label" …
    int number = 0;   // in the order the peers were made, from 1
    Peer *parent = nullptr;
    bool shown = false;
    int left = 0, top = 0, width = 0, height = 0;
    TFont font;
    std::string caption; // a form's title, a group box's, label's or button's, an edit's or memo's text
    std::string accessibleName;
    bool enabled = true;
    bool readOnly = false;
    bool wordWrap = false;
    std::vector<std::string> pageCaptions; // of a page control
    int activePage = -1;
    std::function<void(int)> onPageChanged;
    std::function<void()> onClick;
    std::function<void(const std::string &)> onTextChanged; // of an edit or memo box
    std::vector<TComboItem> items;                          // of a combo box
    int itemIndex = -1;
    std::function<void(int)> onChosen;
    display::List picture; // of an image, the last one set
    int pictureSets = 0;
    std::function<void(TMouseButton, int, int)> onMouseDown; // of an image
    std::vector<Peer *> tabSequence;                         // of a form
    std::function<bool(char)> onShortCut;                    // of a form
};

struct Box {
    std::string caption;
    std::string text;
    TMsgDlgType type = TMsgDlgType::mtCustom;
};

struct FileDialog {
    bool save = false; // else an open dialog
    backend::FileDialogOptions options;
};

// The peer behind a layer object's Peer().
Peer &PeerOf(backend::ControlPeer &peer);

// What every peer here is built on, whatever the interface the layer sees: it keeps what
// every control has (place, font, enablement, accessible name) and writes down each call.
// The peers of a control class the backend does not know, a program's own, derive from it
// as the backend's own peers do, so that they are made, numbered and recorded the same way.
void Enrol(Peer &peer, std::string kind, backend::ControlPeer *parent);
// Writes a call down, as Calls() lists it.
void Record(const Peer &peer, const std::string &call, const std::string &arguments = {});
// Writes down the peer's Make, in its parent, with what it was made with.
void RecordMade(const Peer &peer, const std::string &what);
// What every peer is made with, as a Make lists it: "<bounds> font=<name>,<height>", then
// " disabled" and " name=<accessible name>" where they apply.
std::string Described(const backend::ControlState &state);

template <typename Interface> class RecordingPeer : public Interface, public Peer {
  public:
    // A form's peer, made without a state.
    RecordingPeer(std::string kindName, backend::ControlPeer *parentPeer) {
        Enrol(*this, std::move(kindName), parentPeer);
    }
    // A control's, made shown with the whole of it.
    RecordingPeer(std::string kindName, backend::ControlPeer &parentPeer,
                  const backend::ControlState &s)
        : RecordingPeer(std::move(kindName), &parentPeer) {
        shown = true;
        left = s.left;
        top = s.top;
        width = s.width;
        height = s.height;
        font = s.font;
        enabled = s.enabled;
        accessibleName = s.accessibleName;
    }

    // A form's Show.
    void showForm() {
        shown = true;
        Record(*this, "Show");
    }
    void SetBounds(int l, int t, int w, int h) override {
        left = l;
        top = t;
        width = w;
        height = h;
        Record(*this, "SetBounds",
               std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(w) + "," +
                   std::to_string(h));
    }
    void SetFont(const TFont &f) override {
        font = f;
        Record(*this, "SetFont", f.Name + "," + std::to_string(f.Height));
    }
    bool TakesTabFocus() const override { return focusable_; }
    void SetAccessibleName(const std::string &text) override {
        accessibleName = text;
        Record(*this, "SetAccessibleName", text);
    }
    void SetEnabled(bool value) override {
        enabled = value;
        Record(*this, "SetEnabled", value ? "true" : "false");
    }

  protected:
    void setCaption(const std::string &text) {
        caption = text;
        Record(*this, "SetCaption", text);
    }
    void made(const std::string &what) { RecordMade(*this, what); }
    bool focusable_ = false;
};

// Presses a button as a user does: through the window system, into the layer's dispatch.
// A disabled button takes no click.
void Click(backend::ControlPeer &button);
// Picks the entry at index of a combo box as a user does: the selection moves there and, if
// it changed, the change goes into the layer's dispatch. A disabled box takes no choice,
// and the list offers no entry outside it.
void Choose(backend::ControlPeer &comboBox, int index);

// Shows the page at index of a page control as a user does, clicking its tab.
void ChoosePage(backend::ControlPeer &pageControl, int index);

// Presses a mouse button on an image, or taps it, at x, y in its picture's pixels.
void MouseDown(backend::ControlPeer &image, TMouseButton button, int x, int y);

// Presses Ctrl with a letter in a form, whichever control has the focus, as a user does:
// the form's handler gets the letter in upper case. Whether the form took the key, which
// then goes no further; a key that is no letter is never one.
bool ShortCut(backend::ControlPeer &form, char letter);

// Types text into an edit or memo box as a user does, in place of its text, with the line
// breaks the system would give (a pasted "\r\n", say); the box tells the layer. A disabled
// or read-only box takes none.
void Type(backend::ControlPeer &box, const std::string &text);

// How the user answers the next file dialog: the name typed into it, with its folder as
// the user wants it, or cancel (nullopt). A name without an extension gets the dialog's
// default one, as the systems' dialogs add it. Answers are taken in the order given.
void AnswerFileDialog(std::optional<std::string> name);
// The file dialogs shown since the last Reset, in order.
const std::vector<FileDialog> &FileDialogs();
// The files, by the names the dialogs gave; a test may put files here for the program
// to open. An open dialog reads a name that is not here as the system a missing file.
std::map<std::string, std::string> &Files();
// While set, the system refuses to write any file (a full disc, a folder without rights).
void RefuseFileWrites(bool refuse);

struct PrintJob {
    std::string name;
    backend::PrintPaper paper;        // the one the user chose
    std::vector<display::List> pages; // laid out on it
};

// How the user answers the next print dialog: prints on the paper, or cancels (nullopt).
// Answers are taken in the order given; without one, the dialog prints on A4 portrait.
void AnswerPrintDialog(std::optional<backend::PrintPaper> paper);
// The print dialogs shown since the last Reset, by their jobs' names, in order.
const std::vector<std::string> &PrintDialogs();
// What was printed since the last Reset, in order: the jobs of the dialogs not cancelled.
const std::vector<PrintJob> &Printed();

// While hold is set, each box and file or print dialog shown stays open, its continuation
// waiting, until CloseModal: the call that showed it returns first, as in the browser.
void HoldModals(bool hold);
// Closes the modal shown first of those open, with the answer it would have had at once
// (AnswerFileDialog, AnswerPrintDialog), and runs its continuation. False where none is open.
bool CloseModal();
// The modals open, held.
std::size_t OpenModals();

// The calls since the last Reset, in order.
const std::vector<std::string> &Calls();
// The message boxes shown since the last Reset, in order.
const std::vector<Box> &Boxes();
// What the clipboard holds; nothing is written while refuse is set.
const std::string &ClipboardText();
void RefuseClipboard(bool refuse);
// The decimal separator the "user's settings" give.
void SetDecimalSeparator(const std::string &separator);

// Forgets the calls, the boxes, the clipboard, the file and print dialogs, their answers,
// the files and what was printed, and lets go of held modals, unclosed; the peers stay.
void Reset();

} // namespace recording
