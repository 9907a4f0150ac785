#include "platform/controls.h"

#include <algorithm>

#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QValidator>
#include <QWidget>

#include "platform/application.h"

namespace {

QString toQ(const std::string &text) {
    return QString::fromStdString(text);
}
std::string fromQ(const QString &text) {
    return text.toStdString();
}

// Paints the image's picture, if it has one, at its top-left corner.
class ImageWidget : public QWidget {
  public:
    const QImage *picture = nullptr;

  protected:
    void paintEvent(QPaintEvent *) override {
        if (!picture)
            return;
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), *picture);
    }
};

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

} // namespace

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

TControl::TControl(TComponent *owner, QWidget *widget) : TComponent(owner), widget_(widget) {
    applyFont();
}

TControl::~TControl() {
    if (parent_)
        std::erase(parent_->controls_, this);
    delete widget_.data(); // gone already if its parent widget was destroyed first
}

void TControl::SetParent(TWinControl *parent) {
    if (parent_ == parent)
        return;
    if (parent_)
        std::erase(parent_->controls_, this);
    parent_ = parent;
    if (!parent_) {
        widget_->setParent(nullptr);
        return;
    }
    parent_->controls_.push_back(this);
    if (parentFont_) {
        font_ = parent_->Font();
        applyFont();
    }
    parent_->InsertControl(*this);
}

int TControl::Left() const {
    return widget_->x();
}
int TControl::Top() const {
    return widget_->y();
}
int TControl::Width() const {
    return widget_->width();
}
int TControl::Height() const {
    return widget_->height();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, width, height);
}

void TControl::SetFont(const TFont &font) {
    font_ = font;
    parentFont_ = false;
    applyFont();
}

void TControl::applyFont() {
    widget_->setFont(FontToQFont(font_));
    QPalette palette = widget_->palette();
    const QColor color = ColorToQColor(font_.Color);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    widget_->setPalette(palette);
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
    QWidget *widget = control.Handle();
    const QRect geometry = widget->geometry();
    widget->setParent(ClientWidget());
    widget->setGeometry(geometry);
    widget->show();
}

// --- TForm ---

TForm::TForm(TComponent *owner) : TWinControl(owner, new QWidget) {
    applyWindowFlags();
}

std::string TForm::Caption() const {
    return fromQ(Handle()->windowTitle());
}
void TForm::SetCaption(const std::string &caption) {
    Handle()->setWindowTitle(toQ(caption));
}

int TForm::ClientWidth() const {
    return Handle()->width();
}
int TForm::ClientHeight() const {
    return Handle()->height();
}

void TForm::SetClientSize(int width, int height) {
    if (borderStyle_ == TFormBorderStyle::bsSingle)
        Handle()->setFixedSize(width, height);
    else
        Handle()->resize(width, height);
}

void TForm::SetPosition(int left, int top) {
    Handle()->move(left, top);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    const QSize size = Handle()->size();
    if (style == TFormBorderStyle::bsSingle)
        Handle()->setFixedSize(size);
    else {
        Handle()->setMinimumSize(0, 0);
        Handle()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    applyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    applyWindowFlags();
}

void TForm::applyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons_ & biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons_ & biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    // A window of fixed size cannot be maximised, whatever its icons say.
    if ((borderIcons_ & biMaximize) && borderStyle_ != TFormBorderStyle::bsSingle)
        flags |= Qt::WindowMaximizeButtonHint;
    Handle()->setWindowFlags(flags);
}

void TForm::SetColor(TColor color) {
    QPalette palette = Handle()->palette();
    palette.setColor(QPalette::Window, ColorToQColor(color));
    Handle()->setPalette(palette);
}

void TForm::SetIcon(const std::string &resourceName) {
    Handle()->setWindowIcon(QIcon(QStringLiteral(":/") + toQ(resourceName)));
}

namespace {

void collectTabStops(const TWinControl &parent, std::vector<QWidget *> &stops) {
    std::vector<TControl *> children = parent.Controls();
    std::stable_sort(children.begin(), children.end(),
                     [](TControl *a, TControl *b) { return a->TabOrder() < b->TabOrder(); });
    for (TControl *child : children) {
        if (child->Handle()->focusPolicy() & Qt::TabFocus)
            stops.push_back(child->Handle());
        if (auto *container = dynamic_cast<TWinControl *>(child))
            collectTabStops(*container, stops);
    }
}

} // namespace

