#include "platform/recording/recording_backend.h"

#include <deque>
#include <string_view>
#include <utility>

namespace recording {

namespace {

struct State {
    std::vector<std::string> calls;
    std::vector<Box> boxes;
    std::string clipboard;
    bool refuseClipboard = false;
    std::deque<std::optional<std::string>> fileAnswers;
    std::vector<FileDialog> fileDialogs;
    std::map<std::string, std::string> files;
    bool refuseFileWrites = false;
    std::deque<std::optional<backend::PrintPaper>> printAnswers;
    std::vector<std::string> printDialogs;
    std::vector<PrintJob> printed;
    std::string separator = ".";
    int peersMade = 0;
    backend::EventDispatch dispatch = nullptr;
    bool holdModals = false;
    // How each modal still open closes, the first shown first.
    std::deque<std::function<void()>> openModals;
};

State &state() {
    static State s;
    return s;
}

std::string name(const Peer &peer) {
    return peer.kind + "#" + std::to_string(peer.number);
}

void record(const Peer &peer, const std::string &call, const std::string &arguments = {}) {
    state().calls.push_back(name(peer) + " " + call + (arguments.empty() ? "" : " " + arguments));
}

std::string bounds(int l, int t, int w, int h) {
    return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(w) + "," +
           std::to_string(h);
}

// The state every peer is made with, as Make lists it.
std::string described(const backend::ControlState &s) {
    std::string out = bounds(s.left, s.top, s.width, s.height) + " font=" + s.font.Name + "," +
                      std::to_string(s.font.Height);
    if (!s.enabled)
        out += " disabled";
    if (!s.accessibleName.empty())
        out += " name=" + s.accessibleName;
    return out;
}

class FormPeer final : public RecordingPeer<backend::FormPeer> {
  public:
    FormPeer() : RecordingPeer("Form", nullptr) { record(*this, "Make"); }
    void SetCaption(const std::string &text) override { setCaption(text); }
    void SetClientSize(int w, int h) override {
        width = w;
        height = h;
        record(*this, "SetClientSize", std::to_string(w) + "," + std::to_string(h));
    }
    void SetPosition(int l, int t) override {
        left = l;
        top = t;
        record(*this, "SetPosition", std::to_string(l) + "," + std::to_string(t));
    }
    void SetBorder(TFormBorderStyle, TBorderIcons) override { record(*this, "SetBorder"); }
    void SetColor(TColor) override { record(*this, "SetColor"); }
    void SetIcon(const std::string &resourceName) override {
        record(*this, "SetIcon", resourceName);
    }
    void SetTabSequence(const std::vector<backend::ControlPeer *> &sequence) override {
        tabSequence.clear();
        for (backend::ControlPeer *peer : sequence)
            tabSequence.push_back(&PeerOf(*peer));
        record(*this, "SetTabSequence");
    }
    void SetOnShortCut(std::function<bool(char key)> handler) override {
        onShortCut = std::move(handler);
    }
    void Show() override { showForm(); }
};

class PageControlPeer final : public RecordingPeer<backend::PageControlPeer> {
  public:
    PageControlPeer(backend::ControlPeer &parentPeer, const backend::PageControlState &s)
        : RecordingPeer("PageControl", parentPeer, s) {
        focusable_ = true;
        onPageChanged = s.onPageChanged;
        made(described(s));
    }
    void SetPageCaption(int index, const std::string &text) override {
        if (index >= 0 && static_cast<std::size_t>(index) < pageCaptions.size())
            pageCaptions[static_cast<std::size_t>(index)] = text;
        record(*this, "SetPageCaption", std::to_string(index) + "," + text);
    }
    void SetActivePageIndex(int index) override {
        activePage = index;
        record(*this, "SetActivePageIndex", std::to_string(index));
    }
};

class SheetPeer final : public RecordingPeer<backend::ControlPeer> {
  public:
    SheetPeer(PageControlPeer &pages, const backend::CaptionedState &s)
        : RecordingPeer("TabSheet", pages, s) {
        caption = s.caption;
        pages.pageCaptions.push_back(s.caption);
        if (pages.activePage < 0)
            pages.activePage = 0;
        made(s.caption);
    }
};

class GroupBoxPeer final : public RecordingPeer<backend::GroupBoxPeer> {
  public:
    GroupBoxPeer(backend::ControlPeer &parentPeer, const backend::CaptionedState &s)
        : RecordingPeer("GroupBox", parentPeer, s) {
        caption = s.caption;
        made(described(s) + " caption=" + s.caption);
    }
    void SetCaption(const std::string &text) override { setCaption(text); }
};

class LabelPeer final : public RecordingPeer<backend::LabelPeer> {
  public:
    LabelPeer(backend::ControlPeer &parentPeer, const backend::LabelState &s)
        : RecordingPeer("Label", parentPeer, s) {
        caption = s.caption;
        wordWrap = s.wordWrap;
        made(described(s) + " caption=" + s.caption + (s.wordWrap ? " wrap" : ""));
    }
    void SetCaption(const std::string &text) override { setCaption(text); }
    void SetFocusControl(backend::ControlPeer *control) override {
        record(*this, "SetFocusControl", control ? name(PeerOf(*control)) : "none");
    }
    void SetWordWrap(bool wrap) override {
        wordWrap = wrap;
        record(*this, "SetWordWrap", wrap ? "true" : "false");
    }
};

// An edit box of one line or of several: its text is its caption.
template <typename Interface> class TextBoxPeer final : public RecordingPeer<Interface> {
  public:
    TextBoxPeer(const char *kind, backend::ControlPeer &parentPeer, const backend::TextBoxState &s)
        : RecordingPeer<Interface>(kind, parentPeer, s) {
        this->focusable_ = true;
        this->caption = s.text;
        this->readOnly = s.readOnly;
        this->onTextChanged = s.onTextChanged;
        this->made(described(s) + " text=" + s.text + (s.readOnly ? " read-only" : ""));
    }
    void SetText(const std::string &text) override { this->setCaption(text); }
    void SetReadOnly(bool value) override {
        this->readOnly = value;
        record(*this, "SetReadOnly", value ? "true" : "false");
    }
};

class ButtonPeer final : public RecordingPeer<backend::ButtonPeer> {
  public:
    ButtonPeer(backend::ControlPeer &parentPeer, const backend::ButtonState &s)
        : RecordingPeer("Button", parentPeer, s) {
        focusable_ = true;
        caption = s.caption;
        onClick = s.onClick;
        made(described(s) + " caption=" + s.caption);
    }
    void SetCaption(const std::string &text) override { setCaption(text); }
};

class ComboBoxPeer final : public RecordingPeer<backend::ComboBoxPeer> {
  public:
    ComboBoxPeer(backend::ControlPeer &parentPeer, const backend::ComboBoxState &s)
        : RecordingPeer("ComboBox", parentPeer, s) {
        focusable_ = true;
        items = s.items;
        itemIndex = s.itemIndex;
        onChosen = s.onChosen;
        made(described(s) + " items=" + std::to_string(s.items.size()) +
             " index=" + std::to_string(s.itemIndex));
    }
    void SetItems(const std::vector<TComboItem> &entries) override {
        items = entries;
        itemIndex = -1;
        record(*this, "SetItems", std::to_string(entries.size()));
    }
    void SetItemIndex(int index) override {
        itemIndex = index;
        record(*this, "SetItemIndex", std::to_string(index));
    }
};

class ImagePeer final : public RecordingPeer<backend::ImagePeer>, public backend::CanvasPeer {
  public:
    ImagePeer(backend::ControlPeer &parentPeer, const backend::ImageState &s)
        : RecordingPeer("Image", parentPeer, s) {
        onMouseDown = s.onMouseDown;
        made(described(s) + (s.picture ? " picture=" + std::to_string(s.picture->size()) : ""));
        if (s.picture) {
            picture = *s.picture;
            ++pictureSets;
        }
    }
    backend::CanvasPeer &Canvas() override { return *this; }
    void SetPicture(const display::List &list) override {
        picture = list;
        ++pictureSets;
        record(*this, "SetPicture", std::to_string(list.size()));
    }
};

} // namespace

void Enrol(Peer &peer, std::string kind, backend::ControlPeer *parent) {
    peer.kind = std::move(kind);
    peer.number = ++state().peersMade;
    peer.parent = parent ? &PeerOf(*parent) : nullptr;
}

void Record(const Peer &peer, const std::string &call, const std::string &arguments) {
    record(peer, call, arguments);
}

void RecordMade(const Peer &peer, const std::string &what) {
    record(peer, "Make", "in " + name(*peer.parent) + (what.empty() ? "" : " " + what));
}

std::string Described(const backend::ControlState &s) {
    return described(s);
}

Peer &PeerOf(backend::ControlPeer &peer) {
    // Every peer of this backend derives from Peer beside the interface.
    return dynamic_cast<Peer &>(peer);
}

void Click(backend::ControlPeer &button) {
    Peer &peer = PeerOf(button);
    if (!peer.enabled)
        return;
    record(peer, "Click");
    if (peer.onClick)
        peer.onClick();
}

bool ShortCut(backend::ControlPeer &form, char letter) {
    Peer &peer = PeerOf(form);
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z')
        return false;
    record(peer, "ShortCut", std::string(1, letter));
    // A copy: the handler may replace itself while it runs.
    const std::function<bool(char)> handler = peer.onShortCut;
    return handler && handler(letter);
}

void ChoosePage(backend::ControlPeer &pageControl, int index) {
    Peer &peer = PeerOf(pageControl);
    const bool offered = index >= 0 && static_cast<std::size_t>(index) < peer.pageCaptions.size();
    if (!peer.enabled || !offered)
        return;
    record(peer, "ChoosePage", std::to_string(index));
    if (index == peer.activePage)
        return;
    peer.activePage = index;
    if (peer.onPageChanged)
        peer.onPageChanged(index);
}

void MouseDown(backend::ControlPeer &image, TMouseButton button, int x, int y) {
    Peer &peer = PeerOf(image);
    if (!peer.enabled)
        return;
    record(peer, "MouseDown", std::to_string(button) + " " + std::to_string(x) + " " + std::to_string(y));
    if (peer.onMouseDown)
        peer.onMouseDown(button, x, y);
}

void Choose(backend::ControlPeer &comboBox, int index) {
    Peer &peer = PeerOf(comboBox);
    const bool offered = index >= 0 && static_cast<std::size_t>(index) < peer.items.size();
    if (!peer.enabled || !offered)
        return;
    record(peer, "Choose", std::to_string(index));
    if (index == peer.itemIndex)
        return;
    peer.itemIndex = index;
    if (peer.onChosen)
        peer.onChosen(index);
}

void Type(backend::ControlPeer &box, const std::string &text) {
    Peer &peer = PeerOf(box);
    if (!peer.enabled || peer.readOnly)
        return;
    record(peer, "Type", text);
    peer.caption = text;
    if (peer.onTextChanged)
        peer.onTextChanged(text);
}

const std::vector<std::string> &Calls() {
    return state().calls;
}

const std::vector<Box> &Boxes() {
    return state().boxes;
}

const std::string &ClipboardText() {
    return state().clipboard;
}

void RefuseClipboard(bool refuse) {
    state().refuseClipboard = refuse;
}

void AnswerFileDialog(std::optional<std::string> name) {
    state().fileAnswers.push_back(std::move(name));
}

const std::vector<FileDialog> &FileDialogs() {
    return state().fileDialogs;
}

std::map<std::string, std::string> &Files() {
    return state().files;
}

void RefuseFileWrites(bool refuse) {
    state().refuseFileWrites = refuse;
}

void AnswerPrintDialog(std::optional<backend::PrintPaper> paper) {
    state().printAnswers.push_back(paper);
}

const std::vector<std::string> &PrintDialogs() {
    return state().printDialogs;
}

const std::vector<PrintJob> &Printed() {
    return state().printed;
}

void SetDecimalSeparator(const std::string &separator) {
    state().separator = separator;
}

void Reset() {
    State &s = state();
    s.calls.clear();
    s.boxes.clear();
    s.clipboard.clear();
    s.refuseClipboard = false;
    s.fileAnswers.clear();
    s.fileDialogs.clear();
    s.files.clear();
    s.refuseFileWrites = false;
    s.printAnswers.clear();
    s.printDialogs.clear();
    s.printed.clear();
    s.holdModals = false;
    s.openModals.clear();
}

void HoldModals(bool hold) {
    state().holdModals = hold;
}

bool CloseModal() {
    State &s = state();
    if (s.openModals.empty())
        return false;
    const std::function<void()> close = std::move(s.openModals.front());
    s.openModals.pop_front();
    close();
    return true;
}

std::size_t OpenModals() {
    return state().openModals.size();
}

namespace {

// The name the user answers the dialog with, the default extension added to a name
// without one; nullopt where the dialog is cancelled.
std::optional<std::string> answerDialog(const backend::FileDialogOptions &options) {
    State &s = state();
    if (s.fileAnswers.empty())
        return std::nullopt;
    std::optional<std::string> name = std::move(s.fileAnswers.front());
    s.fileAnswers.pop_front();
    if (name) {
        const auto base = name->find_last_of("/\\");
        const std::string_view last =
            std::string_view(*name).substr(base == std::string::npos ? 0 : base + 1);
        if (last.find('.') == std::string_view::npos && !options.defaultExt.empty())
            *name += "." + options.defaultExt;
    }
    return name;
}

// Closes the modal at once, as a desktop's returns, or once the test closes it while modals
// are held.
void openModal(std::function<void()> close) {
    State &s = state();
    if (s.holdModals)
        s.openModals.push_back(std::move(close));
    else
        close();
}

} // namespace

} // namespace recording

