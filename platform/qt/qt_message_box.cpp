// The Qt backend's message and error boxes.

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "platform/backend.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_program_font.h"

namespace backend {

static void showBoxNow(const std::string &caption, const std::string &text, TMsgDlgType type) {
    // A child of the window it blocks, so that the window manager or compositor keeps it
    // above that window and gives the window back the keyboard when it closes.
    QWidget *owner = QApplication::activeWindow();
    if (!owner && qt_backend::CurrentState())
        owner = qt_backend::CurrentState()->mainForm;
    const QMessageBox::Icon icon =
        type == TMsgDlgType::mtError ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    box.setFont(qt_backend::ProgramFont());
    // Our own button, so its text is "OK" whatever translations are installed.
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);

    // Shown first so that its final size is known, then centred on the screen that shows
    // the window rather than on the window itself.
    box.show();
    if (QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
    box.exec();
    // Window managers give the keyboard back to the window the box belonged to, but not
    // every desktop has one: ask for it ourselves, so that Tab and typing reach the window.
    // (A Wayland compositor does so itself, and refuses the request.)
    if (owner && owner->isVisible() &&
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        owner->activateWindow();
}

// On the desktop the box's modal loop has returned by now: the continuation runs in the
// handler that showed it.
void ShowBox(const std::string &caption, const std::string &text, TMsgDlgType type,
             const std::function<void()> &closed) {
    showBoxNow(caption, text, type);
    if (closed)
        closed();
}

} // namespace backend
