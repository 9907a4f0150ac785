#pragma once

// What a window-system backend provides to the platform layer, and all that the layer
// asks of it. The layer (platform/*.cpp) keeps everything every system shares: ownership
// and destruction order, parents and children, fonts inherited from the parent, tab-order
// bookkeeping, the layout reader, the error box's wording, the event dispatch. A backend
// (platform/qt/, platform/win32/, platform/web/) only turns these calls into toolkit calls.
// It includes this header, platform/types.h, platform/display_list.h,
// platform/overloaded.h, platform/program_font.h, platform/keep_on_screen.h and
// sysutils/resources.h, and its own folder's headers, never the layer's other headers
// (tests/backend_includes.cmake checks).
//
// Each control of the layer owns one peer, made by the factory functions below and
// destroyed with the control; the layer destroys children before their parent. Texts are
// UTF-8. Positions and sizes are pixels at 96 dpi relative to the parent's client area;
// a backend that scales for the screen does so inside.
//
// The layer owns every control's state: its bounds, font, enabled, texts, entries,
// selection, picture and handlers. A control's peer is made from that state, in its
// parent, only once the control is to be seen: the controls outside any page when the
// form is first shown, a page's controls when the page is first shown. The factory is
// given the parent's peer and the whole state at once, and the backend makes the window,
// widget or element there, as the state says and shown, and never moves it to another
// parent. From then on the layer calls a setter only for what the program changes, and a
// peer reports at once what the user changes (text typed, an entry chosen, another page),
// so the layer answers every read-back itself and never asks a peer. A form is the one
// peer made without a parent, when the form is made, hidden until its Show.
//
// A peer method with a body here is one a backend may leave out: its comment says what
// the default does. The events a page relies on are never optional.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display_list.h"
#include "platform/types.h"

namespace backend {

// What every control's peer is made with.
struct ControlState {
    int left = 0, top = 0, width = 0, height = 0;
    // Font and text colour of what the control shows.
    TFont font;
    // False where the control or a container it is in is disabled.
    bool enabled = true;
    // What a screen reader calls the control; empty for none.
    std::string accessibleName;
};

class ControlPeer {
  public:
    virtual ~ControlPeer() = default;

    virtual void SetBounds(int left, int top, int width, int height) = 0;
    // Font and text colour of what the control shows.
    virtual void SetFont(const TFont &font) = 0;

    // Whether Tab can stop on this control.
    virtual bool TakesTabFocus() const = 0;

    // A disabled control is greyed, Tab passes it by, the mouse and the keys do nothing to
    // it, and a screen reader says it is unavailable. Controls are made enabled; the layer
    // disables what a disabled container holds as well.
    virtual void SetEnabled(bool enabled) = 0;

