#include "platform/qt/qt_peers.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QValidator>
#include <QWindow>

#include <algorithm>
#include <string>

#include "platform/qt/qt_access.h"
#include "platform/resources.h"

namespace qt_backend {

namespace {

QString toQ(const std::string &text) {
    return QString::fromStdString(text);
}

// The role screen readers see for a plain QWidget of ours; without it, it would be a mere
// filler. A form is a frame (Qt's Window role) named by its title, like any application's
// main window; an image is a picture.
constexpr char kAccessibleRole[] = "lrcAccessibleRole";

QAccessibleInterface *accessibleWithRole(const QString &, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    const QVariant role = widget ? widget->property(kAccessibleRole) : QVariant();
    return role.isValid() ? new QAccessibleWidget(widget, QAccessible::Role(role.toInt()))
                          : nullptr;
}

void setAccessibleRole(QWidget *widget, QAccessible::Role role) {
    static const bool installed = (QAccessible::installFactory(accessibleWithRole), true);
    if (installed)
        widget->setProperty(kAccessibleRole, int(role));
}

// A single-line box keeps only the first line of what is put into it, as native edit
// boxes do: an edit that brings in a line break (a pasted spreadsheet cell ends in "\r\n")
// keeps the inserted text before its first CR or LF and the box's other text after it.
// The box never holds a line break, so every one is in the text just inserted, which
// ends at the cursor.
class FirstLineOnly : public QValidator {
  public:
    using QValidator::QValidator;

    State validate(QString &text, int &cursor) const override {
        const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
        const qsizetype first = std::find_if(text.cbegin(), text.cend(), isBreak) - text.cbegin();
        if (first == text.size())
            return Acceptable;
        // Should the cursor not be after the break, the line ends the text.
        const qsizetype rest = cursor > first ? cursor : text.size();
        text = text.left(first) + text.mid(rest);
        cursor = static_cast<int>(first);
        return Acceptable;
    }
};

// A picture stored in the program under name; null if there is none.
QPixmap resourcePixmap(const std::string &name) {
    QPixmap pixmap;
    if (const auto bytes = FindProgramResource(name))
        pixmap.loadFromData(reinterpret_cast<const uchar *>(bytes->data()),
                            static_cast<uint>(bytes->size()));
    return pixmap;
}

// The icon stored under name, with the renderings of the same picture at the other sizes
// desktops ask for, which the program stores as "<name>_<pixels>" (ui/CMakeLists.txt), so
// that a task bar or Alt+Tab gets an icon drawn at its size rather than the small one
// scaled up. A size the program lacks is left to Qt to scale from the others.
QIcon programIcon(const std::string &name) {
    QIcon icon;
    const QPixmap original = resourcePixmap(name);
    if (original.isNull())
        return icon;
    icon.addPixmap(original);
    for (const int size : {LRC_ICON_SIZES}) {
        if (size == original.width())
            continue;
        const QPixmap rendering = resourcePixmap(name + "_" + std::to_string(size));
        if (!rendering.isNull())
            icon.addPixmap(rendering);
    }
    return icon;
}

// What every peer does with its widget. Interface is the peer class of backend.h that
// the control's kind needs; Widget the Qt class behind it.
template <typename Interface, typename Widget> class Peer : public Interface, public WidgetPeer {
  public:
    Peer() : widget_(new Widget) {}
    ~Peer() override { delete widget_.data(); } // gone already if its parent went first

    QWidget *widget() const override { return widget_; }
    Widget *typed() const { return widget_; }

    void InsertChild(backend::ControlPeer &child) override {
        QWidget *childWidget = widgetOf(child);
        const QRect geometry = childWidget->geometry();
        childWidget->setParent(clientWidget());
        childWidget->setGeometry(geometry);
        childWidget->show();
    }

    void Detach() override { widget_->setParent(nullptr); }

    void SetBounds(int left, int top, int width, int height) override {
        widget_->setGeometry(left, top, width, height);
    }

    void SetFont(const TFont &font) override {
        widget_->setFont(FontToQFont(font));
        QPalette palette = widget_->palette();
        const QColor color = ColorToQColor(font.Color);
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, color);
        widget_->setPalette(palette);
    }

    bool TakesTabFocus() const override { return widget_->focusPolicy() & Qt::TabFocus; }

    void SetAccessibleName(const std::string &name) override {
        widget_->setAccessibleName(toQ(name));
    }

