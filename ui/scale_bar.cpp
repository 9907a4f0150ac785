#include "ui/scale_bar.h"

#include <cmath>

void DrawScaleBar(TCanvas &canvas, double right, double baseline, double scale, double longest,
                  TColor color, const TFormatSettings &settings) {
    const double most = longest / scale;
    double metres = std::pow(10.0, std::floor(std::log10(most)));
    for (const double factor : {5.0, 2.0})
        if (factor * metres <= most) {
            metres *= factor;
            break;
        }
    const double left = right - metres * scale, y = baseline - 4;
    canvas.Pen = TPen{color, 1, psSolid};
    canvas.Polyline({{left, y - 4}, {left, y}, {right, y}, {right, y - 4}});
    canvas.TextOut({(left + right) / 2, y - 2}, FloatToStr(metres, settings) + " m",
                   display::Text::Center, display::Text::Bottom);
}
