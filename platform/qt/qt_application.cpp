// The Qt backend's application: the QApplication, its event loop, the message boxes and
// the user's number format.

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>

#include "platform/backend.h"
#include "platform/qt/program_font.h"

namespace {

// Held by pointer and deleted by StopApplication, never by a static destructor: Qt may
// end the process with exit() from inside its event loop (its display gone), and a
// QApplication torn down after that would crash.
QApplication *application = nullptr;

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
    application = new QApplication(argc, argv);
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
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
    box.exec();
}

} // namespace backend
