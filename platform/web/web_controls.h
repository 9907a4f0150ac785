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
    explicit PageControlPeer(const backend::ControlPeer &parent);
    ~PageControlPeer() override;
    int ClientElement() const override { return body_; }
    bool TakesTabFocus() const override { return true; }
    // Gives page, made in the body, its tab, the last, without a caption.
    void AddPage(int page);
    void SetPageCaption(int index, const std::string &caption) override;
    int ActivePageIndex() const override;
    void SetActivePageIndex(int index) override;

  private:
    int tabList_;
    int body_;
    // The selected page's index, while the page control is not made.
    int active_ = -1;
};

// A page's elements are made when it is first shown (web_window.h).
class TabSheetPeer : public Peer<backend::ControlPeer> {
  public:
    explicit TabSheetPeer(PageControlPeer &pages);
    ~TabSheetPeer() override;
    // A page fills its page control's body.
    void SetBounds(int, int, int, int) override {}
    PageWork *WorkForChildren() const override;

  private:
    mutable PageWork work_;
};

// A fieldset, whose legend sits on its frame line as a Windows group box's caption does.
class GroupBoxPeer : public Peer<backend::GroupBoxPeer> {
  public:
    explicit GroupBoxPeer(const backend::ControlPeer &parent);
    ~GroupBoxPeer() override;
    int ClientElement() const override { return fieldset_; }
    void SetCaption(const std::string &caption) override;

  private:
    int fieldset_;
    int legend_;
};

class LabelPeer : public Peer<backend::LabelPeer> {
  public:
    explicit LabelPeer(const backend::ControlPeer &parent);
    void SetCaption(const std::string &caption) override;
    void SetFocusControl(backend::ControlPeer *control) override;
    void SetWordWrap(bool wrap) override;
};

// An input box of one line or of several: the text last given answers for it until its page
// is first shown.
template <typename Interface> class TextBoxPeer : public Peer<Interface> {
  public:
    bool TakesTabFocus() const override { return true; }
    std::string Text() const override;
    void SetText(const std::string &text) override;
    void SetReadOnly(bool readOnly) override;

  protected:
    // make gives the element made with the tag its behaviour.
    TextBoxPeer(const char *tag, const char *kind, const backend::ControlPeer &parent,
                void (*make)(int element));

  private:
    // The text last given, which the box shows once it is made.
    std::string text_;
};

class EditPeer final : public TextBoxPeer<backend::EditPeer> {
  public:
    explicit EditPeer(const backend::ControlPeer &parent);
};

// A textarea, styled as the edit boxes are. Its value's lines are separated by "\n", as the
// browser normalises them.
class MemoPeer final : public TextBoxPeer<backend::MemoPeer> {
  public:
    explicit MemoPeer(const backend::ControlPeer &parent);
};

class ButtonPeer : public Peer<backend::ButtonPeer> {
  public:
    explicit ButtonPeer(const backend::ControlPeer &parent);
    ~ButtonPeer() override;
    bool TakesTabFocus() const override { return true; }
    void SetCaption(const std::string &caption) override;
    void SetOnClick(std::function<void()> onClick) override;
};

// A select element. Its options hold the entries' whole texts, which the open list shows
// (a phone's own picker too); while it is closed, the selected option is labelled with its
// short form, which the closed box shows and a screen reader gives as its value.
class ComboBoxPeer : public Peer<backend::ComboBoxPeer> {
  public:
    explicit ComboBoxPeer(const backend::ControlPeer &parent);
    ~ComboBoxPeer() override;
    bool TakesTabFocus() const override { return true; }
    void SetItems(const std::vector<TComboItem> &items) override;
    int ItemIndex() const override;
    void SetItemIndex(int index) override;
    void SetOnChange(std::function<void()> onChange) override;

  private:
    // The entry last selected, which the list shows once it is made.
    int index_ = -1;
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
    explicit ImagePeer(const backend::ControlPeer &parent);
    ~ImagePeer() override;
    backend::CanvasPeer &Canvas() override;
    void SetOnMouseDown(std::function<void(TMouseButton, int, int)> onMouseDown) override;

  private:
    CanvasPeer canvas_;
    bool hasPicture_ = false;
    // Whether the canvas has been given its pointer listener, which outlives handlers.
    bool listening_ = false;
};

} // namespace web_backend
