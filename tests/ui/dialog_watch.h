#pragma once

// Watches for modal message boxes while a test runs code that may open one: records what
// each box showed and dismisses it with its OK button, so that an unexpected dialog makes
// the test fail instead of hanging it.

#include <functional>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QRect>
#include <QStringList>
#include <QTimer>

struct SeenDialog {
    std::string title;
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QRect frame;
    bool isMessageBox = true;
    QWidget *owner = nullptr; // the window the box belongs to
    QRect okButton;           // on the screen
};

class DialogWatch {
  public:
    DialogWatch();
    ~DialogWatch();
    DialogWatch(const DialogWatch &) = delete;
    DialogWatch &operator=(const DialogWatch &) = delete;

    const std::vector<SeenDialog> &seen() const { return seen_; }

  private:
    void check();

    QTimer timer_;
    std::vector<SeenDialog> seen_;
};

// Runs open, which may show the system's print dialog modally, and closes that dialog with
// Esc as a user would; whether it was shown. A dialog the watch cannot see is closed after
// a while anyway, so that it fails the test instead of hanging it.
bool EscapesThePrintDialog(const std::function<void()> &open);