namespace backend {

std::unique_ptr<FormPeer> NewFormPeer() {
    return std::make_unique<recording::FormPeer>();
}

std::unique_ptr<PageControlPeer> NewPageControlPeer(ControlPeer &parent,
                                                    const PageControlState &state) {
    return std::make_unique<recording::PageControlPeer>(parent, state);
}

std::unique_ptr<ControlPeer> NewTabSheetPeer(PageControlPeer &pages, const CaptionedState &state) {
    return std::make_unique<recording::SheetPeer>(static_cast<recording::PageControlPeer &>(pages),
                                                  state);
}

std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer(ControlPeer &parent, const CaptionedState &state) {
    return std::make_unique<recording::GroupBoxPeer>(parent, state);
}

std::unique_ptr<LabelPeer> NewLabelPeer(ControlPeer &parent, const LabelState &state) {
    return std::make_unique<recording::LabelPeer>(parent, state);
}

std::unique_ptr<EditPeer> NewEditPeer(ControlPeer &parent, const TextBoxState &state) {
    return std::make_unique<recording::TextBoxPeer<EditPeer>>("Edit", parent, state);
}

std::unique_ptr<MemoPeer> NewMemoPeer(ControlPeer &parent, const TextBoxState &state) {
    return std::make_unique<recording::TextBoxPeer<MemoPeer>>("Memo", parent, state);
}

std::unique_ptr<ButtonPeer> NewButtonPeer(ControlPeer &parent, const ButtonState &state) {
    return std::make_unique<recording::ButtonPeer>(parent, state);
}

std::unique_ptr<ComboBoxPeer> NewComboBoxPeer(ControlPeer &parent, const ComboBoxState &state) {
    return std::make_unique<recording::ComboBoxPeer>(parent, state);
}

std::unique_ptr<ImagePeer> NewImagePeer(ControlPeer &parent, const ImageState &state) {
    return std::make_unique<recording::ImagePeer>(parent, state);
}

bool SetClipboardText(const std::string &text) {
    auto &s = recording::state();
    if (s.refuseClipboard)
        return false;
    s.clipboard = text;
    return true;
}

void StartApplication(const std::string &, EventDispatch dispatch) {
    recording::state().dispatch = dispatch;
}

void SetApplicationTitle(const std::string &) {}

// Nothing waits for a user here: the loop ends at once, as if the window were closed.
void RunEventLoop(FormPeer &) {}

void StopApplication() {}

std::string DecimalSeparator() {
    return recording::state().separator;
}

void ShowBox(const std::string &caption, const std::string &text, TMsgDlgType type,
             const std::function<void()> &closed) {
    recording::state().boxes.push_back({caption, text, type});
    recording::openModal([closed] {
        if (closed)
            closed();
    });
}

void SaveFile(const FileDialogOptions &options, const std::string &content,
              const std::function<void(const FileOutcome &outcome)> &done) {
    recording::state().fileDialogs.push_back({true, options});
    recording::openModal([options, content, done] {
        FileOutcome outcome;
        if (const std::optional<std::string> name = recording::answerDialog(options)) {
            outcome = {true, *name, TFileFault::None, {}, {}};
            if (recording::state().refuseFileWrites) {
                outcome.fault = TFileFault::CannotWrite;
                outcome.reason = "Access is denied.";
            } else {
                recording::state().files[*name] = content;
            }
        }
        if (done)
            done(outcome);
    });
}

void OpenFile(const FileDialogOptions &options, std::size_t maxBytes,
              const std::function<void(const FileOutcome &outcome)> &done) {
    recording::state().fileDialogs.push_back({false, options});
    recording::openModal([options, maxBytes, done] {
        FileOutcome outcome;
        if (const std::optional<std::string> name = recording::answerDialog(options)) {
            outcome = {true, *name, TFileFault::None, {}, {}};
            const auto &files = recording::state().files;
            const auto file = files.find(*name);
            if (file == files.end()) {
                outcome.fault = TFileFault::CannotRead;
                outcome.reason = "The system cannot find the file specified.";
            } else if (file->second.size() > maxBytes) {
                outcome.fault = TFileFault::TooLarge;
            } else {
                outcome.content = file->second;
            }
        }
        if (done)
            done(outcome);
    });
}

void Print(const PrintRequest &request, const std::function<void(bool printed)> &done) {
    recording::state().printDialogs.push_back(request.name);
    recording::openModal([request, done] {
        auto &s = recording::state();
        std::optional<PrintPaper> paper = PrintPaper{};
        if (!s.printAnswers.empty()) {
            paper = s.printAnswers.front();
            s.printAnswers.pop_front();
        }
        if (paper)
            s.printed.push_back({request.name, *paper, request.layOut(*paper)});
        if (done)
            done(paper.has_value());
    });
}

} // namespace backend