    // What a screen reader calls the control, where no caption or label names it.
    virtual void SetAccessibleName(const std::string &name) = 0;
};

class FormPeer : public ControlPeer {
  public:
    virtual void SetCaption(const std::string &caption) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    // Top-left corner of the window's frame on the screen.
    virtual void SetPosition(int left, int top) = 0;
    // A single border cannot be resized, nor maximised whatever the icons say.
    virtual void SetBorder(TFormBorderStyle style, TBorderIcons icons) = 0;
    virtual void SetColor(TColor color) = 0;
    // The icon stored in the program under resourceName, such as "MAINICON".
    virtual void SetIcon(const std::string &resourceName) = 0;
    // The controls Tab visits, in order; for each parent its children come in their
    // tab order, a container before what it holds. Ctrl+Tab and Ctrl+Shift+Tab anywhere in
    // the form show the next and the previous page of its page control.
    virtual void SetTabSequence(const std::vector<ControlPeer *> &sequence) = 0;
    // Called on the user-interface thread when a letter is pressed with Ctrl (alone, or
    // with the keypad's modifier) while the window is active, whichever control has the
    // focus, with the letter in upper case; where it answers true the key goes no further.
    // Optional: a backend without it gives the window no shortcuts.
    virtual void SetOnShortCut(std::function<bool(char key)> onShortCut) { (void)onShortCut; }
    // Shows the window and makes it the active one.
    virtual void Show() = 0;
};

struct PageControlState : ControlState {
    // Called on the user-interface thread when the user shows another page, with its
    // position, before anything else is done: the layer may make the page's controls then.
    std::function<void(int index)> onPageChanged;
};

// Made before its pages; the first page made is the one shown until SetActivePageIndex.
class PageControlPeer : public ControlPeer {
  public:
    virtual void SetPageCaption(int index, const std::string &caption) = 0;
    // The program's choice, not the user's: onPageChanged is not called.
    virtual void SetActivePageIndex(int index) = 0;
};

struct CaptionedState : ControlState {
    std::string caption;
};

class GroupBoxPeer : public ControlPeer {
  public:
    virtual void SetCaption(const std::string &caption) = 0;
};

struct LabelState : CaptionedState {
    bool wordWrap = false;
};

// Text of a fixed size drawn at its top-left, beneath its siblings.
class LabelPeer : public ControlPeer {
  public:
    virtual void SetCaption(const std::string &caption) = 0;
    // The control a screen reader names with this label's caption; null for none.
    virtual void SetFocusControl(ControlPeer *control) = 0;
    // Whether a caption wider than the label breaks onto further lines, between words or
    // between Chinese characters; otherwise it is cut at the label's right edge.
    virtual void SetWordWrap(bool wrap) = 0;
};

struct TextBoxState : ControlState {
    std::string text;
    bool readOnly = false;
    // Called on the user-interface thread each time the user changes the text, with the
    // whole text as the box now holds it.
    std::function<void(const std::string &text)> onTextChanged;
};

class EditPeer : public ControlPeer {
  public:
    // Shows the start of the text afterwards, as a native edit box does.
    virtual void SetText(const std::string &text) = 0;
    // Reached with Tab or Shift+Tab, the box selects its whole text, so that typing
    // replaces it; a click places the caret.
    // A read-only box still takes the focus, and its text can be selected and copied, but
    // not changed by the user; its background is the button face, as Windows shows it.
    virtual void SetReadOnly(bool readOnly) = 0;
};

// A box of several lines that wrap at its width, with a vertical scroll bar whenever the text
// is taller than the box. Enter starts a new line and presses no button; a pasted text keeps
// its lines, as plain text; Tab and Shift+Tab move the focus on and type nothing. Reached
// with Tab, the box keeps its caret where it was: the whole text is not selected, so that a
// key typed does not replace every line. Read-only as an edit box is.
// It reports the text with the system's line breaks: "\n", "\r\n" or "\r".
class MemoPeer : public ControlPeer {
  public:
    // Lines separated by "\n", shown from the start of the text.
    virtual void SetText(const std::string &text) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
};

// A push button that is neither default nor cancel button: Enter or Esc elsewhere never
// presses it. A click, and Enter or Space while it has the focus, press it.
struct ButtonState : CaptionedState {
    // Called on the user-interface thread each time the user presses the button.
    std::function<void()> onClick;
};

class ButtonPeer : public ControlPeer {
  public:
    virtual void SetCaption(const std::string &caption) = 0;
};

// A drop-down list that the user picks an entry from and never types into (Windows'
// CBS_DROPDOWNLIST). The closed box shows the selected entry's short form, and a screen
// reader gives it as the box's value; the open list shows every entry's whole text, wrapped
// within the list, never cut: the list is at least as wide as the box, wider for long texts
// where the screen has room. The keys choose as the system's own lists let them (the arrow
// keys, an entry's first characters typed), closed or open.
struct ComboBoxState : ControlState {
    std::vector<TComboItem> items;
    // The selected entry's position, -1 for none.
    int itemIndex = -1;
    // Called on the user-interface thread each time the user selects another entry, with
    // its position, once the choice is made: not for each entry the keys pass in the open
    // list, nor for picking the one already selected.
    std::function<void(int index)> onChosen;
};

class ComboBoxPeer : public ControlPeer {
  public:
    // Replaces the entries; none is selected afterwards.
    virtual void SetItems(const std::vector<TComboItem> &items) = 0;
    // Selects the entry at index, within the entries or -1 for none. The program's choice,
    // not the user's: onChosen is not called.
    virtual void SetItemIndex(int index) = 0;
};

// The image's picture. SetPicture replaces what it shows with the list, drawn in order over
// white (platform/display_list.h says how each command is drawn); the backend keeps the
// list, and draws it again itself when the image's scale changes, so that the picture stays
// sharp. The layer calls it only when the picture has changed.
class CanvasPeer {
  public:
    virtual ~CanvasPeer() = default;
    virtual void SetPicture(const display::List &picture) = 0;
};

struct ImageState : ControlState {
    // The picture it shows, or null for none yet.
    const display::List *picture = nullptr;
    // Called on the user-interface thread when a mouse button goes down on the image, or a
    // pen touches it, or a finger taps it (where a finger may scroll the page, once it lifts
    // without having scrolled), with the point in the picture's pixels at 96 dpi (where the
    // image is shown scaled, the point of the picture under the pointer). A tap is mbLeft.
    std::function<void(TMouseButton button, int x, int y)> onMouseDown;
};

// Shows its picture at its top-left, unscaled; without one, its parent's background.
class ImagePeer : public ControlPeer {
  public:
    // Makes the picture on first use: the image's size, white.
    virtual CanvasPeer &Canvas() = 0;
};

std::unique_ptr<FormPeer> NewFormPeer();
std::unique_ptr<PageControlPeer> NewPageControlPeer(ControlPeer &parent,
                                                    const PageControlState &state);
// The page goes after the page control's others, with the caption on its tab; the page's
// bounds are the page control's to set, whatever the state's. Its controls are made in it
// later, the first time it is shown.
std::unique_ptr<ControlPeer> NewTabSheetPeer(PageControlPeer &pages, const CaptionedState &state);
std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer(ControlPeer &parent, const CaptionedState &state);
std::unique_ptr<LabelPeer> NewLabelPeer(ControlPeer &parent, const LabelState &state);
std::unique_ptr<EditPeer> NewEditPeer(ControlPeer &parent, const TextBoxState &state);
std::unique_ptr<MemoPeer> NewMemoPeer(ControlPeer &parent, const TextBoxState &state);
std::unique_ptr<ButtonPeer> NewButtonPeer(ControlPeer &parent, const ButtonState &state);
std::unique_ptr<ComboBoxPeer> NewComboBoxPeer(ControlPeer &parent, const ComboBoxState &state);
std::unique_ptr<ImagePeer> NewImagePeer(ControlPeer &parent, const ImageState &state);

// Puts the text on the system's clipboard as plain Unicode text, replacing what it held. On
// the web it must be called while a click is still being handled, before the program
// waits for anything, for the browser to allow it. False where the system refused.
bool SetClipboardText(const std::string &text);

// Runs a handler of the program on behalf of the window system: an exception it throws is
// shown to the user and goes no further. The layer gives its own (DispatchEvent).
using EventDispatch = void (*)(const std::function<void()> &handler);

// Starts the window system for a program of this name. Where there is no display to
// show a window on, it says so on stderr and ends the process with status 1. Every event
// the backend delivers to code of the program from then on runs through dispatch, so
// that no exception unwinds into the window system and none ends the program.
void StartApplication(const std::string &programName, EventDispatch dispatch);
// The text of the program's taskbar button.
void SetApplicationTitle(const std::string &title);
// Handles events until mainForm is closed by the user.
void RunEventLoop(FormPeer &mainForm);
// Ends the window system; called after every peer is gone. Safe to call twice.
void StopApplication();
// The decimal separator of the user's regional settings.
std::string DecimalSeparator();

// Every modal below completes through its continuation, called once, on the
// user-interface thread, when the box or dialog is closed: on the desktop as its modal loop
// returns, before the call does; in the browser, which cannot wait inside a call, after the
// handler that showed it has returned, through the dispatch (StartApplication) as any event
// is. An empty continuation is none.

// A modal box with the caption, the text, the error icon or none, and one "OK" button. It is
// owned by the program's active window, else by the main form once the event loop runs, so
// that it stays above the window it blocks; it is centred on the screen that shows that
// window. Once it is dismissed the window is active again, with the focus on the control
// that had it, and closed runs.
void ShowBox(const std::string &caption, const std::string &text, TMsgDlgType type,
             const std::function<void()> &closed = {});

// The kinds of file a file dialog offers, the first one chosen at first.
struct FileFilter {
    std::string description;           // "计算文件 (*.lrc.json)"
    std::vector<std::string> patterns; // "*.lrc.json"

