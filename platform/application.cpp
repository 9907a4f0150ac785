#include "platform/application.h"

#include <cstdio>
#include <functional>
#include <new>

#include "platform/backend.h"

TApplication *const Application = new TApplication;
TFormatSettings FormatSettings;

namespace {

// The user's number format is asked of the window system just before the program handles
// its first event rather than while it starts: nothing the window shows at first needs
// it, and in a browser finding it takes about as long as drawing the window.
bool formatRead = false;

void dispatchWithFormat(const std::function<void()> &handler) {
    if (!formatRead) {
        formatRead = true;
        FormatSettings.DecimalSeparator = backend::DecimalSeparator();
    }
    DispatchEvent(handler);
}

} // namespace

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    Finalize();
}

void TApplication::Initialize() {
    if (started_)
        return;
    backend::StartApplication(LRC_PROGRAM_NAME, &dispatchWithFormat);
    started_ = true;
    if (!title_.empty())
        backend::SetApplicationTitle(title_);
}

void TApplication::SetTitle(const std::string &title) {
    title_ = title;
    SetBoxCaption(title);
    if (started_)
        backend::SetApplicationTitle(title);
}

void TApplication::Run() {
    if (!started_ || !mainForm_)
        return;
    mainForm_->Show();
    backend::RunEventLoop(mainForm_->Peer());
    Finalize();
}

void TApplication::ShowException(const Exception &e) {
    ShowExceptionBox(e);
}

void TApplication::Finalize() {
    DestroyComponents();
    mainForm_ = nullptr;
    if (started_)
        backend::StopApplication();
    started_ = false;
}

int ReportFatalError(std::exception_ptr error) {
    std::string what = "unknown error";
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        what = "not enough memory";
    } catch (const std::exception &e) {
        what = e.what();
    } catch (...) {
    }
    // One line, whatever the message holds.
    for (char &c : what)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::fprintf(stderr, "lightning-rod-calculator: %s\n", what.c_str());
    std::fflush(stderr);
    return 1;
}
