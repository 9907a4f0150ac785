#include "platform/dialogs.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "platform/application.h"

void ShowModalBox(const std::string &caption, const std::string &text, TMsgDlgType type) {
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

void ShowMessage(const std::string &message) {
    ShowModalBox(Application->Title(), message, TMsgDlgType::mtCustom);
}
