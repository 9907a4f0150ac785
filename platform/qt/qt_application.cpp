// The Qt backend's application: the QApplication, its event loop, the message boxes and
// the user's number format.

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/qt/program_font.h"

namespace {

// Held by pointer and deleted by StopApplication, never by a static destructor: Qt may
// end the process with exit() from inside its event loop (its display gone), and a
// QApplication torn down after that would crash.
QApplication *application = nullptr;

constexpr const char *kNoDisplayMessage =
    "lightning-rod-calculator: no graphical display to open the window on; run it from a "
    "desktop session, or set DISPLAY to a running X server.\n";

// Holds back Qt's messages while the window system starts. When the start fails for want
// of a display, Qt's advice (reinstall the application) and its abort give way to one line
// of ours and status 1; any other failure, and a successful start, pass Qt's messages on
// as they were.
class StartupMessages {
  public:
    StartupMessages() {
        current_ = this;
        previous_ = qInstallMessageHandler(&StartupMessages::handle);
    }
    ~StartupMessages() { release(); }
    StartupMessages(const StartupMessages &) = delete;
    StartupMessages &operator=(const StartupMessages &) = delete;

  private:
    struct Held {
        QtMsgType type;
        QByteArray file, function, category;
        int line;
        QString text;
    };

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        StartupMessages *self = current_;
        std::unique_lock lock(self->mutex_);
        if (self->released_) {
            lock.unlock();
            self->previous_(type, context, text);
            return;
        }
        const QByteArray category(context.category ? context.category : "");
        if (category == "qt.qpa.xcb" &&
            text.startsWith(QLatin1String("could not connect to display")))
            self->noDisplay_ = true;
        if (type == QtFatalMsg) {
            if (self->noDisplay_) {
                std::fputs(kNoDisplayMessage, stderr);
                std::_Exit(1);
            }
            lock.unlock();
            self->release();
            self->previous_(type, context, text); // Qt aborts after it, as it always did
            return;
        }
        self->held_.push_back({type, context.file, context.function, category, context.line, text});
    }

    // Restores Qt's handler and gives it the messages held so far.
    void release() {
        std::vector<Held> held;
        {
            std::lock_guard lock(mutex_);
            if (released_)
                return;
            released_ = true;
            held.swap(held_);
        }
        qInstallMessageHandler(previous_);
        for (const Held &message : held) {
            const QMessageLogContext context(message.file.constData(), message.line,
                                             message.function.constData(),
                                             message.category.constData());
            previous_(message.type, context, message.text);
        }
    }

    static inline StartupMessages *current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    std::mutex mutex_;
    std::vector<Held> held_;
    bool noDisplay_ = false;
    bool released_ = false;
};

// A box Qt has laid out larger than the screen's available area (a long text makes it as
// tall as the text) shows its text in a scrolling view in the label's place instead, so
// that the whole box, caption and OK button included, lies on the screen and every line
// of the text can still be read. The view is at most the label's size and leaves the box
// within three quarters of the area, room for any window frame. A box that fits is left
// exactly as Qt laid it out.
void fitTextToScreen(QMessageBox &box, const QRect &available) {
    const QSize frame = box.frameGeometry().size();
    if (frame.width() <= available.width() && frame.height() <= available.height())
        return;
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!label || !grid)
        return;

    auto *view = new QPlainTextEdit(&box);
    view->setObjectName(QStringLiteral("lrc_msgbox_scrolling_text"));
    view->setPlainText(box.text());
    view->setReadOnly(true);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere); // as Qt wraps the label
    view->setFrameShape(QFrame::NoFrame);
    view->setFont(label->font());
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    view->setPalette(palette);
    // Reached with Tab for reading by keyboard; Enter and Escape still go to the box.
    view->setFocusPolicy(Qt::TabFocus);

    const QSize limit = available.size() * 3 / 4;
    const int minimum = 3 * view->fontMetrics().lineSpacing();
    view->setFixedSize(
        std::max(minimum, std::min(label->width(), limit.width() - (box.width() - label->width()))),
        std::max(minimum,
                 std::min(label->height(), limit.height() - (box.height() - label->height()))));
    delete grid->replaceWidget(label, view); // the label's old place in the layout
    label->hide();
    view->show(); // at once, not when the layout gets round to it, so the box sizes to it
    // The box sizes itself to its layout on its next layout request; have that now.
    QCoreApplication::sendPostedEvents(&box, QEvent::LayoutRequest);
}

} // namespace

namespace backend {

void StartApplication(const std::string &programName) {
    if (application)
        return;
    // The program takes no arguments: Qt sees only its name, so no command-line option
    // can change how it runs.
    static int argc = 1;
    static std::string name;
    static char *argv[] = {nullptr, nullptr};
    name = programName;
    argv[0] = name.data();
    {
        StartupMessages startup;
        application = new QApplication(argc, argv);
    }
    QApplication::setApplicationName(QString::fromStdString(programName));
    // The desktop entry's name, which is also the window's app id under Wayland.
    QApplication::setDesktopFileName(QStringLiteral(LRC_APP_ID));
    // The layout is in fixed pixels; one style everywhere keeps every caption inside its
    // box whatever the desktop's theme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    LoadProgramFont();
}

void SetApplicationTitle(const std::string &title) {
    if (application)
        QApplication::setApplicationDisplayName(QString::fromStdString(title));
}

void RunEventLoop(FormPeer &) {
    // The main form is the only window; Qt leaves the loop when the last one closes.
    if (application)
        QApplication::exec();
}

void StopApplication() {
    delete application;
    application = nullptr;
}

std::string DecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

void ShowBox(const std::string &caption, const std::string &text, TMsgDlgType type) {
    const QMessageBox::Icon icon =
        type == TMsgDlgType::mtError ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text));
    box.setTextFormat(Qt::PlainText);
    // Our own button, so its text is "OK" whatever translations are installed.
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);

    // Shown first so that its final size is known, then centred on the screen rather than
    // on the window that happens to be active.
    box.show();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        fitTextToScreen(box, available);
        QRect frame = box.frameGeometry();
        frame.moveCenter(available.center());
        box.move(frame.topLeft());
    }
    box.exec();
}

} // namespace backend
