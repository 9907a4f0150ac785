#include "platform/dialogs.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/application.h"

namespace {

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
        const QRect available = screen->availableGeometry();
        fitTextToScreen(box, available);
        QRect frame = box.frameGeometry();
        frame.moveCenter(available.center());
        box.move(frame.topLeft());
    }
    box.exec();
}

void ShowMessage(const std::string &message) {
    ShowModalBox(Application->Title(), message, TMsgDlgType::mtCustom);
}
