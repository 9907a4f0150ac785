#include "platform/web/web_controls.h"

#include <emscripten.h>

#include <map>
#include <string>

#include "platform/web/web_application.h"
#include "platform/web/web_picture.h"

// The page's side of the controls (js/controls.js).
extern "C" {
void lrc_set_document_title(const char *title);
void lrc_set_form_size(int form, int width, int height);
void lrc_set_background(int handle, const char *color);
void lrc_show_form(int form);
void lrc_take_short_cuts(int form);
void lrc_short_cut_taken();
void lrc_set_tab_sequence(const int *handles, int count);
void lrc_make_page_control(int control, int tabList, int body);
void lrc_add_page(int control, int tabList, int page, const char *caption);
void lrc_set_page_caption(int control, int index, const char *caption);
void lrc_select_page(int control, int index);
void lrc_make_group_box(int box, int fieldset, int legend);
void lrc_set_text(int handle, const char *text, int length);
void lrc_set_label_target(int label, int control);
void lrc_set_label_wrap(int label, int wrap);
void lrc_make_edit(int edit);
char *lrc_edit_text(int edit, int *length);
void lrc_set_edit_text(int edit, const char *text, int length);
void lrc_set_edit_read_only(int edit, int readOnly, const char *background);
void lrc_make_memo(int memo);
void lrc_install_handler_runner();
void lrc_make_button(int button);
void lrc_make_combo_box(int handle);
void lrc_clear_combo_box(int handle);
void lrc_add_combo_entry(int handle, const char *shortForm, int shortLength, const char *whole,
                         int wholeLength);
int lrc_combo_box_index(int handle);
void lrc_set_combo_box_index(int handle, int index);
void lrc_listen_for_pointer(int image);
}

namespace web_backend {
namespace {
std::map<int, std::function<bool(char)>> &shortCuts();
// What each page control and each box tells the layer, by the element's handle.
std::map<int, std::function<void(int)>> &pageChoices();
std::map<int, std::function<void(const std::string &)>> &textChanges();
} // namespace
} // namespace web_backend

// Called by the page as the user shows another page of the page control with this handle
// (a tab clicked, the arrow keys), before the page shows: the layer makes its controls the
// first time.
extern "C" EMSCRIPTEN_KEEPALIVE void lrc_page_chosen(int control, int index) {
    const auto &choices = web_backend::pageChoices();
    const auto found = choices.find(control);
    if (found != choices.end() && found->second)
        found->second(index);
}

// Called by the page each time the user changes the text of the box with this handle.
extern "C" EMSCRIPTEN_KEEPALIVE void lrc_text_changed(int box) {
    const auto &changes = web_backend::textChanges();
    const auto found = changes.find(box);
    if (found == changes.end() || !found->second)
        return;
    int length = 0;
    char *text = lrc_edit_text(box, &length);
    found->second(web_backend::TakeString(text, length));
}

// Called by the page for a letter pressed with Ctrl in the window with this handle
// (lrc_take_short_cuts), in upper case.
extern "C" EMSCRIPTEN_KEEPALIVE void lrc_short_cut(int form, int key) {
    const auto &handlers = web_backend::shortCuts();
    const auto found = handlers.find(form);
    if (found == handlers.end() || !found->second || key < 'A' || key > 'Z')
        return;
    // A copy: the handler may replace itself while it runs.
    const std::function<bool(char)> handler = found->second;
    if (handler(static_cast<char>(key)))
        lrc_short_cut_taken();
}

