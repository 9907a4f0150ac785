#pragma once

// The control peers of the web backend, one element of the page each; the factories
// (web_factories.cpp) make them.

#include <functional>
#include <string>
#include <vector>

#include "platform/web/web_window.h"

namespace web_backend {

// The window: a box of the layout's size in the page, titled by the document's title,
// scaled down to fit a smaller screen.
class FormPeer : public Peer<backend::FormPeer> {
  public:
    FormPeer();
    ~FormPeer() override;
    void SetCaption(const std::string &caption) override;
    void SetClientSize(int width, int height) override;
    void SetPosition(int left, int top) override;
    void SetBorder(TFormBorderStyle style, TBorderIcons icons) override;
    void SetColor(TColor color) override;
    void SetIcon(const std::string &resourceName) override;
    void SetTabSequence(const std::vector<backend::ControlPeer *> &sequence) override;
    void SetOnShortCut(std::function<bool(char key)> onShortCut) override;
    void Show() override;
};

// A WAI-ARIA tab list over a body that holds the pages.
class PageControlPeer : public Peer<backend::PageControlPeer> {
  public:
    PageControlPeer(const backend::ControlPeer &parent, const backend::PageControlState &state);
    ~PageControlPeer() override;
    int ClientElement() const override { return body_; }
    bool TakesTabFocus() const override { return true; }
    // Gives page, made in the body, its tab, the last.
    void AddPage(int page, const std::string &caption);
    void SetPageCaption(int index, const std::string &caption) override;
    void SetActivePageIndex(int index) override;

  private:
    int tabList_;
    int body_;
};

class TabSheetPeer : public Peer<backend::ControlPeer> {
  public:
    TabSheetPeer(PageControlPeer &pages, const backend::CaptionedState &state);
    // A page fills its page control's body.
    void SetBounds(int, int, int, int) override {}
};

// A fieldset, whose legend sits on its frame line as a Windows group box's caption does.
class GroupBoxPeer : public Peer<backend::GroupBoxPeer> {
  public:
    GroupBoxPeer(const backend::ControlPeer &parent, const backend::CaptionedState &state);
    ~GroupBoxPeer() override;
    int ClientElement() const override { return fieldset_; }
    void SetCaption(const std::string &caption) override;

  private:
    int fieldset_;
    int legend_;
};

class LabelPeer : public Peer<backend::LabelPeer> {
  public:
    LabelPeer(const backend::ControlPeer &parent, const backend::LabelState &state);
    void SetCaption(const std::string &caption) override;
    void SetFocusControl(backend::ControlPeer *control) override;
    void SetWordWrap(bool wrap) override;
};

// An input box of one line or of several, which tells the layer each change the user makes
// to its text.
template <typename Interface> class TextBoxPeer : public Peer<Interface> {
  public:
    ~TextBoxPeer() override;
    bool TakesTabFocus() const override { return true; }
    void SetText(const std::string &text) override;
    void SetReadOnly(bool readOnly) override;

  protected:
    // make gives the element made with the tag its behaviour.
    TextBoxPeer(const char *tag, const char *kind, const backend::ControlPeer &parent,
                const backend::TextBoxState &state, void (*make)(int element));
};

class EditPeer final : public TextBoxPeer<backend::EditPeer> {
  public:
    EditPeer(const backend::ControlPeer &parent, const backend::TextBoxState &state);
};

// A textarea, styled as the edit boxes are. Its value's lines are separated by "\n", as the
// browser normalises them.
class MemoPeer final : public TextBoxPeer<backend::MemoPeer> {
  public:
    MemoPeer(const backend::ControlPeer &parent, const backend::TextBoxState &state);
};

class ButtonPeer : public Peer<backend::ButtonPeer> {
  public:
    ButtonPeer(const backend::ControlPeer &parent, const backend::ButtonState &state);
    ~ButtonPeer() override;
    bool TakesTabFocus() const override { return true; }
    void SetCaption(const std::string &caption) override;
};

// A select element. Its options hold the entries' whole texts, which the open list shows
// (a phone's own picker too); while it is closed, the selected option is labelled with its
// short form, which the closed box shows and a screen reader gives as its value.
class ComboBoxPeer : public Peer<backend::ComboBoxPeer> {
  public:
    ComboBoxPeer(const backend::ControlPeer &parent, const backend::ComboBoxState &state);
    ~ComboBoxPeer() override;
    bool TakesTabFocus() const override { return true; }
    void SetItems(const std::vector<TComboItem> &items) override;
    void SetItemIndex(int index) override;
};

class CanvasPeer : public backend::CanvasPeer {
  public:
    explicit CanvasPeer(const ElementPeer &image) : image_(image) {}
    void SetPicture(const display::List &picture) override;

  private:
    const ElementPeer &image_;
};

// A canvas of the image's size in CSS pixels, backed by as many device pixels as the
// screen has there, so that the sketch is crisp on phones.
class ImagePeer : public Peer<backend::ImagePeer> {
  public:
    ImagePeer(const backend::ControlPeer &parent, const backend::ImageState &state);
    ~ImagePeer() override;
    backend::CanvasPeer &Canvas() override;

  private:
    CanvasPeer canvas_;
    bool hasPicture_ = false;
};

} // namespace web_backend