  private:
    QPointer<Widget> widget_;
};

// The form's window. Where its place in the layout would put part of it off the screen (a
// small or scaled-up screen), it moves up and left just enough to show all of it, frame
// included: when it is shown, and as a window manager frames it in the moment after. Moved
// to a screen of another scale, it tells the window system its fixed size in that screen's
// pixels: X11 window managers keep the size limits in device pixels.
class FormWidget : public QWidget {
  protected:
    bool event(QEvent *event) override {
        const bool handled = QWidget::event(event);
        switch (event->type()) {
        case QEvent::Show:
            shown_.start();
            keepOnScreen();
            watchMaximising();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // The user's own moves later on are the user's.
            if (shown_.isValid() && shown_.elapsed() < kFramingMilliseconds)
                keepOnScreen();
            break;
        case QEvent::ScreenChangeInternal:
            renewFixedSize();
            break;
        case QEvent::WindowStateChange:
            // After the window system has taken in the state it reports, so that what
            // this asks for is measured against it.
            if (event->spontaneous())
                QMetaObject::invokeMethod(this, &FormWidget::refuseMaximised, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return handled;
    }

  private:
    static constexpr qint64 kFramingMilliseconds = 1000;

    void keepOnScreen() {
        QScreen *shownOn = screen();
        if (!shownOn)
            return;
        const QRect available = shownOn->availableGeometry();
        const QRect frame = frameGeometry();
        const int dx = std::max(available.left() - frame.left(),
                                std::min(0, available.right() - frame.right()));
        const int dy = std::max(available.top() - frame.top(),
                                std::min(0, available.bottom() - frame.bottom()));
        if (dx != 0 || dy != 0)
            move(pos() + QPoint(dx, dy));
    }

    // Tells the window system the fixed size again, even where Qt thinks it knows it.
    void renewFixedSize() {
        QWindow *window = windowHandle();
        if (!window || minimumSize() != maximumSize())
            return;
        const QSize size = minimumSize();
        window->setMinimumSize(QSize(0, 0));
        window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        window->setMinimumSize(size);
        window->setMaximumSize(size);
        window->resize(size);
    }

    // A fixed-size window is never maximised, but where Qt draws the title bar (Wayland
    // compositors without server-side decorations, such as Weston) its maximise button asks
    // the compositor all the same, and a compositor ends a program whose window then keeps
    // its size (a protocol error). So the window may take the maximised size for a moment
    // and asks at once to be restored; its fixed size comes back once it is.
    void watchMaximising() {
        QWindow *window = windowHandle();
        if (!window || watched_ == window)
            return;
        watched_ = window;
        connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMaximized && minimumSize() == maximumSize() &&
                !maximisedForAMoment_) {
                maximisedForAMoment_ = true;
                windowHandle()->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            }
        });
    }

    void refuseMaximised() {
        QWindow *window = windowHandle();
        if (!window || !maximisedForAMoment_)
            return;
        if (window->windowStates() & Qt::WindowMaximized) {
            window->setWindowStates(window->windowStates() & ~Qt::WindowMaximized);
        } else {
            maximisedForAMoment_ = false;
            renewFixedSize();
        }
    }

    QElapsedTimer shown_;
    bool maximisedForAMoment_ = false;
    QPointer<QWindow> watched_;
};

class FormPeer : public Peer<backend::FormPeer, FormWidget> {
  public:
    FormPeer() { setAccessibleRole(widget(), QAccessible::Window); }

    void SetCaption(const std::string &caption) override { widget()->setWindowTitle(toQ(caption)); }

    void SetClientSize(int width, int height) override {
        if (style_ == TFormBorderStyle::bsSingle)
            widget()->setFixedSize(width, height);
        else
            widget()->resize(width, height);
    }

    void SetPosition(int left, int top) override { widget()->move(left, top); }

