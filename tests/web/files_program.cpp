// The layer's test layout "Files" in the browser, for files_test.mjs: "保存…" downloads the
// multi-line box's text, "打开…" puts the text of the file the browser's picker gives into
// it, and "结果" says what happened (tests/layer/files_page.h).

#include "platform/application.h"
#include "tests/layer/files_page.h"

int main() {
    try {
        Application->Initialize();
        Application->SetTitle("避雷针计算");
        FilesPage *page = nullptr;
        Application->CreateForm(page);
        Application->Run();
    } catch (const Exception &e) {
        Application->ShowException(e);
    }
    return 0;
}
