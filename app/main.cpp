#include "platform/application.h"
#include "ui/main_form.h"

int main() {
    try {
        Application->Initialize();
        Application->SetTitle("避雷针计算");
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception &e) {
        Application->ShowException(e);
    } catch (...) {
        // Handlers' exceptions never get here (the event dispatch shows them): this one
        // came before the window could be shown, or after it had gone.
        return ReportFatalError(std::current_exception());
    }
    return 0;
}
