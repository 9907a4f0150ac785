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
    }
    return 0;
}
