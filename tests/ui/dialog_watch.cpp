/*
 * Closes modal dialogs from timers while the code under test is blocked inside them, which works
 * because a modal dialog runs its own event loop. DialogWatch polls every 5 ms for as long as the
 * object lives and records each dialog it closes; EscapesThePrintDialog covers a single call and
 * reports whether a print dialog came up.
 */
#include "dialog_watch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPrintDialog>
#include <QTest>
#include <QWidget>

DialogWatch::DialogWatch() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { check(); });
    timer_.start();
}

DialogWatch::~DialogWatch() {
    timer_.stop();
}

void DialogWatch::check() {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    SeenDialog seen;
    seen.title = modal->windowTitle().toStdString();
    seen.modality = modal->windowModality();
    seen.frame = modal->frameGeometry();
    seen.owner = modal->parentWidget();
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box) {
        seen.isMessageBox = false;
        seen_.push_back(seen);
        modal->close();
        return;
    }
    seen.text = box->text().toStdString();
    seen.icon = box->icon();
    for (QAbstractButton *button : box->buttons())
        seen.buttons << button->text();
    if (!box->buttons().isEmpty()) {
        QAbstractButton *ok = box->buttons().first();
        if (ok->isVisible())
            seen.okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    }
    // Recorded before the click, since handlers connected to the button run inside it.
    seen_.push_back(seen);
    if (!box->buttons().isEmpty())
        box->buttons().first()->click();
    else
        box->close();
}

bool EscapesThePrintDialog(const std::function<void()> &open) {
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&shown] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        // Other dialogs are left to the safety timer, and Esc is sent once.
        if (!dialog || shown)
            return;
        shown = true;
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    watch.start(20);
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    // Matters only if open is still running after 20 seconds; both timers end with this function.
    safety.start(20000);
    open();
    return shown;
}
