#pragma once

// Components and controls with the names and the behaviour the window's code and layout
// expect. Each control owns its whole state here and keeps its window-system object
// behind a peer (platform/backend.h) that the backend makes from that state; what every
// system shares is here. Positions and sizes are pixels relative to the parent's client
// area.
//
// A control is made in its parent, which it keeps for life. A form alone has no parent, and
// is shown by its Show. A control's peer is made only once it is to be seen: when the form
// is first shown, or for a page's controls when the page is first shown (TPageControl); a
// control made in a container already on screen comes at its Show, once whoever made it
// has set its place, size, font and texts. Until then, and after, every property reads
// back from the layer; what the user changes comes back into it as it happens.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/types.h"
#include "sysutils/sysutils.h"

namespace backend {
struct ControlState;
class ControlPeer;
class FormPeer;
class PageControlPeer;
class GroupBoxPeer;
class LabelPeer;
class EditPeer;
class ButtonPeer;
class ImagePeer;
} // namespace backend

class TForm;

class TObject {
  public:
    virtual ~TObject() = default;
};

// Owns the components created with it as owner and destroys them, newest first, when it
// is destroyed itself.
class TComponent : public TObject {
  public:
    explicit TComponent(TComponent *owner);
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    virtual std::string ClassName() const = 0;

    TComponent *Owner() const { return owner_; }
    TComponent *FindComponent(std::string_view name) const;

    std::string Name;

  protected:
    void DestroyComponents();

  private:
    TComponent *owner_;
    std::vector<TComponent *> components_;
};

class TWinControl;

class TControl : public TComponent {
  public:
    ~TControl() override;

    // The window-system object behind this control; a logic_error where it has none yet.
    backend::ControlPeer &Peer() const;
    bool HasPeer() const { return peer_ != nullptr; }

    TWinControl *Parent() const { return parent_; }

    // Brings a control made in a container on screen there; for a form, shows its window
    // and makes it active.
    virtual void Show();

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);

    const TFont &Font() const { return font_; }
    // A font of its own; until one is set, the control follows its parent's.
    void SetFont(const TFont &font);

    // What a screen reader calls the control, where no caption or label names it.
    const std::string &AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(const std::string &name);

    // The text that names the control on screen: a form's title bar, a page's tab, a group
    // box's frame, a label's or a button's face; an edit box's text. Controls that show
    // none keep it unseen.
    virtual std::string Caption() const { return caption_; }
    void SetCaption(const std::string &caption);

    // Position in the parent's tab sequence; only meaningful for controls that take focus.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }

    // A disabled control is greyed and takes no input from the user: Tab passes it by, a
    // click or a key does nothing to it. What a disabled container holds is shown disabled
    // with it, whatever its own setting, as Windows gives a disabled window's children no
    // input; enabled again, each shows its own setting.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

  protected:
    // Parent is null for a form only; a form is made with its peer.
    TControl(TComponent *owner, TWinControl *parent,
             std::unique_ptr<backend::ControlPeer> peer = nullptr);

    // Makes the peer from the control's whole state, in the parent's peer: the backend's
    // factory for the control's class, with the state below and the class's own.
    virtual std::unique_ptr<backend::ControlPeer> MakePeer(backend::ControlPeer &parent) = 0;
    // The state every peer is made with, as the control has it now.
    template <typename S> S StateOf() const {
        S state;
        fillState(state);
        return state;
    }

    // The peer as the kind the backend made for this control, or null before it is made.
    template <typename P> P *PeerIf() const { return static_cast<P *>(peer_.get()); }
    template <typename P> P &PeerAs() const { return static_cast<P &>(Peer()); }

    // Shows a caption just set.
    virtual void ShowCaption(const std::string &) {}

    // The form this control is in, or null where it is in none.
    TForm *formOf();

  private:
    friend class TWinControl;
    friend class TPageControl;
    friend class TTabSheet;
    void fillState(backend::ControlState &state) const;
    // Makes this control's peer, its parent's being made, and those of what it shows.
    void makePeer();
    void applyFont(const TFont &font);
    // Enabled, and so is every container it is in.
    bool enabledInWindow() const;
    void applyEnabled();

    std::unique_ptr<backend::ControlPeer> peer_;
    std::string caption_;
    TWinControl *parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TFont font_;
    std::string accessibleName_;
    bool parentFont_ = true;
    int tabOrder_ = -1;
    bool enabled_ = true;
};

