#pragma once

// The Qt backend's state while the window system runs: made by StartApplication, gone
// with StopApplication.

#include <memory>
#include <string>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "platform/backend.h"

namespace qt_backend {

struct State {
    // The program takes no arguments: Qt sees only its name, so no command-line option can
    // change how it runs. Qt keeps argc and argv for the life of the application.
    std::string programName;
    int argc = 1;
    char *argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> application;
    // The main form once the event loop runs: the owner of a box when no window is active.
    QPointer<QWidget> mainForm;
};

// Null before StartApplication and after StopApplication. Held by pointer and deleted by
// StopApplication, never by a static destructor: Qt may end the process with exit() from
// inside its event loop (its display gone), and a QApplication torn down after that would
// crash.
State *CurrentState();

} // namespace qt_backend
