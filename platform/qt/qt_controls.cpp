#include "platform/qt/qt_controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QValidator>

#include <algorithm>
#include <string>

#include "platform/keep_on_screen.h"
#include "platform/qt/qt_picture.h"
#include "sysutils/resources.h"

namespace qt_backend {

namespace {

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

} // namespace

// --- the form ---

bool FormWidget::event(QEvent *event) {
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

void FormWidget::keepOnScreen() {
    QScreen *shownOn = screen();
    if (!shownOn)
        return;
    const auto rect = [](const QRect &r) {
        return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    };
    const QRect frame = frameGeometry();
    const TRect kept = KeepOnScreen(rect(frame), rect(shownOn->availableGeometry()));
    const QPoint offset(kept.Left - frame.left(), kept.Top - frame.top());
    if (!offset.isNull())
        move(pos() + offset);
}

// Tells the window system the fixed size again, even where Qt thinks it knows it.
void FormWidget::renewFixedSize() {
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
void FormWidget::watchMaximising() {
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

void FormWidget::refuseMaximised() {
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

ShortCutFilter::ShortCutFilter(QWidget *window, std::function<bool(char key)> onShortCut)
    : QObject(window), window_(window), onShortCut_(std::move(onShortCut)) {
    if (qApp)
        qApp->installEventFilter(this);
}

namespace {
// The letter of a key pressed with Ctrl alone (a keypad's modifier aside); 0 for any other.
char shortCutLetter(const QKeyEvent &key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return 0;
    if (key.key() < Qt::Key_A || key.key() > Qt::Key_Z)
        return 0;
    return static_cast<char>('A' + (key.key() - Qt::Key_A));
}
} // namespace

bool ShortCutFilter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() != window_)
        return false;
    // A key the widget does not take goes on to its parents, each seen here again: only
    // the first of them asks.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && widget != focus && widget->isAncestorOf(focus))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const char letter = shortCutLetter(*key);
    if (!letter)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Asks for the key press itself, so that no shortcut of Qt's takes it first: the
        // press comes here next, before the widget acts on it.
        event->accept();
        return true;
    }
    // A copy: the handler may replace the filter while it runs.
    const std::function<bool(char)> handler = onShortCut_;
    return handler && handler(letter);
}

FormPeer::FormPeer() : Peer(nullptr) {
    // A frame, named by its title, like any application's main window.
    SetAccessibleRole(widget(), QAccessible::Window);
}

void FormPeer::SetCaption(const std::string &caption) {
    widget()->setWindowTitle(toQ(caption));
}

void FormPeer::SetClientSize(int width, int height) {
    if (style_ == TFormBorderStyle::bsSingle)
        widget()->setFixedSize(width, height);
    else
        widget()->resize(width, height);
}

void FormPeer::SetPosition(int left, int top) {
    widget()->move(left, top);
}

void FormPeer::SetBorder(TFormBorderStyle style, TBorderIcons icons) {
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

void FormPeer::SetColor(TColor color) {
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Window, ColorToQColor(color));
    widget()->setPalette(palette);
}

void FormPeer::SetIcon(const std::string &resourceName) {
    const QIcon icon = programIcon(resourceName);
    widget()->setWindowIcon(icon);
    // The program's one window gives its icon to the application too, and through it
    // to every window without one of its own, such as a message box with no window to
    // belong to.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(icon);
}

void FormPeer::SetTabSequence(const std::vector<backend::ControlPeer *> &sequence) {
    for (std::size_t i = 1; i < sequence.size(); ++i)
        QWidget::setTabOrder(widgetOf(*sequence[i - 1]), widgetOf(*sequence[i]));
}

void FormPeer::SetOnShortCut(std::function<bool(char key)> onShortCut) {
    delete shortCuts_.data();
    shortCuts_ = new ShortCutFilter(widget(), std::move(onShortCut));
}

void FormPeer::Show() {
    widget()->show();
}

// --- the page control ---

PageControlPeer::PageControlPeer(QWidget *parent, const backend::PageControlState &state)
    : Peer(parent), onPageChanged_(state.onPageChanged) {
    QTabWidget *pages = typed();
    pages->setUsesScrollButtons(true);
    pages->setElideMode(Qt::ElideNone);
    pages->tabBar()->setExpanding(false);
    // A click on a tab, Ctrl+Tab or the arrow keys on the tab row: the layer makes the
    // page's controls the first time, while the page comes on screen.
    QObject::connect(pages, &QTabWidget::currentChanged, pages, [this](int index) {
        if (!programs_ && index >= 0 && onPageChanged_)
            onPageChanged_(index);
    });
    Made(state);
}

void PageControlPeer::AddPage(QWidget *page, const std::string &caption) {
    programs_ = true;
    typed()->addTab(page, toQ(caption));
    programs_ = false;
}

QWidget *PageControlPeer::PageParent() const {
    // addTab puts a page into the tab widget's stack, so a page made there from the start
    // is never moved from one parent to another. The stack is the tab widget's own child.
    auto *stack = typed()->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return stack ? static_cast<QWidget *>(stack) : typed();
}

TabSheetPeer::TabSheetPeer(PageControlPeer &pages, const backend::CaptionedState &state)
    : Peer(pages.PageParent()) {
    SetFont(state.font);
    if (!state.enabled)
        SetEnabled(false);
    pages.AddPage(widget(), state.caption);
}

void PageControlPeer::SetPageCaption(int index, const std::string &caption) {
    typed()->setTabText(index, toQ(caption));
}

void PageControlPeer::SetActivePageIndex(int index) {
    programs_ = true;
    typed()->setCurrentIndex(index);
    programs_ = false;
}

// --- the group box ---

void GroupBox::paintEvent(QPaintEvent *) {
    // In pixels at 96 dpi, which Qt scales with the screen; Windows' own measures.
    constexpr int kCaptionLeft = 8;
    constexpr int kGapBesideCaption = 2;
    constexpr int kTextFlags =
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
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

GroupBoxPeer::GroupBoxPeer(QWidget *parent, const backend::CaptionedState &state)
    : Peer(parent) {
    SetCaption(state.caption);
    Made(state);
}

void GroupBoxPeer::SetCaption(const std::string &caption) {
    typed()->setTitle(toQ(caption));
}

// --- the label ---

LabelPeer::LabelPeer(QWidget *parent, const backend::LabelState &state) : Peer(parent) {
    typed()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    typed()->setTextFormat(Qt::PlainText);
    SetCaption(state.caption);
    if (state.wordWrap)
        SetWordWrap(true);
    Made(state);
}

void LabelPeer::SetCaption(const std::string &caption) {
    typed()->setText(toQ(caption));
}

void LabelPeer::SetFocusControl(backend::ControlPeer *control) {
    typed()->setBuddy(control ? widgetOf(*control) : nullptr);
}

void LabelPeer::SetWordWrap(bool wrap) {
    typed()->setWordWrap(wrap);
}

// --- the edit box ---

EditPeer::EditPeer(QWidget *parent, const backend::TextBoxState &state) : Peer(parent) {
    typed()->setValidator(new FirstLineOnly(typed()));
    SetText(state.text);
    if (state.readOnly)
        SetReadOnly(true);
    // Every change, the user's and the program's alike: the layer's text is then the box's.
    QObject::connect(typed(), &QLineEdit::textChanged, typed(),
                     [onTextChanged = state.onTextChanged](const QString &text) {
                         if (onTextChanged)
                             onTextChanged(text.toStdString());
                     });
    Made(state);
}

void EditPeer::SetText(const std::string &text) {
    typed()->setText(toQ(text));
    // Qt leaves the cursor after the text and scrolls a long one to its end; a native
    // box shows the start of the text it is given, so a long figure keeps its first
    // digits.
    typed()->setCursorPosition(0);
}

void EditPeer::SetReadOnly(bool readOnly) {
    QLineEdit *edit = typed();
    edit->setReadOnly(readOnly);
    // As Windows shows a read-only box: on the button face, so that it does not look like
    // a box to type into.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, ColorToQColor(readOnly ? clBtnFace : clWindow));
    edit->setPalette(palette);
}

// --- the multi-line box ---

MemoPeer::MemoPeer(QWidget *parent, const backend::TextBoxState &state) : Peer(parent) {
    QPlainTextEdit *memo = typed();
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetText(state.text);
    if (state.readOnly)
        SetReadOnly(true);
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo,
                     [memo, onTextChanged = state.onTextChanged] {
                         if (onTextChanged)
                             onTextChanged(memo->toPlainText().toStdString());
                     });
    // The font first, for the tab stops it sets.
    Made(state);
}

void MemoPeer::SetText(const std::string &text) {
    QPlainTextEdit *memo = typed();
    memo->setPlainText(toQ(text));
    // The start of the text in sight, the cursor before it, as a native box given a text.
    memo->moveCursor(QTextCursor::Start);
    memo->ensureCursorVisible();
}

void MemoPeer::SetReadOnly(bool readOnly) {
    QPlainTextEdit *memo = typed();
    memo->setReadOnly(readOnly);
    // Qt leaves a read-only box to the mouse; the keys select and copy in it too, as in a
    // read-only edit box.
    if (readOnly)
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, ColorToQColor(readOnly ? clBtnFace : clWindow));
    memo->setPalette(palette);
}

// --- the button ---

void PushButton::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

ButtonPeer::ButtonPeer(QWidget *parent, const backend::ButtonState &state) : Peer(parent) {
    typed()->setAutoDefault(false);
    typed()->setDefault(false);
    SetCaption(state.caption);
    QObject::connect(typed(), &QPushButton::clicked, typed(), [onClick = state.onClick] {
        if (onClick)
            onClick();
    });
    Made(state);
}

void ButtonPeer::SetCaption(const std::string &caption) {
    typed()->setText(toQ(caption));
}

// --- the combo box ---

void WholeTextDelegate::initStyleOption(QStyleOptionViewItem *option,
                                        const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (const QVariant whole = index.data(kWholeTextRole); whole.isValid())
        option->text = whole.toString();
    option->features |= QStyleOptionViewItem::WrapText;
}

QSize WholeTextDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const {
    // The style wraps the text within the rectangle it is given, as it does when it draws
    // the entry in the list's wider one.
    QStyleOptionViewItem measured = option;
    if (textWidth_ > 0)
        measured.rect = QRect(0, 0, textWidth_, QWIDGETSIZE_MAX);
    // A little room above and below each entry, so that wrapped entries stand apart.
    return QStyledItemDelegate::sizeHint(measured, index) + QSize(0, 2 * kEntryGap);
}

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent), delegate_(new WholeTextDelegate(this)) {
    setItemDelegate(delegate_);
    view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ComboBox::showPopup() {
    // The texts wrap within what the list's frames and a scroll bar leave of its width,
    // counted whether or not the list shows them: an entry drawn wider than it was
    // measured only has room to spare.
    const QStyle *style = this->style();
    const int chrome = 4 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) +
                       2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) +
                       style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QFontMetrics metrics(view()->font());
    int longest = 0;
    for (int row = 0; row < count(); ++row)
        longest = std::max(
            longest,
            metrics.horizontalAdvance(itemData(row, WholeTextDelegate::kWholeTextRole).toString()));
    const QScreen *shownOn = screen();
    const int screenWidth = shownOn ? shownOn->availableGeometry().width() : kWidestList;
    const int widest = std::min(screenWidth, std::max(width(), kWidestList));
    const int listWidth = std::clamp(longest + chrome, std::min(width(), widest), widest);
    delegate_->SetTextWidth(listWidth - chrome);
    // The list's minimum width is its popup's, which QComboBox keeps within the screen.
    view()->setMinimumWidth(listWidth);
    view()->doItemsLayout();
    QComboBox::showPopup();
}

