// The Qt backend's application: the QApplication, its start and event loop, and the
// user's number format.

#include "platform/qt/qt_application.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/qt/qt_program_font.h"
#include "platform/qt/qt_window.h"

namespace qt_backend {

namespace {

State *state = nullptr;

constexpr const char *kNoDisplayMessage =
    ": no graphical display to open the window on; run it from a desktop session, or set "
    "DISPLAY to a running X server.\n";
constexpr const char *kNoWaylandMessage =
    ": this Wayland desktop needs Qt's Wayland support to show the window; install the "
    "package qt6-wayland.\n";

bool waylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// Whether Qt's Wayland platform plugin is in any folder Qt looks in for one.
bool waylandPluginInstalled() {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                        QLatin1String("/platforms")};
    for (const QString &folder :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << folder + QLatin1String("/platforms");
    folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (const QString &folder : folders)
        if (!folder.isEmpty() &&
            !QDir(folder).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty())
            return true;
    return false;
}

// Holds back Qt's messages while the window system starts. When the start fails for want
// of a display, or on a Wayland desktop for want of Qt's Wayland support, Qt's advice
// (reinstall the application) and its abort give way to one line of ours that says what is
// missing, and status 1; any other failure, and a successful start, pass Qt's messages on
// as they were.
class StartupMessages {
  public:
    explicit StartupMessages(std::string programName) : programName_(std::move(programName)) {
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
        if (category == "qt.qpa.plugin" &&
            text.startsWith(QLatin1String("Could not find the Qt platform plugin \"wayland")))
            self->noWaylandPlugin_ = true;
        if (type == QtFatalMsg) {
            const bool noWayland =
                self->noWaylandPlugin_ ||
                (self->noDisplay_ && waylandSession() && !waylandPluginInstalled());
            if (noWayland || self->noDisplay_) {
                std::fputs(
                    (self->programName_ + (noWayland ? kNoWaylandMessage : kNoDisplayMessage))
                        .c_str(),
                    stderr);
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
    std::string programName_;
    QtMessageHandler previous_ = nullptr;
    std::mutex mutex_;
    std::vector<Held> held_;
    bool noDisplay_ = false;
    bool noWaylandPlugin_ = false;
    bool released_ = false;
};

// The QApplication, whose event delivery runs through the layer's dispatch: an exception
// that a handler of the program throws is shown to the user and never unwinds into Qt.
class Application final : public QApplication {
  public:
    Application(int &argc, char **argv, backend::EventDispatch dispatch)
        : QApplication(argc, argv), dispatch_(dispatch) {}

    bool notify(QObject *receiver, QEvent *event) override {
        bool result = false;
        dispatch_([&] { result = QApplication::notify(receiver, event); });
        return result;
    }

  private:
    backend::EventDispatch dispatch_;
};

} // namespace

State *CurrentState() {
    return state;
}

} // namespace qt_backend

namespace backend {

void StartApplication(const std::string &programName, EventDispatch dispatch) {
    using qt_backend::state;
    if (state)
        return;
    auto started = std::make_unique<qt_backend::State>();
    started->programName = programName;
    started->argv[0] = started->programName.data();
    {
        qt_backend::StartupMessages startup(programName);
        started->application =
            std::make_unique<qt_backend::Application>(started->argc, started->argv, dispatch);
    }
    state = started.release();
    QApplication::setApplicationName(QString::fromStdString(programName));
    // The desktop entry's name, which is also the window's app id under Wayland.
    QApplication::setDesktopFileName(QStringLiteral(LRC_APP_ID));
    // The layout is in fixed pixels; one style everywhere keeps every caption inside its
    // box whatever the desktop's theme.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Set after the style, whose own palette it replaces; set explicitly, a desktop's
    // colour scheme (dark or light, now or later) no longer applies.
    QApplication::setPalette(qt_backend::LayoutPalette());
    qt_backend::InstallAccessibleRoles();
    qt_backend::LoadProgramFont();
}

void SetApplicationTitle(const std::string &title) {
    if (qt_backend::state)
        QApplication::setApplicationDisplayName(QString::fromStdString(title));
}

void RunEventLoop(FormPeer &form) {
    // The main form is the only window; Qt leaves the loop when the last one closes.
    using qt_backend::state;
    if (!state)
        return;
    state->mainForm = qt_backend::widgetOf(form);
    QApplication::exec();
    state->mainForm = nullptr;
}

void StopApplication() {
    using qt_backend::state;
    if (!state)
        return;
    qt_backend::RemoveAccessibleRoles();
    delete state;
    state = nullptr;
}

std::string DecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

} // namespace backend