// A control that can hold other controls.
class TWinControl : public TControl {
  public:
    ~TWinControl() override;

    const std::vector<TControl *> &Controls() const { return controls_; }

  protected:
    using TControl::TControl;

    // Whether the children are to have peers now: where this control has one, and, for a
    // page, once it has been shown.
    virtual bool ShowsChildren() const { return HasPeer(); }
    // Makes the peers of the children that have none, and theirs.
    virtual void MakeChildPeers();

  private:
    friend class TControl;
    std::vector<TControl *> controls_;
};

class TForm : public TWinControl {
  public:
    explicit TForm(TComponent *owner);
    std::string ClassName() const override { return "TForm"; }
    backend::FormPeer &Peer() const;

    // Shows the window and makes it active; its controls' peers are made the first time.
    void Show() override;

    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientSize(int width, int height);
    // Top-left corner of the window's frame on the screen.
    int FrameLeft() const { return frameLeft_; }
    int FrameTop() const { return frameTop_; }
    void SetPosition(int left, int top);

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // A resource name, such as "MAINICON"; empty for none.
    const std::string &Icon() const { return icon_; }
    void SetIcon(const std::string &resourceName);

    // Links the focusable controls into one Tab sequence, ordered by TabOrder within each
    // parent, parents before their children.
    void UpdateTabOrder();

    // A letter pressed with Ctrl anywhere in the window (Ctrl+P), before the control with
    // the focus sees it: the letter in upper case. The handler sets Handled where the
    // window took the key, which then goes no further. ShortCut runs it through the event
    // dispatch, as a button's Click does, and answers Handled.
    std::function<void(TObject *Sender, char Key, bool &Handled)> OnShortCut;
    bool ShortCut(char key);

    // What the layer does once it has made peers in the form: links labels with their
    // controls and gives the form the Tab sequence again with the new controls.
    void PeersMade();

  protected:
    void ShowCaption(const std::string &caption) override;
    std::unique_ptr<backend::ControlPeer> MakePeer(backend::ControlPeer &) override;
    bool ShowsChildren() const override { return shown_; }

  private:
    bool shown_ = false;
    bool tabOrderWanted_ = false;
    int clientWidth_ = 0, clientHeight_ = 0;
    int frameLeft_ = 0, frameTop_ = 0;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TColor color_ = clBtnFace;
    std::string icon_;
};

class TTabSheet;

class TPageControl : public TWinControl {
  public:
    TPageControl(TComponent *owner, TWinControl &parent);
    std::string ClassName() const override { return "TPageControl"; }
    backend::PageControlPeer &Peer() const;

    // The pages in tab order.
    const std::vector<TTabSheet *> &Pages() const { return pages_; }
    // The page shown: the first one made until another is chosen.
    TTabSheet *ActivePage() const;
    // Shows the page, making its controls' peers the first time it is shown.
    void SetActivePage(TTabSheet *page);

  protected:
    std::unique_ptr<backend::ControlPeer> MakePeer(backend::ControlPeer &parent) override;
    void MakeChildPeers() override;

  private:
    friend class TTabSheet;
    // Every way a page comes on screen ends here: the page control's own first showing,
    // the user's choice and the program's. Makes the page's controls the first time.
    void pageShown(int index);

    std::vector<TTabSheet *> pages_;
    int activeIndex_ = -1;
};

class TTabSheet : public TWinControl {
  public:
    // Made as the last page of pages.
    TTabSheet(TComponent *owner, TPageControl &pages);
    ~TTabSheet() override;
    std::string ClassName() const override { return "TTabSheet"; }