namespace web_backend {

// --- the window ---

namespace {
// Each window's short-cut handler, by its element's handle, for lrc_short_cut.
std::map<int, std::function<bool(char)>> &shortCuts() {
    static std::map<int, std::function<bool(char)>> handlers;
    return handlers;
}
std::map<int, std::function<void(int)>> &pageChoices() {
    static std::map<int, std::function<void(int)>> reports;
    return reports;
}
std::map<int, std::function<void(const std::string &)>> &textChanges() {
    static std::map<int, std::function<void(const std::string &)>> reports;
    return reports;
}
} // namespace

// Made outside the page, which it joins when it is shown.
FormPeer::FormPeer() : Peer("main", "form", nullptr) {}

FormPeer::~FormPeer() {
    shortCuts().erase(Element());
}

void FormPeer::SetOnShortCut(std::function<bool(char key)> onShortCut) {
    shortCuts()[Element()] = std::move(onShortCut);
    lrc_install_handler_runner();
    lrc_take_short_cuts(Element());
}

void FormPeer::SetCaption(const std::string &caption) {
    lrc_set_document_title(caption.c_str());
    SetAccessibleName(caption);
}

void FormPeer::SetClientSize(int width, int height) {
    lrc_set_form_size(Element(), width, height);
}

// The page places the window: in the middle of the browser's.
void FormPeer::SetPosition(int, int) {}

// A page has no frame to resize or maximise.
void FormPeer::SetBorder(TFormBorderStyle, TBorderIcons) {}

void FormPeer::SetColor(TColor color) {
    lrc_set_background(Element(), CssColor(color).c_str());
}

// The page names its icons itself (index.html, the manifest): the page's policy refuses
// a picture made from the program's bytes.
void FormPeer::SetIcon(const std::string &) {}

void FormPeer::SetTabSequence(const std::vector<backend::ControlPeer *> &sequence) {
    std::vector<int> handles;
    handles.reserve(sequence.size());
    for (backend::ControlPeer *peer : sequence)
        handles.push_back(ElementOf(*peer));
    lrc_set_tab_sequence(handles.data(), static_cast<int>(handles.size()));
}

void FormPeer::Show() {
    lrc_show_form(Element());
}

// --- the page control ---

PageControlPeer::PageControlPeer(const backend::ControlPeer &parent,
                                 const backend::PageControlState &state)
    : Peer("div", "pagecontrol", &parent), tabList_(MakeElement("div", "tabs")),
      body_(MakeElement("div", "pages")) {
    lrc_make_page_control(Element(), tabList_, body_);
    pageChoices()[Element()] = state.onPageChanged;
    Made(state);
}

PageControlPeer::~PageControlPeer() {
    pageChoices().erase(Element());
    DestroyElement(body_);
    DestroyElement(tabList_);
}

void PageControlPeer::AddPage(int page, const std::string &caption) {
    lrc_add_page(Element(), tabList_, page, caption.c_str());
}

void PageControlPeer::SetPageCaption(int index, const std::string &caption) {
    lrc_set_page_caption(Element(), index, caption.c_str());
}

void PageControlPeer::SetActivePageIndex(int index) {
    lrc_select_page(Element(), index);
}

TabSheetPeer::TabSheetPeer(PageControlPeer &pages, const backend::CaptionedState &state)
    : Peer("div", "page", &pages) {
    SetFont(state.font);
    if (!state.enabled)
        SetEnabled(false);
    pages.AddPage(Element(), state.caption);
}

// --- group boxes, labels ---

namespace {

void setText(int element, const std::string &text) {
    lrc_set_text(element, text.data(), static_cast<int>(text.size()));
}

} // namespace

GroupBoxPeer::GroupBoxPeer(const backend::ControlPeer &parent, const backend::CaptionedState &state)
    : Peer("div", "groupbox", &parent), fieldset_(MakeElement("fieldset", "frame")),
      legend_(MakeElement("legend", "caption")) {
    lrc_make_group_box(Element(), fieldset_, legend_);
    SetCaption(state.caption);
    Made(state);
}

GroupBoxPeer::~GroupBoxPeer() {
    DestroyElement(legend_);
    DestroyElement(fieldset_);
}

void GroupBoxPeer::SetCaption(const std::string &caption) {
    setText(legend_, caption);
}

LabelPeer::LabelPeer(const backend::ControlPeer &parent, const backend::LabelState &state)
    : Peer("label", "label", &parent) {
    SetCaption(state.caption);
    if (state.wordWrap)
        SetWordWrap(true);
    Made(state);
}

void LabelPeer::SetCaption(const std::string &caption) {
    setText(Element(), caption);
}

void LabelPeer::SetFocusControl(backend::ControlPeer *control) {
    lrc_set_label_target(Element(), control ? ElementOf(*control) : 0);
}

void LabelPeer::SetWordWrap(bool wrap) {
    lrc_set_label_wrap(Element(), wrap);
}

// --- input boxes ---

template <typename Interface>
TextBoxPeer<Interface>::TextBoxPeer(const char *tag, const char *kind,
                                    const backend::ControlPeer &parent,
                                    const backend::TextBoxState &state, void (*make)(int))
    : Peer<Interface>(tag, kind, &parent) {
    make(this->Element());
    SetText(state.text);
    if (state.readOnly)
        SetReadOnly(true);
    textChanges()[this->Element()] = state.onTextChanged;
    this->Made(state);
}

template <typename Interface> TextBoxPeer<Interface>::~TextBoxPeer() {
    textChanges().erase(this->Element());
}

template <typename Interface> void TextBoxPeer<Interface>::SetText(const std::string &text) {
    lrc_set_edit_text(this->Element(), text.data(), static_cast<int>(text.size()));
}

template <typename Interface> void TextBoxPeer<Interface>::SetReadOnly(bool readOnly) {
    lrc_set_edit_read_only(this->Element(), readOnly, readOnly ? CssColor(clBtnFace).c_str() : "");
}

template class TextBoxPeer<backend::EditPeer>;
template class TextBoxPeer<backend::MemoPeer>;

EditPeer::EditPeer(const backend::ControlPeer &parent, const backend::TextBoxState &state)
    : TextBoxPeer("input", "edit", parent, state, lrc_make_edit) {}

MemoPeer::MemoPeer(const backend::ControlPeer &parent, const backend::TextBoxState &state)
    : TextBoxPeer("textarea", "memo", parent, state, lrc_make_memo) {}

// --- the button ---

namespace {

void setHandler(int element, std::function<void()> handler) {
    if (State *state = CurrentState())
        state->handlers[element] = std::move(handler);
}

void forgetHandler(int element) {
    if (State *state = CurrentState()) {
        state->handlers.erase(element);
        state->mouseDownHandlers.erase(element);
    }
}

} // namespace

ButtonPeer::ButtonPeer(const backend::ControlPeer &parent, const backend::ButtonState &state)
    : Peer("button", "button", &parent) {
    lrc_install_handler_runner();
    lrc_make_button(Element());
    SetCaption(state.caption);
    setHandler(Element(), state.onClick);
    Made(state);
}

ButtonPeer::~ButtonPeer() {
    forgetHandler(Element());
}

void ButtonPeer::SetCaption(const std::string &caption) {
    setText(Element(), caption);
}

// --- the combo box ---

ComboBoxPeer::ComboBoxPeer(const backend::ControlPeer &parent, const backend::ComboBoxState &state)
    : Peer("select", "combobox", &parent) {
    lrc_install_handler_runner();
    lrc_make_combo_box(Element());
    SetItems(state.items);
    SetItemIndex(state.itemIndex);
    setHandler(Element(), [list = Element(), onChosen = state.onChosen] {
        if (onChosen)
            onChosen(lrc_combo_box_index(list));
    });
    Made(state);
}

ComboBoxPeer::~ComboBoxPeer() {
    forgetHandler(Element());
}

void ComboBoxPeer::SetItems(const std::vector<TComboItem> &items) {
    lrc_clear_combo_box(Element());
    for (const TComboItem &item : items)
        lrc_add_combo_entry(Element(), item.Short.data(), static_cast<int>(item.Short.size()),
                            item.Whole.data(), static_cast<int>(item.Whole.size()));
    // A browser selects the first option of a list that had none.
    SetItemIndex(-1);
}

void ComboBoxPeer::SetItemIndex(int index) {
    lrc_set_combo_box_index(Element(), index);
}

// --- the image ---

void CanvasPeer::SetPicture(const display::List &picture) {
    ShowPicture(image_.Element(), picture);
}

ImagePeer::ImagePeer(const backend::ControlPeer &parent, const backend::ImageState &state)
    : Peer("canvas", "image", &parent), canvas_(*this) {
    MakeCanvas(Element());
    if (State *current = CurrentState())
        current->mouseDownHandlers[Element()] = state.onMouseDown;
    lrc_install_handler_runner();
    lrc_listen_for_pointer(Element());
    Made(state);
    if (state.picture)
        Canvas().SetPicture(*state.picture);
}

ImagePeer::~ImagePeer() {
    forgetHandler(Element());
}

backend::CanvasPeer &ImagePeer::Canvas() {
    if (!hasPicture_) {
        canvas_.SetPicture({});
        hasPicture_ = true;
    }
    return canvas_;
}

} // namespace web_backend
