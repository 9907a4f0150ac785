#pragma once

// The application object: starts the window system, owns the forms, runs the event loop
// and shows exceptions to the user.

#include <exception>
#include <string>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "sysutils/sysutils.h"

class TApplication : public TComponent {
  public:
    TApplication();
    ~TApplication() override;
    std::string ClassName() const override { return "TApplication"; }

    // Starts the window system with only the program's name as its command line. The
    // user's number format is read into FormatSettings before the first event is handled.
    void Initialize();

    // The taskbar text and the caption of the program's message and error boxes.
    const std::string &Title() const { return title_; }
    void SetTitle(const std::string &title);

    // Creates a form owned by the application; the first one becomes the main form.
    template <typename TFormClass> void CreateForm(TFormClass *&reference) {
        reference = new TFormClass(this);
        if (!mainForm_)
            mainForm_ = reference;
    }
    TForm *MainForm() const { return mainForm_; }

    // Shows the main form and handles events until it is closed; then destroys the forms.
    void Run();

    // The error box (ShowExceptionBox): caption Title(), the message with a full stop
    // added when its last character sorts after '.', the error icon and an OK button.
    void ShowException(const Exception &e);

    // Releases the forms and the window system. Run() ends with it; safe to call twice.
    void Finalize();

  private:
    bool started_ = false;
    TForm *mainForm_ = nullptr;
    std::string title_;
};

// Made on first use and never destroyed by a static destructor: when the window system
// ends the process on its own (its display gone), nothing of ours is torn down after it.
extern TApplication *const Application;

// For an exception that the application does not show in its error box and that escaped
// start-up (no memory, no window): says what it was in one line on stderr and returns the
// program's exit status, 1.
int ReportFatalError(std::exception_ptr error);
