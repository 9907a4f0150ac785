#pragma once

// The peers of the Qt backend's controls, and the widgets of ours behind some of them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QWidget>
#include <QWindow>

#include "platform/backend.h"
#include "platform/qt/qt_window.h"

namespace qt_backend {

// The form's window. Where its place in the layout would put part of it off the screen (a
// small or scaled-up screen), it moves up and left just enough to show all of it, frame
// included: when it is shown, and as a window manager frames it in the moment after. Moved
// to a screen of another scale, it tells the window system its fixed size in that screen's
// pixels: X11 window managers keep the size limits in device pixels.
class FormWidget : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    bool event(QEvent *event) override;

  private:
    static constexpr qint64 kFramingMilliseconds = 1000;

    void keepOnScreen();
    void renewFixedSize();
    void watchMaximising();
    void refuseMaximised();

    QElapsedTimer shown_;
    bool maximisedForAMoment_ = false;
    QPointer<QWindow> watched_;
};

// Takes a letter pressed with Ctrl for the window it is made in, whichever of the window's
// widgets has the focus, before that widget acts on it. It watches the whole application:
// a key goes to the widget with the focus, never to its window.
class ShortCutFilter : public QObject {
  public:
    ShortCutFilter(QWidget *window, std::function<bool(char key)> onShortCut);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *window_;
    std::function<bool(char key)> onShortCut_;
};

class FormPeer : public Peer<backend::FormPeer, FormWidget> {
  public:
    FormPeer();
    void SetCaption(const std::string &caption) override;
    void SetClientSize(int width, int height) override;
    void SetPosition(int left, int top) override;
    void SetBorder(TFormBorderStyle style, TBorderIcons icons) override;
    void SetColor(TColor color) override;
    void SetIcon(const std::string &resourceName) override;
    void SetTabSequence(const std::vector<backend::ControlPeer *> &sequence) override;
    void SetOnShortCut(std::function<bool(char key)> onShortCut) override;
    void Show() override;

  private:
    TFormBorderStyle style_ = TFormBorderStyle::bsSizeable;
    // A child of the window, which deletes it with itself.
    QPointer<ShortCutFilter> shortCuts_;
};

// One row of tabs, each caption whole: where the captions need more room than the page
// control has, arrows at the row's end scroll it, and the current tab is always in sight.
class PageControlPeer : public Peer<backend::PageControlPeer, QTabWidget> {
  public:
    PageControlPeer(QWidget *parent, const backend::PageControlState &state);
    // The widget a page is made in: the tab widget's stack of pages.
    QWidget *PageParent() const;
    // Adds a page as the last tab, without telling the layer.
    void AddPage(QWidget *page, const std::string &caption);
    void SetPageCaption(int index, const std::string &caption) override;
    void SetActivePageIndex(int index) override;

  private:
    std::function<void(int)> onPageChanged_;
    // While the program adds or selects a page: the tab widget reports those as well.
    bool programs_ = false;
};

// The tab widget shows its current page and hides the others.
class TabSheetPeer : public Peer<backend::ControlPeer, QWidget> {
  public:
    TabSheetPeer(PageControlPeer &pages, const backend::CaptionedState &state);
};

// Draws its caption on the frame line, as Windows' group boxes do, in the colour and font
// the layout gives it; Qt's styles put it above a faint frame. Only the painting changes:
// the children stand where the layout puts them, and the title stays QGroupBox's, for
// screen readers and its mnemonic.
class GroupBox : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent *) override;
};

class GroupBoxPeer : public Peer<backend::GroupBoxPeer, GroupBox> {
  public:
    GroupBoxPeer(QWidget *parent, const backend::CaptionedState &state);
    void SetCaption(const std::string &caption) override;
};

class LabelPeer : public Peer<backend::LabelPeer, QLabel> {
  public:
    LabelPeer(QWidget *parent, const backend::LabelState &state);
    void SetCaption(const std::string &caption) override;
    void SetFocusControl(backend::ControlPeer *control) override;
    void SetWordWrap(bool wrap) override;
};

class EditPeer : public Peer<backend::EditPeer, QLineEdit> {
  public:
    EditPeer(QWidget *parent, const backend::TextBoxState &state);
    void SetText(const std::string &text) override;
    void SetReadOnly(bool readOnly) override;
};