void TForm::UpdateTabOrder() {
    std::vector<QWidget *> stops;
    collectTabStops(*this, stops);
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void TForm::Show() {
    Handle()->show();
}

// --- TPageControl and TTabSheet ---

TPageControl::TPageControl(TComponent *owner) : TWinControl(owner, new QTabWidget) {}

QTabWidget *TPageControl::Tabs() const {
    return static_cast<QTabWidget *>(Handle());
}

void TPageControl::InsertControl(TControl &control) {
    auto *sheet = dynamic_cast<TTabSheet *>(&control);
    if (!sheet) {
        TWinControl::InsertControl(control);
        return;
    }
    Tabs()->addTab(sheet->Handle(), toQ(sheet->Caption()));
}

TTabSheet *TPageControl::ActivePage() const {
    QWidget *current = Tabs()->currentWidget();
    for (TControl *control : Controls())
        if (control->Handle() == current)
            return dynamic_cast<TTabSheet *>(control);
    return nullptr;
}

void TPageControl::SetActivePage(TTabSheet *page) {
    Tabs()->setCurrentWidget(page->Handle());
}

TTabSheet::TTabSheet(TComponent *owner) : TWinControl(owner, new QWidget) {}

int TTabSheet::PageIndex() const {
    auto *pages = Parent() ? dynamic_cast<TPageControl *>(Parent()) : nullptr;
    return pages ? pages->Tabs()->indexOf(Handle()) : -1;
}

void TTabSheet::SetCaption(const std::string &caption) {
    caption_ = caption;
    if (const int index = PageIndex(); index >= 0)
        static_cast<TPageControl *>(Parent())->Tabs()->setTabText(index, toQ(caption));
}

// --- TGroupBox, TLabel, TEdit, TButton ---

TGroupBox::TGroupBox(TComponent *owner) : TWinControl(owner, new QGroupBox) {}

std::string TGroupBox::Caption() const {
    return fromQ(static_cast<QGroupBox *>(Handle())->title());
}
void TGroupBox::SetCaption(const std::string &caption) {
    static_cast<QGroupBox *>(Handle())->setTitle(toQ(caption));
}

TLabel::TLabel(TComponent *owner) : TControl(owner, new QLabel) {
    auto *label = static_cast<QLabel *>(Handle());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
}

std::string TLabel::Caption() const {
    return fromQ(static_cast<QLabel *>(Handle())->text());
}
void TLabel::SetCaption(const std::string &caption) {
    static_cast<QLabel *>(Handle())->setText(toQ(caption));
}

void TLabel::SetFocusControl(TWinControl *control) {
    static_cast<QLabel *>(Handle())->setBuddy(control ? control->Handle() : nullptr);
}

TEdit::TEdit(TComponent *owner) : TWinControl(owner, new QLineEdit) {
    auto *edit = static_cast<QLineEdit *>(Handle());
    edit->setValidator(new FirstLineOnly(edit));
}

std::string TEdit::Text() const {
    return fromQ(static_cast<QLineEdit *>(Handle())->text());
}
void TEdit::SetText(const std::string &text) {
    auto *edit = static_cast<QLineEdit *>(Handle());
    edit->setText(toQ(text));
    // Qt leaves the cursor after the text and scrolls a long one to its end; a native box
    // shows the start of the text it is given, so a long figure keeps its first digits.
    edit->setCursorPosition(0);
}

TButton::TButton(TComponent *owner) : TWinControl(owner, new QPushButton) {
    auto *button = static_cast<QPushButton *>(Handle());
    button->setAutoDefault(false);
    button->setDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

std::string TButton::Caption() const {
    return fromQ(static_cast<QPushButton *>(Handle())->text());
}
void TButton::SetCaption(const std::string &caption) {
    static_cast<QPushButton *>(Handle())->setText(toQ(caption));
}

void TButton::Click() {
    if (OnClick)
        DispatchEvent([this] { OnClick(this); });
}

// --- TImage ---

TImage::TImage(TComponent *owner) : TControl(owner, new ImageWidget) {}

TImage::~TImage() = default;

TCanvas &TImage::Canvas() {
    if (!canvas_) {
        // At the screen's own resolution, so that on a scaled screen the sketch stays
        // sharp instead of being enlarged pixel by pixel.
        const qreal ratio = Handle()->devicePixelRatioF();
        picture_ = std::make_unique<QImage>(QSize(Width(), Height()) * ratio, QImage::Format_RGB32);
        picture_->setDevicePixelRatio(ratio);
        picture_->fill(Qt::white);
        auto *widget = static_cast<ImageWidget *>(Handle());
        widget->picture = picture_.get();
        canvas_ = std::make_unique<TCanvas>(*picture_, [widget] { widget->update(); });
    }
    return *canvas_;
}
