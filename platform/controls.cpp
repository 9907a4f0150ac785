#include "platform/controls.h"

#include <algorithm>
#include <stdexcept>

#include "platform/backend.h"
#include "platform/events.h"
#include "platform/form_classes.h"

// --- TComponent ---

TComponent::TComponent(TComponent *owner) : owner_(owner) {
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_)
        std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent *newest = components_.back();
        components_.pop_back();
        newest->owner_ = nullptr;
        delete newest;
    }
}

TComponent *TComponent::FindComponent(std::string_view name) const {
    for (TComponent *component : components_)
        if (component->Name == name)
            return component;
    return nullptr;
}

// --- TControl ---

TControl::TControl(TComponent *owner, TWinControl *parent,
                   std::unique_ptr<backend::ControlPeer> peer)
    : TComponent(owner), peer_(std::move(peer)), parent_(parent) {
    if (parent_) {
        parent_->controls_.push_back(this);
        font_ = parent_->Font();
    }
    if (peer_)
        peer_->SetFont(font_);
}

TControl::~TControl() {
    if (parent_)
        std::erase(parent_->controls_, this);
}

backend::ControlPeer &TControl::Peer() const {
    if (!peer_)
        throw std::logic_error(ClassName() + " " + Name +
                               " has no window yet: its page has never been shown");
    return *peer_;
}

void TControl::Show() {
    // Where the container is not on screen yet, the control comes with it.
    if (parent_ && parent_->ShowsChildren() && !peer_) {
        makePeer();
        if (TForm *form = formOf())
            form->PeersMade();
    }
}

TForm *TControl::formOf() {
    TControl *top = this;
    while (top->parent_)
        top = top->parent_;
    return dynamic_cast<TForm *>(top);
}

void TControl::fillState(backend::ControlState &state) const {
    state.left = left_;
    state.top = top_;
    state.width = width_;
    state.height = height_;
    state.font = font_;
    state.enabled = enabledInWindow();
    state.accessibleName = accessibleName_;
}

void TControl::makePeer() {
    peer_ = MakePeer(parent_->Peer());
    if (auto *container = dynamic_cast<TWinControl *>(this))
        container->MakeChildPeers();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (peer_)
        peer_->SetBounds(left, top, width, height);
}

void TControl::SetFont(const TFont &font) {
    parentFont_ = false;
    applyFont(font);
}

void TControl::SetAccessibleName(const std::string &name) {
    accessibleName_ = name;
    if (peer_)
        peer_->SetAccessibleName(name);
}

void TControl::SetCaption(const std::string &caption) {
    caption_ = caption;
    ShowCaption(caption);
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    applyEnabled();
}

bool TControl::enabledInWindow() const {
    return enabled_ && (!parent_ || parent_->enabledInWindow());
}

void TControl::applyEnabled() {
    if (peer_)
        peer_->SetEnabled(enabledInWindow());
    if (auto *container = dynamic_cast<TWinControl *>(this))
        for (TControl *child : container->controls_)
            child->applyEnabled();
}

void TControl::applyFont(const TFont &font) {
    font_ = font;
    if (peer_)
        peer_->SetFont(font_);
    if (auto *container = dynamic_cast<TWinControl *>(this))
        for (TControl *child : container->controls_)
            if (child->parentFont_)
                child->applyFont(font_);
}

namespace {

// What a layout may set on every control. The bounds wait until all the control's
// properties are read (LayoutReading).
constexpr LayoutProperty kControlProperties[] = {
    {"Caption", SetProperty<&TControl::SetCaption, LayoutText>},
    {"Font", SetProperty<&TControl::SetFont, LayoutFont>},
    {"Enabled", SetProperty<&TControl::SetEnabled, LayoutBoolean>},
    {"Left", GatherBound<&LayoutReading::left>},
    {"Top", GatherBound<&LayoutReading::top>},
    {"Width", GatherBound<&LayoutReading::width>},
    {"Height", GatherBound<&LayoutReading::height>},
};
} // namespace

const ControlClass kControlClass("TControl", nullptr, kControlProperties);

// --- TWinControl ---