    // The page's position among its page control's tabs, or -1 outside one.
    int PageIndex() const;

  protected:
    void ShowCaption(const std::string &caption) override;
    std::unique_ptr<backend::ControlPeer> MakePeer(backend::ControlPeer &parent) override;
    bool ShowsChildren() const override { return HasPeer() && everShown_; }

  private:
    friend class TPageControl;
    bool everShown_ = false;
};

class TGroupBox : public TWinControl {
  public:
    TGroupBox(TComponent *owner, TWinControl &parent);
    std::string ClassName() const override { return "TGroupBox"; }

  protected:
    void ShowCaption(const std::string &caption) override;
    std::unique_ptr<backend::ControlPeer> MakePeer(backend::ControlPeer &parent) override;
};

// Static text of a fixed size, drawn at its top-left, beneath the parent's other controls.
class TLabel : public TControl {
  public:
    TLabel(TComponent *owner, TWinControl &parent);
    std::string ClassName() const override { return "TLabel"; }

    // The control this label names: a screen reader announces the label's caption on it.
    TWinControl *FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl *control);

    // A caption wider than the label goes on over further lines instead of being cut.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);

  protected:
    void ShowCaption(const std::string &caption) override;
    std::unique_ptr<backend::ControlPeer> MakePeer(backend::ControlPeer &parent) override;

  private:
    friend class TForm;
    // Tells the peer which control it names, once both have peers.
    void linkFocusControl();

    bool wordWrap_ = false;
    TWinControl *focusControl_ = nullptr;
    // The peer the label's peer was last told it names.
    backend::ControlPeer *linked_ = nullptr;
};

class TEdit : public TWinControl {
  public:
    TEdit(TComponent *owner, TWinControl &parent);
    std::string ClassName() const override { return "TEdit"; }

    // What the box holds, as the program set it or the user typed it.
    std::string Text() const { return text_; }
    // Shows the start of the text, with the cursor before its first character.
    void SetText(const std::string &text);

    // The text, as for every control whose text is its caption.
    std::string Caption() const override { return Text(); }

    // A box the program writes and the user can only read, select and copy; it still
    // takes the focus.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

  protected:
    void ShowCaption(const std::string &caption) override { SetText(caption); }
    std::unique_ptr<backend::ControlPeer> MakePeer(backend::ControlPeer &parent) override;

  private:
    std::string text_;
    bool readOnly_ = false;
};

using TNotifyEvent = std::function<void(TObject *sender)>;

// A push button that is neither the default nor the cancel button of its window.
class TButton : public TWinControl {
  public:
    TButton(TComponent *owner, TWinControl &parent);
    std::string ClassName() const override { return "TButton"; }

    // Runs through the event dispatch, so an exception it throws is shown in the error
    // box rather than crossing the window system's event loop.
    TNotifyEvent OnClick;
    void Click();

  protected:
    void ShowCaption(const std::string &caption) override;
    std::unique_ptr<backend::ControlPeer> MakePeer(backend::ControlPeer &parent) override;
};

// Shows its picture at its top-left, unscaled; with no picture it shows its parent's
// background. The picture is made on first use of Canvas(): white, the image's size.
class TImage : public TControl {
  public:
    TImage(TComponent *owner, TWinControl &parent);
    ~TImage() override;
    std::string ClassName() const override { return "TImage"; }

    TCanvas &Canvas();

    // A mouse button pressed on the image, or a tap, at X, Y in the picture's pixels. Runs
    // through the event dispatch, as a button's OnClick does.
    std::function<void(TObject *Sender, TMouseButton Button, int X, int Y)> OnMouseDown;
    void MouseDown(TMouseButton button, int x, int y);

  protected:
    std::unique_ptr<backend::ControlPeer> MakePeer(backend::ControlPeer &parent) override;

  private:
    std::unique_ptr<TCanvas> canvas_;
};
