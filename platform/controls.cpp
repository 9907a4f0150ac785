#include "platform/controls.h"

#include <algorithm>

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
    peer_->SetFont(font_);
    if (parent_ && !parent_->enabledInWindow())
        peer_->SetEnabled(false);
}

TControl::~TControl() {
    if (parent_)
        std::erase(parent_->controls_, this);
}

void TControl::Show() {
    peer_->Show();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    peer_->SetBounds(left, top, width, height);
}

void TControl::SetFont(const TFont &font) {
    parentFont_ = false;
    applyFont(font);
}

void TControl::SetAccessibleName(const std::string &name) {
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
    peer_->SetEnabled(enabledInWindow());
    if (auto *container = dynamic_cast<TWinControl *>(this))
        for (TControl *child : container->controls_)
            child->applyEnabled();
}

void TControl::applyFont(const TFont &font) {
    font_ = font;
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
    Peer().SetColor(color);
}

void TForm::SetIcon(const std::string &resourceName) {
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
        if (child->Peer().TakesTabFocus())
            stops.push_back(&child->Peer());
        if (auto *container = dynamic_cast<TWinControl *>(child))
            collectTabStops(*container, stops);
    }
}

} // namespace

void TForm::UpdateTabOrder() {
    std::vector<backend::ControlPeer *> stops;
    collectTabStops(*this, stops);
    Peer().SetTabSequence(stops);
}

// --- TPageControl and TTabSheet ---

TPageControl::TPageControl(TComponent *owner, TWinControl &parent)
    : TWinControl(owner, &parent, backend::NewPageControlPeer(parent.Peer())) {}

backend::PageControlPeer &TPageControl::Peer() const {
    return PeerAs<backend::PageControlPeer>();
}

TTabSheet *TPageControl::ActivePage() const {
    const int index = Peer().ActivePageIndex();
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[index] : nullptr;
}

void TPageControl::SetActivePage(TTabSheet *page) {
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    if (found != pages_.end())
        Peer().SetActivePageIndex(static_cast<int>(found - pages_.begin()));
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

TTabSheet::TTabSheet(TComponent *owner, TPageControl &pages)
    : TWinControl(owner, &pages, backend::NewTabSheetPeer(pages.Peer())) {
    pages.pages_.push_back(this);
}

TTabSheet::~TTabSheet() {
    if (auto *pages = dynamic_cast<TPageControl *>(Parent()))
        std::erase(pages->pages_, this);
}

int TTabSheet::PageIndex() const {
    auto *pages = dynamic_cast<TPageControl *>(Parent());
    if (!pages)
        return -1;
    const auto found = std::find(pages->pages_.begin(), pages->pages_.end(), this);
    return found == pages->pages_.end() ? -1 : static_cast<int>(found - pages->pages_.begin());
}

void TTabSheet::ShowCaption(const std::string &caption) {
    if (const int index = PageIndex(); index >= 0)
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

TGroupBox::TGroupBox(TComponent *owner, TWinControl &parent)
    : TWinControl(owner, &parent, backend::NewGroupBoxPeer(parent.Peer())) {}

void TGroupBox::ShowCaption(const std::string &caption) {
    PeerAs<backend::GroupBoxPeer>().SetCaption(caption);
}

const ControlClass kGroupBoxClass("TGroupBox", &kWinControlClass, {}, MakeControl<TGroupBox>);

TLabel::TLabel(TComponent *owner, TWinControl &parent)
    : TControl(owner, &parent, backend::NewLabelPeer(parent.Peer())) {}

void TLabel::ShowCaption(const std::string &caption) {
    PeerAs<backend::LabelPeer>().SetCaption(caption);
}

void TLabel::SetFocusControl(TWinControl *control) {
    PeerAs<backend::LabelPeer>().SetFocusControl(control ? &control->Peer() : nullptr);
}

void TLabel::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    PeerAs<backend::LabelPeer>().SetWordWrap(wrap);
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

TEdit::TEdit(TComponent *owner, TWinControl &parent)
    : TWinControl(owner, &parent, backend::NewEditPeer(parent.Peer())) {}

std::string TEdit::Text() const {
    return PeerAs<backend::EditPeer>().Text();
}

void TEdit::SetText(const std::string &text) {
    PeerAs<backend::EditPeer>().SetText(text);
}

void TEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    PeerAs<backend::EditPeer>().SetReadOnly(readOnly);
}

namespace {

constexpr LayoutProperty kEditProperties[] = {
    {"Text", SetProperty<&TEdit::SetText, LayoutText>},
    {"ReadOnly", SetProperty<&TEdit::SetReadOnly, LayoutBoolean>},
};
} // namespace

const ControlClass kEditClass("TEdit", &kWinControlClass, kEditProperties, MakeControl<TEdit>);

TButton::TButton(TComponent *owner, TWinControl &parent)
    : TWinControl(owner, &parent, backend::NewButtonPeer(parent.Peer())) {
    PeerAs<backend::ButtonPeer>().SetOnClick([this] { Click(); });
}

void TButton::ShowCaption(const std::string &caption) {
    PeerAs<backend::ButtonPeer>().SetCaption(caption);
}

void TButton::Click() {
    if (OnClick)
        DispatchEvent([this] { OnClick(this); });
}

const ControlClass kButtonClass("TButton", &kWinControlClass, {}, MakeControl<TButton>);

// --- TImage ---

TImage::TImage(TComponent *owner, TWinControl &parent)
    : TControl(owner, &parent, backend::NewImagePeer(parent.Peer())) {
    PeerAs<backend::ImagePeer>().SetOnMouseDown(
        [this](TMouseButton button, int x, int y) { MouseDown(button, x, y); });
}

TImage::~TImage() = default;

TCanvas &TImage::Canvas() {
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(PeerAs<backend::ImagePeer>().Canvas());
    return *canvas_;
}

void TImage::MouseDown(TMouseButton button, int x, int y) {
    if (OnMouseDown)
        DispatchEvent([this, button, x, y] { OnMouseDown(this, button, x, y); });
}

const ControlClass kImageClass("TImage", &kControlClass, {}, MakeControl<TImage>);