TWinControl::~TWinControl() {
    // The owned components go first, while this control's child list still exists for
    // them to leave; children owned elsewhere are merely let go.
    DestroyComponents();
    for (TControl *child : controls_)
        child->parent_ = nullptr;
}

void TWinControl::MakeChildPeers() {
    if (!ShowsChildren())
        return;
    // A copy: a control made may not change the list, but a handler run by a backend
    // while it makes one could.
    const std::vector<TControl *> children = controls_;
    for (TControl *child : children)
        if (!child->peer_)
            child->makePeer();
}

namespace {

constexpr LayoutProperty kWinControlProperties[] = {
    {"TabOrder", SetProperty<&TWinControl::SetTabOrder, LayoutInteger>},
};
} // namespace

const ControlClass kWinControlClass("TWinControl", &kControlClass, kWinControlProperties);

// --- TForm ---

TForm::TForm(TComponent *owner) : TWinControl(owner, nullptr, backend::NewFormPeer()) {
    Peer().SetBorder(borderStyle_, borderIcons_);
    Peer().SetOnShortCut([this](char key) { return ShortCut(key); });
}

std::unique_ptr<backend::ControlPeer> TForm::MakePeer(backend::ControlPeer &) {
    // Made with the form, never again.
    return nullptr;
}

void TForm::Show() {
    if (!shown_) {
        shown_ = true;
        MakeChildPeers();
        PeersMade();
    }
    Peer().Show();
}

namespace {

void linkLabels(TWinControl &parent, std::vector<TLabel *> &labels) {
    for (TControl *child : parent.Controls()) {
        if (auto *label = dynamic_cast<TLabel *>(child))
            labels.push_back(label);
        if (auto *container = dynamic_cast<TWinControl *>(child))
            linkLabels(*container, labels);
    }
}

} // namespace

void TForm::PeersMade() {
    std::vector<TLabel *> labels;
    linkLabels(*this, labels);
    for (TLabel *label : labels)
        label->linkFocusControl();
    if (tabOrderWanted_)
        UpdateTabOrder();
}

bool TForm::ShortCut(char key) {
    bool handled = false;
    if (OnShortCut)
        DispatchEvent([this, key, &handled] { OnShortCut(this, key, handled); });
    return handled;
}

backend::FormPeer &TForm::Peer() const {
    return PeerAs<backend::FormPeer>();
}

void TForm::ShowCaption(const std::string &caption) {
    Peer().SetCaption(caption);
}

void TForm::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    Peer().SetClientSize(width, height);
}

void TForm::SetPosition(int left, int top) {
    frameLeft_ = left;
    frameTop_ = top;
    Peer().SetPosition(left, top);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    Peer().SetBorder(borderStyle_, borderIcons_);
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    Peer().SetBorder(borderStyle_, borderIcons_);
}

void TForm::SetColor(TColor color) {
    color_ = color;
    Peer().SetColor(color);
}

void TForm::SetIcon(const std::string &resourceName) {
    icon_ = resourceName;
    Peer().SetIcon(resourceName);
}

namespace {

TFormBorderStyle borderStyleNamed(const FormValue &value) {
    return LayoutName<TFormBorderStyle>(value, {{"bsSingle", TFormBorderStyle::bsSingle},
                                                {"bsSizeable", TFormBorderStyle::bsSizeable}});
}

TBorderIcons borderIconsNamed(const FormValue &value) {
    return LayoutNameSet<TBorderIcons>(
        value,
        {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}});
}

// A form is placed by its frame's corner and sized by its client area; a layout is read
// into one, never makes one.
constexpr LayoutProperty kFormProperties[] = {
    {"Caption", SetProperty<&TControl::SetCaption, LayoutText>},
    {"Font", SetProperty<&TControl::SetFont, LayoutFont>},
    {"Left", GatherBound<&LayoutReading::left>},
    {"Top", GatherBound<&LayoutReading::top>},
    {"ClientWidth", GatherBound<&LayoutReading::width>},
    {"ClientHeight", GatherBound<&LayoutReading::height>},
    {"BorderStyle", SetProperty<&TForm::SetBorderStyle, borderStyleNamed>},
    {"BorderIcons", SetProperty<&TForm::SetBorderIcons, borderIconsNamed>},
    {"Color", SetProperty<&TForm::SetColor, LayoutColor>},
    {"Icon", SetProperty<&TForm::SetIcon, LayoutText>},
};
} // namespace

