// The roof page's "开始计算" pressed 100 times in the real window, on the system's own
// backend: the 10th and the 100th press, in milliseconds, on stdout. Each press changes hx,
// so that each computes and draws a new plan; a press that cost more the more presses came
// before (peers or commands left behind) shows as a 100th slower than the 10th. Then one
// press of each of a few roofs whose share the page works out exactly.

#include <algorithm>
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

    // One press of each of these roofs, computed and drawn: the median of five.
    struct Roof {
        const char *name, *hr, *L, *W, *hx, *conductors;
    };
    const Roof roofs[] = {
        {"the starting roof at hx 13", "60", "30", "20", "13",
         "针 0 0 15\n针 30 0 15\n针 30 20 15\n针 0 20 15"},
        {"30 x 20, four rods of 13 m, hr 30, hx 10", "30", "30", "20", "10",
         "针 0 0 13\n针 30 0 13\n针 30 20 13\n针 0 20 13"},
        {"40 x 12, rods of 14 m at both ends, hr 45", "45", "40", "12", "10",
         "针 0 6 14\n针 40 6 14"},
        {"36 x 14, a ridge wire at 13 m, hr 45", "45", "36", "14", "10", "线 0 7 36 7 13"},
        {"80 x 10, four rods of 30 m, hr 60, hx 14", "60", "80", "10", "14",
         "针 0 0 30\n针 80 0 30\n针 0 10 30\n针 80 10 30"},
    };
    for (const Roof &roof : roofs) {
        page.SphereRadiusEdit->SetText(roof.hr);
        page.LengthEdit->SetText(roof.L);
        page.WidthEdit->SetText(roof.W);
        page.SurfaceHeightEdit->SetText(roof.hx);
        page.ConductorsMemo->SetText(roof.conductors);
        std::vector<double> each;
        for (int press = 0; press < 5; ++press) {
            const auto start = std::chrono::steady_clock::now();
            page.CalculateButton->Click();
            each.push_back(std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now() - start)
                               .count());
        }
        std::sort(each.begin(), each.end());
        std::printf("%s: %.1f ms, %s\n", roof.name, each[2], page.ShareEdit->Text().c_str());
    }
    return 0;
}