    void SetBorder(TFormBorderStyle style, TBorderIcons icons) override {
        style_ = style;
        const QSize size = widget()->size();
        if (style == TFormBorderStyle::bsSingle) {
            widget()->setFixedSize(size);
        } else {
            widget()->setMinimumSize(0, 0);
            widget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (icons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (icons & biMinimize)
            flags |= Qt::WindowMinimizeButtonHint;
        // A window of fixed size cannot be maximised, whatever its icons say.
        if ((icons & biMaximize) && style != TFormBorderStyle::bsSingle)
            flags |= Qt::WindowMaximizeButtonHint;
        widget()->setWindowFlags(flags);
    }

    void SetColor(TColor color) override {
        QPalette palette = widget()->palette();
        palette.setColor(QPalette::Window, ColorToQColor(color));
        widget()->setPalette(palette);
    }

    void SetIcon(const std::string &resourceName) override {
        const QIcon icon = programIcon(resourceName);
        widget()->setWindowIcon(icon);
        // The program's one window gives its icon to the application too, and through it
        // to every window without one of its own, such as a message box with no window to
        // belong to.
        if (QApplication::windowIcon().isNull())
            QApplication::setWindowIcon(icon);
    }

    void SetTabSequence(const std::vector<backend::ControlPeer *> &sequence) override {
        for (std::size_t i = 1; i < sequence.size(); ++i)
            QWidget::setTabOrder(widgetOf(*sequence[i - 1]), widgetOf(*sequence[i]));
    }

    void Show() override { widget()->show(); }

  private:
    TFormBorderStyle style_ = TFormBorderStyle::bsSizeable;
};

class PageControlPeer : public Peer<backend::PageControlPeer, QTabWidget> {
  public:
    void AddPage(backend::ControlPeer &page, const std::string &caption) override {
        typed()->addTab(widgetOf(page), toQ(caption));
    }
    void SetPageCaption(int index, const std::string &caption) override {
        typed()->setTabText(index, toQ(caption));
    }
    int ActivePageIndex() const override { return typed()->currentIndex(); }
    void SetActivePageIndex(int index) override { typed()->setCurrentIndex(index); }
};

// Draws its caption on the frame line, as Windows' group boxes do, in the colour and font
// the layout gives it; Qt's styles put it above a faint frame. Only the painting changes:
// the children stand where the layout puts them, and the title stays QGroupBox's, for
// screen readers and its mnemonic.
class GroupBox : public QGroupBox {
  protected:
    void paintEvent(QPaintEvent *) override {
        // In pixels at 96 dpi, which Qt scales with the screen; Windows' own measures.
        constexpr int kCaptionLeft = 8;
        constexpr int kGapBesideCaption = 2;
        constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine |
                                   Qt::TextShowMnemonic;
        const QFontMetrics metrics = fontMetrics();
        const QRect caption(QPoint(kCaptionLeft, 0), metrics.size(kTextFlags, title()));

        QPainter painter(this);
        // The top edge runs through the middle of the caption's line.
        QRect frame = rect();
        frame.setTop(metrics.height() / 2);
        if (!title().isEmpty())
            painter.setClipRegion(QRegion(rect()) -
                                  caption.adjusted(-kGapBesideCaption, 0, kGapBesideCaption, 0));
        // Etched, as Windows draws it: a dark outline with a light one a pixel below and to
        // the right of it, in the palette's shades, so that it shows on the window's
        // colour. Each outline runs through the centres of its pixels and is mitred, which
        // keeps it one pixel wide, sharp and with whole corners at any scale of the screen;
        // qDrawShadeRect's corners come apart on a scaled screen.
        const QRectF outline = QRectF(frame).adjusted(0.5, 0.5, -1.5, -1.5);
        const auto pen = [this](QPalette::ColorRole role) {
            return QPen(palette().color(role), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        };
        painter.setPen(pen(QPalette::Light));
        painter.drawRect(outline.translated(1, 1));
        painter.setPen(pen(QPalette::Dark));
        painter.drawRect(outline);
        painter.setClipping(false);
        style()->drawItemText(&painter, caption, kTextFlags, palette(), isEnabled(), title(),
                              QPalette::WindowText);
    }
};

class GroupBoxPeer : public Peer<backend::GroupBoxPeer, GroupBox> {
  public:
    void SetCaption(const std::string &caption) override { typed()->setTitle(toQ(caption)); }
};

class LabelPeer : public Peer<backend::LabelPeer, QLabel> {
  public:
    LabelPeer() {
        typed()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        typed()->setTextFormat(Qt::PlainText);
    }
    void SetCaption(const std::string &caption) override { typed()->setText(toQ(caption)); }
    void SetFocusControl(backend::ControlPeer *control) override {
        typed()->setBuddy(control ? widgetOf(*control) : nullptr);
    }
};

class EditPeer : public Peer<backend::EditPeer, QLineEdit> {
  public:
    EditPeer() { typed()->setValidator(new FirstLineOnly(typed())); }

    std::string Text() const override { return typed()->text().toStdString(); }
    void SetText(const std::string &text) override {
        typed()->setText(toQ(text));
        // Qt leaves the cursor after the text and scrolls a long one to its end; a native
        // box shows the start of the text it is given, so a long figure keeps its first
        // digits.
        typed()->setCursorPosition(0);
    }
};

// Pressed by Enter while it has the focus, as by Space, like a native push button; Qt
// leaves Enter to the default button of a dialog, which this window is not.
class PushButton : public QPushButton {
  protected:
    void keyPressEvent(QKeyEvent *event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

class ButtonPeer : public Peer<backend::ButtonPeer, PushButton> {
  public:
    ButtonPeer() {
        typed()->setAutoDefault(false);
        typed()->setDefault(false);
        QObject::connect(typed(), &QPushButton::clicked, typed(), [this] {
            if (onClick_)
                onClick_();
        });
    }
    void SetCaption(const std::string &caption) override { typed()->setText(toQ(caption)); }
    void SetOnClick(std::function<void()> onClick) override { onClick_ = std::move(onClick); }

  private:
    std::function<void()> onClick_;
};

class CanvasPeer : public backend::CanvasPeer {
  public:
    explicit CanvasPeer(ImageWidget &image) : image_(image) {}

    void Ellipse(int x1, int y1, int x2, int y2, const TPen &pen, const TBrush &brush) override {
        image_.Draw({ImageWidget::Shape::Ellipse, x1, y1, x2, y2, pen, brush});
    }
    void Rectangle(int x1, int y1, int x2, int y2, const TPen &pen, const TBrush &brush) override {
        image_.Draw({ImageWidget::Shape::Rectangle, x1, y1, x2, y2, pen, brush});
    }

  private:
    ImageWidget &image_;
};

class ImagePeer : public Peer<backend::ImagePeer, ImageWidget> {
  public:
    ImagePeer() : canvas_(*typed()) { setAccessibleRole(widget(), QAccessible::Graphic); }

    backend::CanvasPeer &Canvas() override {
        typed()->MakePicture();
        return canvas_;
    }
    bool HasPicture() const override { return typed()->Picture() != nullptr; }

  private:
    CanvasPeer canvas_;
};

} // namespace

void ImageWidget::MakePicture() {
    if (!picture_)
        renderAtCurrentRatio();
}

void ImageWidget::Draw(const Shape &shape) {
    MakePicture();
    shapes_.push_back(shape);
    paint(shape);
    update();
}

const QImage *ImageWidget::Picture() {
    if (picture_ && picture_->devicePixelRatio() != devicePixelRatioF())
        renderAtCurrentRatio();
    return picture_.get();
}

void ImageWidget::renderAtCurrentRatio() {
    // At the screen's own resolution, so that on a scaled screen the sketch stays sharp
    // instead of being enlarged pixel by pixel.
    const qreal ratio = devicePixelRatioF();
    picture_ = std::make_unique<QImage>(size() * ratio, QImage::Format_RGB32);
    picture_->fill(Qt::white);
    picture_->setDevicePixelRatio(ratio);
    for (const Shape &shape : shapes_)
        paint(shape);
}

void ImageWidget::paint(const Shape &shape) {
    // In the picture's own pixels: a box's edges on whole pixels, an outline of a whole
    // number of pixels (one logical pixel, rounded), inside the box. Right and bottom are
    // exclusive. At 1.5 times, a one-pixel outline is then 2 pixels all round instead of
    // alternately 1 and 2.
    const qreal ratio = picture_->devicePixelRatio();
    const auto device = [ratio](int length) { return qRound(length * ratio); };
    const int width = std::max(1, qRound(shape.pen.Width * ratio));
    const QRectF outline(device(shape.x1) + width / 2.0, device(shape.y1) + width / 2.0,
                         device(shape.x2) - device(shape.x1) - width,
                         device(shape.y2) - device(shape.y1) - width);
    picture_->setDevicePixelRatio(1);
    {
        QPainter painter(picture_.get());
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(ColorToQColor(shape.pen.Color));
        pen.setWidth(width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(ColorToQColor(shape.brush.Color));
        if (shape.kind == Shape::Ellipse)
            painter.drawEllipse(outline);
        else
            painter.drawRect(outline);
    }
    picture_->setDevicePixelRatio(ratio);
}

void ImageWidget::paintEvent(QPaintEvent *) {
    if (const QImage *picture = Picture()) {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), *picture);
    }
}

QWidget *widgetOf(const backend::ControlPeer &peer) {
    return dynamic_cast<const WidgetPeer &>(peer).widget();
}

const QImage *pictureOf(const backend::ControlPeer &imagePeer) {
    return static_cast<ImageWidget *>(widgetOf(imagePeer))->Picture();
}

} // namespace qt_backend

namespace backend {

std::unique_ptr<FormPeer> NewFormPeer() {
    return std::make_unique<qt_backend::FormPeer>();
}
std::unique_ptr<PageControlPeer> NewPageControlPeer() {
    return std::make_unique<qt_backend::PageControlPeer>();
}
std::unique_ptr<ControlPeer> NewTabSheetPeer() {
    return std::make_unique<qt_backend::Peer<ControlPeer, QWidget>>();
}
std::unique_ptr<GroupBoxPeer> NewGroupBoxPeer() {
    return std::make_unique<qt_backend::GroupBoxPeer>();
}
std::unique_ptr<LabelPeer> NewLabelPeer() {
    return std::make_unique<qt_backend::LabelPeer>();
}
std::unique_ptr<EditPeer> NewEditPeer() {
    return std::make_unique<qt_backend::EditPeer>();
}
std::unique_ptr<ButtonPeer> NewButtonPeer() {
    return std::make_unique<qt_backend::ButtonPeer>();
}
std::unique_ptr<ImagePeer> NewImagePeer() {
    return std::make_unique<qt_backend::ImagePeer>();
}

} // namespace backend