const ControlClass kFormClass("TForm", nullptr, kFormProperties);

namespace {

void collectTabStops(const TWinControl &parent, std::vector<backend::ControlPeer *> &stops) {
    std::vector<TControl *> children = parent.Controls();
    std::stable_sort(children.begin(), children.end(),
                     [](TControl *a, TControl *b) { return a->TabOrder() < b->TabOrder(); });
    for (TControl *child : children) {
        // A control not made yet is not on screen for Tab to reach, nor what it holds.
        if (!child->HasPeer())
            continue;
        if (child->Peer().TakesTabFocus())
            stops.push_back(&child->Peer());
        if (auto *container = dynamic_cast<TWinControl *>(child))
            collectTabStops(*container, stops);
    }
}

} // namespace

void TForm::UpdateTabOrder() {
    tabOrderWanted_ = true;
    std::vector<backend::ControlPeer *> stops;
    collectTabStops(*this, stops);
    Peer().SetTabSequence(stops);
}

// --- TPageControl and TTabSheet ---

TPageControl::TPageControl(TComponent *owner, TWinControl &parent) : TWinControl(owner, &parent) {}

backend::PageControlPeer &TPageControl::Peer() const {
    return PeerAs<backend::PageControlPeer>();
}

std::unique_ptr<backend::ControlPeer> TPageControl::MakePeer(backend::ControlPeer &parent) {
    auto state = StateOf<backend::PageControlState>();
    state.onPageChanged = [this](int index) {
        if (index < 0 || index >= static_cast<int>(pages_.size()))
            return;
        activeIndex_ = index;
        pageShown(index);
    };
    return backend::NewPageControlPeer(parent, state);
}

void TPageControl::MakeChildPeers() {
    // Every page has its tab from the start; only the page shown gets its controls.
    for (TTabSheet *page : pages_)
        if (!page->HasPeer())
            page->peer_ = page->MakePeer(Peer());
    if (activeIndex_ > 0)
        Peer().SetActivePageIndex(activeIndex_);
    if (activeIndex_ >= 0)
        pageShown(activeIndex_);
}

void TPageControl::pageShown(int index) {
    TTabSheet &page = *pages_[static_cast<std::size_t>(index)];
    if (page.everShown_ || !page.HasPeer())
        return;
    page.everShown_ = true;
    page.MakeChildPeers();
    if (TForm *form = formOf())
        form->PeersMade();
}

TTabSheet *TPageControl::ActivePage() const {
    return activeIndex_ >= 0 && activeIndex_ < static_cast<int>(pages_.size())
               ? pages_[static_cast<std::size_t>(activeIndex_)]
               : nullptr;
}

void TPageControl::SetActivePage(TTabSheet *page) {
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    if (found == pages_.end())
        return;
    activeIndex_ = static_cast<int>(found - pages_.begin());
    if (!HasPeer())
        return;
    // Its controls are made before it comes on screen, so they are first drawn in place.
    pageShown(activeIndex_);
    Peer().SetActivePageIndex(activeIndex_);
}

namespace {

constexpr LayoutProperty kPageControlProperties[] = {
    {"ActivePage",
     [](TComponent &c, const FormValue &v, LayoutReading &r) {
         auto &pages = static_cast<TPageControl &>(c);
         // The pages are read after their page control's properties.
         r.deferred.push_back([&pages, &form = r.form, pageName = LayoutText(v)] {
             auto *page = dynamic_cast<TTabSheet *>(form.FindComponent(pageName));
             if (!page || page->Parent() != &pages)
                 throw EFormError("Error reading " + pages.Name + ".ActivePage: no page " +
                                  pageName + " in " + pages.Name);
             pages.SetActivePage(page);
         });
     }},
};
} // namespace

