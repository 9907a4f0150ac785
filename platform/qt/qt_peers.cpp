#include "platform/qt/qt_peers.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QValidator>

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

class FormPeer : public Peer<backend::FormPeer, QWidget> {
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

class GroupBoxPeer : public Peer<backend::GroupBoxPeer, QGroupBox> {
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
    CanvasPeer(QImage &surface, QWidget &shownBy) : surface_(surface), shownBy_(shownBy) {}

    void Ellipse(int x1, int y1, int x2, int y2, const TPen &pen, const TBrush &brush) override {
        paint(pen, brush, [&](QPainter &p) { p.drawEllipse(outlineOf(x1, y1, x2, y2)); });
    }
    void Rectangle(int x1, int y1, int x2, int y2, const TPen &pen, const TBrush &brush) override {
        paint(pen, brush, [&](QPainter &p) { p.drawRect(outlineOf(x1, y1, x2, y2)); });
    }

  private:
    // The outline runs through the centres of the box's edge pixels: from x1 + 0.5 to
    // x2 - 0.5, so that the right and bottom edges are exclusive and a one-pixel pen
    // covers exactly the edge pixels, at any scale of the surface.
    static QRectF outlineOf(int x1, int y1, int x2, int y2) {
        return QRectF(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1);
    }

    template <typename Draw> void paint(const TPen &pen, const TBrush &brush, Draw draw) {
        {
            QPainter painter(&surface_);
            painter.setRenderHint(QPainter::Antialiasing, false);
            // In logical pixels, so that on a scaled surface the outline scales with the
            // shape.
            QPen qpen(ColorToQColor(pen.Color));
            qpen.setWidthF(pen.Width);
            painter.setPen(qpen);
            painter.setBrush(ColorToQColor(brush.Color));
            draw(painter);
        }
        shownBy_.update();
    }

    QImage &surface_;
    QWidget &shownBy_;
};

class ImagePeer : public Peer<backend::ImagePeer, ImageWidget> {
  public:
    ImagePeer() { setAccessibleRole(widget(), QAccessible::Graphic); }

    backend::CanvasPeer &Canvas() override {
        if (!canvas_) {
            // At the screen's own resolution, so that on a scaled screen the sketch stays
            // sharp instead of being enlarged pixel by pixel.
            const qreal ratio = widget()->devicePixelRatioF();
            picture_ = std::make_unique<QImage>(widget()->size() * ratio, QImage::Format_RGB32);
            picture_->setDevicePixelRatio(ratio);
            picture_->fill(Qt::white);
            typed()->picture = picture_.get();
            canvas_ = std::make_unique<CanvasPeer>(*picture_, *widget());
        }
        return *canvas_;
    }
    bool HasPicture() const override { return picture_ != nullptr; }
    const QImage *picture() const { return picture_.get(); }

  private:
    std::unique_ptr<QImage> picture_;
    std::unique_ptr<CanvasPeer> canvas_;
};

} // namespace

void ImageWidget::paintEvent(QPaintEvent *) {
    if (!picture)
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), *picture);
}

QWidget *widgetOf(const backend::ControlPeer &peer) {
    return dynamic_cast<const WidgetPeer &>(peer).widget();
}

const QImage *pictureOf(const backend::ControlPeer &imagePeer) {
    return dynamic_cast<const ImagePeer &>(imagePeer).picture();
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