ComboBoxPeer::ComboBoxPeer(QWidget *parent, const backend::ComboBoxState &state)
    : Peer(parent), onChosen_(state.onChosen) {
    SetAccessibleRole(widget(), QAccessible::ComboBox);
    SetItems(state.items);
    SetItemIndex(state.itemIndex);
    QObject::connect(typed(), &QComboBox::activated, typed(), [this](int index) {
        if (index == chosen_)
            return;
        chosen_ = index;
        if (onChosen_)
            onChosen_(index);
    });
    Made(state);
}

void ComboBoxPeer::SetItems(const std::vector<TComboItem> &items) {
    ComboBox *box = typed();
    box->clear();
    for (const TComboItem &item : items) {
        box->addItem(toQ(item.Short));
        box->setItemData(box->count() - 1, toQ(item.Whole), WholeTextDelegate::kWholeTextRole);
    }
    // Qt selects the first entry added to an empty box.
    SetItemIndex(-1);
}

void ComboBoxPeer::SetItemIndex(int index) {
    typed()->setCurrentIndex(index);
    chosen_ = typed()->currentIndex();
}

// --- the image ---

void ImageWidget::MakePicture() {
    if (!picture_)
        renderAtCurrentRatio();
}

void ImageWidget::SetPicture(const display::List &picture) {
    list_ = picture;
    renderAtCurrentRatio();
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
    picture_ = std::make_unique<QImage>(RenderPicture(list_, size(), devicePixelRatioF()));
}

