#include "platform/application.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/dialogs.h"

// Never destroyed by a static destructor: when the X server goes away Qt calls exit(1)
// after tearing itself down, and nothing of ours may then touch Qt. The normal end
// releases the forms and Qt in Run() and Finalize().
TApplication *const Application = new TApplication;
TFormatSettings FormatSettings;

namespace {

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

} // namespace

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    Finalize();
}

void TApplication::Initialize() {
    if (qt_)
        return;
    // The program takes no arguments: Qt sees only its name, so no command-line option
    // can change how it runs.
    static int argc = 1;
    static char name[] = "lightning-rod-calculator";
    static char *argv[] = {name, nullptr};
    {
        StartupMessages startup;
        qt_ = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setApplicationName(QStringLiteral("lightning-rod-calculator"));
    QApplication::setDesktopFileName(QStringLiteral("lightning-rod-calculator"));
    // The layout is in fixed pixels; one style everywhere keeps every caption inside its
    // box whatever the desktop's theme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The layout names a Windows font; here the system's sans-serif stands in for it.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif"));

    if (!title_.empty())
        QApplication::setApplicationDisplayName(QString::fromStdString(title_));

    FormatSettings.DecimalSeparator = QLocale::system().decimalPoint().toStdString();
}

void TApplication::SetTitle(const std::string &title) {
    title_ = title;
    if (qt_)
        QApplication::setApplicationDisplayName(QString::fromStdString(title));
}

void TApplication::Run() {
    if (!qt_ || !mainForm_)
        return;
    mainForm_->Show();
    QApplication::exec();
    Finalize();
}

void TApplication::ShowException(const Exception &e) {
    std::string text = e.Message;
    // The text the user typed, quoted in the message, cannot reorder the rest of it.
    if (const auto *convert = dynamic_cast<const EConvertError *>(&e))
        if (convert->InputOffset != std::string::npos)
            text = IsolateUserText(e.Message, convert->InputOffset, convert->Input.size());
    if (!e.Message.empty() && static_cast<unsigned char>(e.Message.back()) > '.')
        text += '.';
    ShowModalBox(title_, text, TMsgDlgType::mtError);
}

void TApplication::Finalize() {
    DestroyComponents();
    mainForm_ = nullptr;
    qt_.reset();
}

void DispatchEvent(const std::function<void()> &handler) {
    try {
        handler();
    } catch (const Exception &e) {
        Application->ShowException(e);
    } catch (const std::exception &e) {
        Application->ShowException(Exception(e.what()));
    } catch (...) {
        Application->ShowException(Exception("Unknown exception"));
    }
}