// Plain text only: a paste takes the clipboard's text, never its formatting. Tab and
// Shift+Tab move the focus on, as from any box, and type no tab character.
class MemoPeer : public Peer<backend::MemoPeer, QPlainTextEdit> {
  public:
    MemoPeer(QWidget *parent, const backend::TextBoxState &state);
    void SetText(const std::string &text) override;
    void SetReadOnly(bool readOnly) override;
    // A row pasted from a spreadsheet keeps its tabs: stops four spaces apart, not Qt's 80
    // pixels, keep a row of numbers on one line.
    void SetFont(const TFont &font) override {
        Peer::SetFont(font);
        typed()->setTabStopDistance(
            QFontMetricsF(typed()->font()).horizontalAdvance(QLatin1Char(' ')) * 4);
    }
};

// Pressed by Enter while it has the focus, as by Space, like a native push button; Qt
// leaves Enter to the default button of a dialog, which this window is not.
class PushButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class ButtonPeer : public Peer<backend::ButtonPeer, PushButton> {
  public:
    ButtonPeer(QWidget *parent, const backend::ButtonState &state);
    void SetCaption(const std::string &caption) override;

  private:
    std::function<void()> onClick_;
};

// Draws an entry of a drop-down list's open list with its whole text, wrapped at the width
// the list gives it and as tall as the text's lines; the closed box draws the entry's short
// form, its display text.
class WholeTextDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The model's role that holds an entry's whole text: a screen reader reads it in the
    // open list too.
    static constexpr int kWholeTextRole = Qt::AccessibleTextRole;

    // The width an entry's text wraps at; the entry drawn is at least that wide.
    void SetTextWidth(int width) { textWidth_ = width; }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

  protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

  private:
    static constexpr int kEntryGap = 2;
    int textWidth_ = 0;
};

// A non-editable combo box whose open list is wide enough for its entries' whole texts,
// wrapped: at least as wide as the box, as wide as the longest text on one line where
// that fits within kWidestList pixels and the screen.
class ComboBox : public QComboBox {
  public:
    explicit ComboBox(QWidget *parent);
    void showPopup() override;

    static constexpr int kWidestList = 600;

  private:
    WholeTextDelegate *delegate_;
};

class ComboBoxPeer : public Peer<backend::ComboBoxPeer, ComboBox> {
  public:
    ComboBoxPeer(QWidget *parent, const backend::ComboBoxState &state);
    void SetItems(const std::vector<TComboItem> &items) override;
    void SetItemIndex(int index) override;

  private:
    std::function<void(int)> onChosen_;
    // The selection last reported or set: Qt reports a choice of the same entry too.
    int chosen_ = -1;
};

// Shows the image's picture, if it has one, at its top-left corner. The picture is kept at
// the widget's device-pixel ratio: its display list is kept too, and drawn again
// (qt_picture.h) when the window moves to a screen of another scale, so the sketch stays
// crisp.
class ImageWidget : public QWidget {
  public:
    using QWidget::QWidget;

    // Makes the picture, white, on first use.
    void MakePicture();
    // Replaces the picture with this one.
    void SetPicture(const display::List &picture);
    // Null until MakePicture; at the current device-pixel ratio.
    const QImage *Picture();

    std::function<void(TMouseButton, int, int)> onMouseDown;

  protected:
    void paintEvent(QPaintEvent *) override;
    // A touch reaches here too: Qt makes a left press of an unhandled touch.
    void mousePressEvent(QMouseEvent *event) override;

  private:
    void renderAtCurrentRatio();

    std::unique_ptr<QImage> picture_;
    display::List list_;
};

class CanvasPeer : public backend::CanvasPeer {
  public:
    explicit CanvasPeer(ImageWidget &image) : image_(image) {}
    void SetPicture(const display::List &picture) override { image_.SetPicture(picture); }

  private:
    ImageWidget &image_;
};

class ImagePeer : public Peer<backend::ImagePeer, ImageWidget> {
  public:
    ImagePeer(QWidget *parent, const backend::ImageState &state);
    backend::CanvasPeer &Canvas() override;

  private:
    CanvasPeer canvas_;
};

} // namespace qt_backend