void ImageWidget::paintEvent(QPaintEvent *) {
    if (const QImage *picture = Picture()) {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), *picture);
    }
}

void ImageWidget::mousePressEvent(QMouseEvent *event) {
    // Widget coordinates are the picture's pixels: the picture is shown unscaled, and Qt's
    // are at 96 dpi whatever the screen's ratio.
    const QPoint at = event->position().toPoint();
    const Qt::MouseButton pressed = event->button();
    if (!onMouseDown || (pressed != Qt::LeftButton && pressed != Qt::RightButton &&
                         pressed != Qt::MiddleButton)) {
        QWidget::mousePressEvent(event);
        return;
    }
    onMouseDown(pressed == Qt::LeftButton    ? mbLeft
                : pressed == Qt::RightButton ? mbRight
                                             : mbMiddle,
                at.x(), at.y());
}

ImagePeer::ImagePeer(QWidget *parent, const backend::ImageState &state)
    : Peer(parent), canvas_(*typed()) {
    // A picture, for screen readers.
    SetAccessibleRole(widget(), QAccessible::Graphic);
    typed()->onMouseDown = state.onMouseDown;
    // Sized first: the picture is rendered at the widget's size.
    Made(state);
    if (state.picture)
        Canvas().SetPicture(*state.picture);
}

backend::CanvasPeer &ImagePeer::Canvas() {
    typed()->MakePicture();
    return canvas_;
}

} // namespace qt_backend
