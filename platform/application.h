#pragma once

// The application object: owns the Qt application and the forms, runs the event loop and
// shows exceptions to the user.

#include <functional>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/sysutils.h"

class QApplication;

class TApplication : public TComponent {
  public:
    TApplication();
    ~TApplication() override;
    std::string ClassName() const override { return "TApplication"; }

    // Starts the window system with only the program's name as its command line, and
    // reads the user's number format into FormatSettings.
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

    // The error box: caption Title(), the message with a full stop added when its last
    // character sorts after '.', the error icon and an OK button. User text the message of
    // an EConvertError quotes is shown isolated (IsolateUserText).
    void ShowException(const Exception &e);

    // Releases the forms and the window system. Run() ends with it; safe to call twice.
    void Finalize();

  private:
    std::unique_ptr<QApplication> qt_;
    TForm *mainForm_ = nullptr;
    std::string title_;
};

extern TApplication *const Application;

// The user's number format, read from the locale by Application->Initialize().
extern TFormatSettings FormatSettings;

// Runs an event handler on behalf of the event loop: an exception it throws is shown in
// the error box, never passed on into Qt.
void DispatchEvent(const std::function<void()> &handler);