const ControlClass kPageControlClass("TPageControl", &kWinControlClass, kPageControlProperties,
                                     MakeControl<TPageControl>);

TTabSheet::TTabSheet(TComponent *owner, TPageControl &pages) : TWinControl(owner, &pages) {
    pages.pages_.push_back(this);
    if (pages.activeIndex_ < 0)
        pages.activeIndex_ = 0;
    // A page control already on screen gives the new page its tab at once.
    if (pages.HasPeer())
        peer_ = MakePeer(pages.Peer());
}

TTabSheet::~TTabSheet() {
    if (auto *pages = dynamic_cast<TPageControl *>(Parent())) {
        std::erase(pages->pages_, this);
        const int count = static_cast<int>(pages->pages_.size());
        pages->activeIndex_ = std::min(pages->activeIndex_, count - 1);
    }
}

std::unique_ptr<backend::ControlPeer> TTabSheet::MakePeer(backend::ControlPeer &parent) {
    auto state = StateOf<backend::CaptionedState>();
    state.caption = Caption();
    return backend::NewTabSheetPeer(static_cast<backend::PageControlPeer &>(parent), state);
}

int TTabSheet::PageIndex() const {
    auto *pages = dynamic_cast<TPageControl *>(Parent());
    if (!pages)
        return -1;
    const auto found = std::find(pages->pages_.begin(), pages->pages_.end(), this);
    return found == pages->pages_.end() ? -1 : static_cast<int>(found - pages->pages_.begin());
}

void TTabSheet::ShowCaption(const std::string &caption) {
    if (const int index = PageIndex(); index >= 0 && HasPeer())
        static_cast<TPageControl *>(Parent())->Peer().SetPageCaption(index, caption);
}

const ControlClass kTabSheetClass("TTabSheet", &kWinControlClass, {},
                                  // Only ever made in a page control: the rule below says so.
                                  [](const ControlPlace &place) -> TControl * {
                                      return new TTabSheet(
                                          place.owner, static_cast<TPageControl &>(place.parent));
                                  },
                                  [](const TWinControl &parent) -> const char * {
                                      return dynamic_cast<const TPageControl *>(&parent)
                                                 ? nullptr
                                                 : "a TTabSheet belongs in a TPageControl";
                                  });

// --- TGroupBox, TLabel, TEdit, TButton ---

TGroupBox::TGroupBox(TComponent *owner, TWinControl &parent) : TWinControl(owner, &parent) {}

std::unique_ptr<backend::ControlPeer> TGroupBox::MakePeer(backend::ControlPeer &parent) {
    auto state = StateOf<backend::CaptionedState>();
    state.caption = Caption();
    return backend::NewGroupBoxPeer(parent, state);
}

void TGroupBox::ShowCaption(const std::string &caption) {
    if (auto *peer = PeerIf<backend::GroupBoxPeer>())
        peer->SetCaption(caption);
}

const ControlClass kGroupBoxClass("TGroupBox", &kWinControlClass, {}, MakeControl<TGroupBox>);

TLabel::TLabel(TComponent *owner, TWinControl &parent) : TControl(owner, &parent) {}

std::unique_ptr<backend::ControlPeer> TLabel::MakePeer(backend::ControlPeer &parent) {
    auto state = StateOf<backend::LabelState>();
    state.caption = Caption();
    state.wordWrap = wordWrap_;
    return backend::NewLabelPeer(parent, state);
}

void TLabel::ShowCaption(const std::string &caption) {
    if (auto *peer = PeerIf<backend::LabelPeer>())
        peer->SetCaption(caption);
}

void TLabel::SetFocusControl(TWinControl *control) {
    focusControl_ = control;
    linkFocusControl();
}

void TLabel::linkFocusControl() {
    auto *peer = PeerIf<backend::LabelPeer>();
    if (!peer)
        return;
    // The named control may be made after the label, in the same page or another.
    backend::ControlPeer *target =
        focusControl_ && focusControl_->HasPeer() ? &focusControl_->Peer() : nullptr;
    if (target == linked_)
        return;
    linked_ = target;
    peer->SetFocusControl(target);
}

