// The roof page's "开始计算" pressed 100 times in the real window, on the system's own
// backend: the 10th and the 100th press, in milliseconds, on stdout. Each press changes hx,
// so that each computes and draws a new plan; a press that cost more the more presses came
// before (peers or commands left behind) shows as a 100th slower than the 10th.

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/application.h"
#include "ui/main_form.h"
#include "ui/roof_page.h"

int main() {
    Application->Initialize();
    Application->CreateForm(Form1);
    RoofPage &page = Form1->Page<RoofPage>();
    // Shown, so that its controls and its picture are made as for a user.
    Form1->PageControl1->SetActivePage(&page.Sheet);
    std::vector<double> times;
    for (int press = 1; press <= 100; ++press) {
        page.SurfaceHeightEdit->SetText(press % 2 ? "10" : "11");
        const auto start = std::chrono::steady_clock::now();
        page.CalculateButton->Click();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    }
    std::printf("10th press %.1f ms, 100th press %.1f ms\n", times[9], times[99]);
    return 0;
}
