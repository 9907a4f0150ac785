#include "platform/application.h"

#include "platform/backend.h"

TApplication *const Application = new TApplication;
TFormatSettings FormatSettings;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    Finalize();
}

void TApplication::Initialize() {
    if (started_)
        return;
    backend::StartApplication("lightning-rod-calculator");
    started_ = true;
    if (!title_.empty())
        backend::SetApplicationTitle(title_);
    FormatSettings.DecimalSeparator = backend::DecimalSeparator();
}

void TApplication::SetTitle(const std::string &title) {
    title_ = title;
    SetDialogTitle(title);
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