void TLabel::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    if (auto *peer = PeerIf<backend::LabelPeer>())
        peer->SetWordWrap(wrap);
}

namespace {

constexpr LayoutProperty kLabelProperties[] = {
    {"WordWrap", SetProperty<&TLabel::SetWordWrap, LayoutBoolean>},
    {"FocusControl",
     [](TComponent &c, const FormValue &v, LayoutReading &r) {
         auto &label = static_cast<TLabel &>(c);
         // The named control may come later in the layout.
         r.deferred.push_back([&label, &form = r.form, targetName = LayoutText(v)] {
             auto *target = dynamic_cast<TWinControl *>(form.FindComponent(targetName));
             if (!target)
                 throw EFormError("Error reading " + label.Name + ".FocusControl: no control " +
                                  targetName);
             label.SetFocusControl(target);
         });
     }},
};
} // namespace

const ControlClass kLabelClass("TLabel", &kControlClass, kLabelProperties, MakeControl<TLabel>);

TEdit::TEdit(TComponent *owner, TWinControl &parent) : TWinControl(owner, &parent) {}

std::unique_ptr<backend::ControlPeer> TEdit::MakePeer(backend::ControlPeer &parent) {
    auto state = StateOf<backend::TextBoxState>();
    state.text = text_;
    state.readOnly = readOnly_;
    state.onTextChanged = [this](const std::string &text) { text_ = text; };
    return backend::NewEditPeer(parent, state);
}

void TEdit::SetText(const std::string &text) {
    text_ = text;
    if (auto *peer = PeerIf<backend::EditPeer>())
        peer->SetText(text);
}

void TEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (auto *peer = PeerIf<backend::EditPeer>())
        peer->SetReadOnly(readOnly);
}

namespace {

constexpr LayoutProperty kEditProperties[] = {
    {"Text", SetProperty<&TEdit::SetText, LayoutText>},
    {"ReadOnly", SetProperty<&TEdit::SetReadOnly, LayoutBoolean>},
};
} // namespace

const ControlClass kEditClass("TEdit", &kWinControlClass, kEditProperties, MakeControl<TEdit>);

TButton::TButton(TComponent *owner, TWinControl &parent) : TWinControl(owner, &parent) {}

std::unique_ptr<backend::ControlPeer> TButton::MakePeer(backend::ControlPeer &parent) {
    auto state = StateOf<backend::ButtonState>();
    state.caption = Caption();
    state.onClick = [this] { Click(); };
    return backend::NewButtonPeer(parent, state);
}

void TButton::ShowCaption(const std::string &caption) {
    if (auto *peer = PeerIf<backend::ButtonPeer>())
        peer->SetCaption(caption);
}

void TButton::Click() {
    if (OnClick)
        DispatchEvent([this] { OnClick(this); });
}

const ControlClass kButtonClass("TButton", &kWinControlClass, {}, MakeControl<TButton>);

// --- TImage ---

TImage::TImage(TComponent *owner, TWinControl &parent) : TControl(owner, &parent) {}

TImage::~TImage() = default;

std::unique_ptr<backend::ControlPeer> TImage::MakePeer(backend::ControlPeer &parent) {
    auto state = StateOf<backend::ImageState>();
    if (canvas_)
        state.picture = &canvas_->Shown();
    state.onMouseDown = [this](TMouseButton button, int x, int y) { MouseDown(button, x, y); };
    return backend::NewImagePeer(parent, state);
}

TCanvas &TImage::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<TCanvas>([this](const display::List &picture) {
            if (auto *peer = PeerIf<backend::ImagePeer>())
                peer->Canvas().SetPicture(picture);
        });
        // The picture, white, is there from its first use.
        if (auto *peer = PeerIf<backend::ImagePeer>())
            peer->Canvas();
    }
    return *canvas_;
}

void TImage::MouseDown(TMouseButton button, int x, int y) {
    if (OnMouseDown)
        DispatchEvent([this, button, x, y] { OnMouseDown(this, button, x, y); });
}

const ControlClass kImageClass("TImage", &kControlClass, {}, MakeControl<TImage>);
