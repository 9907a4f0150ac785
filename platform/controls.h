#pragma once

// Components and controls: thin owners of Qt widgets with the names and the behaviour
// the window's code and layout expect. Positions and sizes are pixels relative to the
// parent's client area.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "platform/graphics.h"
#include "platform/sysutils.h"

class QImage;
class QTabWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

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

    QWidget *Handle() const { return widget_; }

    TWinControl *Parent() const { return parent_; }
    void SetParent(TWinControl *parent);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);

    const TFont &Font() const { return font_; }
    void SetFont(const TFont &font);

    // Position in the parent's tab sequence; only meaningful for controls that take focus.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }

  protected:
    TControl(TComponent *owner, QWidget *widget);

  private:
    friend class TWinControl;
    void applyFont();

    QPointer<QWidget> widget_;
    TWinControl *parent_ = nullptr;
    TFont font_;
    bool parentFont_ = true; // until a font of its own is set, it follows the parent's
    int tabOrder_ = -1;
};

// A control that can hold other controls.
class TWinControl : public TControl {
  public:
    ~TWinControl() override;

    const std::vector<TControl *> &Controls() const { return controls_; }

    // The widget that children are placed in.
    virtual QWidget *ClientWidget() const { return Handle(); }

  protected:
    using TControl::TControl;

    // Places a new child's widget; containers with their own rules override it.
    virtual void InsertControl(TControl &control);

  private:
    friend class TControl;
    std::vector<TControl *> controls_;
};

enum class TFormBorderStyle { bsSizeable, bsSingle };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;

class TForm : public TWinControl {
  public:
    explicit TForm(TComponent *owner);
    std::string ClassName() const override { return "TForm"; }

    std::string Caption() const;
    void SetCaption(const std::string &caption);

    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);
    // Top-left corner of the window's frame on the screen.
    void SetPosition(int left, int top);

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);

    void SetColor(TColor color);
    // A resource name, such as "MAINICON".
    void SetIcon(const std::string &resourceName);

    // Links the focusable controls into one Tab sequence, ordered by TabOrder within each
    // parent, parents before their children.
    void UpdateTabOrder();

    void Show();

  private:
    void applyWindowFlags();

    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
};

class TTabSheet;

class TPageControl : public TWinControl {
  public:
    explicit TPageControl(TComponent *owner);
    std::string ClassName() const override { return "TPageControl"; }

    QTabWidget *Tabs() const;
    TTabSheet *ActivePage() const;
    void SetActivePage(TTabSheet *page);

  protected:
    void InsertControl(TControl &control) override;
};

class TTabSheet : public TWinControl {
  public:
    explicit TTabSheet(TComponent *owner);
    std::string ClassName() const override { return "TTabSheet"; }

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string &caption);
    int PageIndex() const;

  private:
    std::string caption_;
};

class TGroupBox : public TWinControl {
  public:
    explicit TGroupBox(TComponent *owner);
    std::string ClassName() const override { return "TGroupBox"; }

    std::string Caption() const;
    void SetCaption(const std::string &caption);
};

// Static text of a fixed size, drawn at its top-left, beneath the parent's other controls.
class TLabel : public TControl {
  public:
    explicit TLabel(TComponent *owner);
    std::string ClassName() const override { return "TLabel"; }

    std::string Caption() const;
    void SetCaption(const std::string &caption);

    // The control this label names: a screen reader announces the label's caption on it.
    void SetFocusControl(TWinControl *control);
};

class TEdit : public TWinControl {
  public:
    explicit TEdit(TComponent *owner);
    std::string ClassName() const override { return "TEdit"; }

    std::string Text() const;
    // Shows the start of the text, with the cursor before its first character.
    void SetText(const std::string &text);
};

using TNotifyEvent = std::function<void(TObject *sender)>;

// A push button that is neither the default nor the cancel button of its window.
class TButton : public TWinControl {
  public:
    explicit TButton(TComponent *owner);
    std::string ClassName() const override { return "TButton"; }

    std::string Caption() const;
    void SetCaption(const std::string &caption);

    // Runs through the application's event dispatch, so an exception it throws is shown
    // in the error box rather than crossing Qt's event loop.
    TNotifyEvent OnClick;
    void Click();
};

// Shows its picture at its top-left, unscaled; with no picture it shows its parent's
// background. The picture is made on first use of Canvas(): white, the image's size.
class TImage : public TControl {
  public:
    explicit TImage(TComponent *owner);
    ~TImage() override;
    std::string ClassName() const override { return "TImage"; }

    TCanvas &Canvas();
    // Null until something has been drawn.
    const QImage *Picture() const { return picture_.get(); }

  private:
    std::unique_ptr<QImage> picture_;
    std::unique_ptr<TCanvas> canvas_;
};
