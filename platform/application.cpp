#include "platform/application.h"

#include <cstdio>
#include <new>

#include "platform/backend.h"

TApplication *const Application = new TApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    Finalize();
}

void TApplication::Initialize() {
    if (started_)
        return;
    backend::StartApplication(LRC_PROGRAM_NAME, &DispatchEvent);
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