    bool operator==(const FileFilter &) const = default;
};

struct FileDialogOptions {
    std::string title; // the system's own caption where empty
    std::vector<FileFilter> filters;
    std::string defaultExt; // without its dot; added to a name the user gives without one
    std::string fileName;   // offered at first: a name alone, or a path
};

struct FileOutcome {
    bool chosen = false;  // false where the user cancelled
    std::string fileName; // the path chosen; in the browser the file's name alone
    TFileFault fault = TFileFault::None;
    std::string reason;  // the system's own words for a file it could not read or write
    std::string content; // of a file opened whole
};

// The system's file dialogs, modal and owned as ShowBox's box is; done gets what became of
// the file. SaveFile asks where to save and writes content there, wholly or not at all: to
// a file beside it, then renamed over it. In the browser, which lets a page name no file, it
// downloads content at once as options.fileName (with defaultExt where that has no
// extension), and counts as chosen.
void SaveFile(const FileDialogOptions &options, const std::string &content,
              const std::function<void(const FileOutcome &outcome)> &done);
// Asks for an existing file and reads it; one larger than maxBytes is not read (TooLarge).
// In the browser done runs once the picker has closed and the file is read.
void OpenFile(const FileDialogOptions &options, std::size_t maxBytes,
              const std::function<void(const FileOutcome &outcome)> &done);

// A document to print, laid out into pages by the layer (platform/printing.h). The
// paper is the dialog's to choose: once the user has chosen it, the backend asks for the
// pages on that paper, each a display list in pixels at 96 dpi of the paper, its origin
// at the paper's top-left corner, and draws them on the printer at its resolution with
// the code that draws a picture on the screen.
struct PrintPaper {
    double width = 210, height = 297; // millimetres, as the sheet is turned: A4 portrait
    bool operator==(const PrintPaper &) const = default;
};

struct PrintRequest {
    std::string name; // the job's name, and a PDF's file name offered
    std::function<std::vector<display::List>(const PrintPaper &paper)> layOut;
    // Told why, in the user's words, where the printer or the file chosen refused the job
    // after the dialog and the system itself said nothing: the user must not take the
    // silence for a printed book.
    std::function<void(const std::string &why)> refused;
};

// Shows the system's print dialog, modal and owned as ShowBox's box is, on A4 portrait at
// first, and prints the pages the user asked for; then done, with false where the user
// cancelled; where the system cannot print (no printer), its own message is shown and the
// answer is false too; where the printer refuses the job without a word of the system's,
// request.refused is told why, and the answer is false. In the browser the page's own
// print, of a part of the page kept for it, on A4; done runs once the browser's print has
// returned, with true: the browser does not say whether its print was cancelled.
void Print(const PrintRequest &request, const std::function<void(bool printed)> &done);

} // namespace backend
