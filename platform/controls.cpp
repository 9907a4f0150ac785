#include "platform/controls.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/events.h"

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

TControl::TControl(TComponent *owner, std::unique_ptr<backend::ControlPeer> peer)
    : TComponent(owner), peer_(std::move(peer)) {
    peer_->SetFont(font_);
}

TControl::~TControl() {
    if (parent_)
        std::erase(parent_->controls_, this);
}

void TControl::SetParent(TWinControl *parent) {
    if (parent_ == parent)
        return;
    if (parent_)
        std::erase(parent_->controls_, this);
    parent_ = parent;
    if (!parent_) {
        peer_->Detach();
        return;
    }
    parent_->controls_.push_back(this);
    if (parentFont_)
        applyFont(parent_->Font());
    parent_->InsertControl(*this);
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

void TControl::applyFont(const TFont &font) {
    font_ = font;
    peer_->SetFont(font_);
    if (auto *container = dynamic_cast<TWinControl *>(this))
        for (TControl *child : container->controls_)
            if (child->parentFont_)
                child->applyFont(font_);
}

// --- TWinControl ---

TWinControl::~TWinControl() {
    // The owned components go first, while this control's child list still exists for
    // them to leave; children owned elsewhere are merely let go.
    DestroyComponents();
    for (TControl *child : controls_)
        child->parent_ = nullptr;
}

void TWinControl::InsertControl(TControl &control) {
    Peer().InsertChild(control.Peer());
}

// --- TForm ---

TForm::TForm(TComponent *owner) : TWinControl(owner, backend::NewFormPeer()) {
    Peer().SetBorder(borderStyle_, borderIcons_);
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

void TForm::Show() {
    Peer().Show();
}

// --- TPageControl and TTabSheet ---

TPageControl::TPageControl(TComponent *owner) : TWinControl(owner, backend::NewPageControlPeer()) {}

backend::PageControlPeer &TPageControl::Peer() const {
    return PeerAs<backend::PageControlPeer>();
}

void TPageControl::InsertControl(TControl &control) {
    auto *sheet = dynamic_cast<TTabSheet *>(&control);
    if (!sheet) {
        TWinControl::InsertControl(control);
        return;
    }
    pages_.push_back(sheet);
    Peer().AddPage(sheet->Peer(), sheet->Caption());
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

TTabSheet::TTabSheet(TComponent *owner) : TWinControl(owner, backend::NewTabSheetPeer()) {}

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

// --- TGroupBox, TLabel, TEdit, TButton ---

TGroupBox::TGroupBox(TComponent *owner) : TWinControl(owner, backend::NewGroupBoxPeer()) {}

void TGroupBox::ShowCaption(const std::string &caption) {
    PeerAs<backend::GroupBoxPeer>().SetCaption(caption);
}

TLabel::TLabel(TComponent *owner) : TControl(owner, backend::NewLabelPeer()) {}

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

TEdit::TEdit(TComponent *owner) : TWinControl(owner, backend::NewEditPeer()) {}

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

TButton::TButton(TComponent *owner) : TWinControl(owner, backend::NewButtonPeer()) {
    PeerAs<backend::ButtonPeer>().SetOnClick([this] { Click(); });
}

void TButton::ShowCaption(const std::string &caption) {
    PeerAs<backend::ButtonPeer>().SetCaption(caption);
}

void TButton::Click() {
    if (OnClick)
        DispatchEvent([this] { OnClick(this); });
}

// --- TImage ---

TImage::TImage(TComponent *owner) : TControl(owner, backend::NewImagePeer()) {}

TImage::~TImage() = default;

TCanvas &TImage::Canvas() {
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(PeerAs<backend::ImagePeer>().Canvas());
    return *canvas_;
}

bool TImage::HasPicture() const {
    return PeerAs<backend::ImagePeer>().HasPicture();
}
