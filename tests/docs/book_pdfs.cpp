// Prints the README's examples to PDF, as a user prints them on Linux: the program's own
// window, offscreen, its boxes given the example's inputs, then each page's "打印计算书",
// printing to a file without the dialog, as the dialog's "print to file" does. Writes
// two-rods.pdf, strikes.pdf and roof.pdf into the folder given (scripts/book-pdfs puts
// them in docs/).
//
// Usage: book_pdfs FOLDER

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <QDir>
#include <QFile>

#include "platform/application.h"
#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"
#include "ui/roof_page.h"
#include "ui/strike_count_page.h"
#include "ui/two_rod_page.h"

namespace {

// The page's book printed to the file; false where no file came of it.
bool printed(TButton &print, const QString &file) {
    QFile::remove(file);
    PrintToPdfWithoutDialog(file);
    print.Click();
    PrintToPdfWithoutDialog({});
    if (QFile::exists(file))
        return true;
    std::fprintf(stderr, "book_pdfs: no %s\n", qPrintable(file));
    return false;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: book_pdfs FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    Application->SetTitle("避雷针计算");
    bool ok = QDir().mkpath(folder);
    {
        auto form = std::make_unique<TForm1>(nullptr);
        form->Show();

        // Two rods of 40 m, 64.42 m apart, hr 60, hx 15.
        TwoRodPage &rods = form->Page<TwoRodPage>();
        rods.SphereRadiusEdit->SetText("60");
        rods.Rod1HeightEdit->SetText("40");
        rods.Rod2HeightEdit->SetText("40");
        rods.DistanceEdit->SetText("64.42");
        rods.SurfaceHeightEdit->SetText("15");
        ok = printed(*rods.PrintBookButton, folder + QStringLiteral("/two-rods.pdf")) && ok;

        // The examination paper's building: L 42, W 18, H 54, Td 76.
        StrikeCountPage &strikes = form->Page<StrikeCountPage>();
        strikes.LengthEdit->SetText("42");
        strikes.WidthEdit->SetText("18");
        strikes.HeightEdit->SetText("54");
        strikes.ThunderDaysEdit->SetText("76");
        ok = printed(*strikes.PrintBookButton, folder + QStringLiteral("/strikes.pdf")) && ok;

        // Four 15 m rods at the corners of a 30 × 20 m roof, hx 10, with a cooling tower's
        // top at 14 m in the middle and a lower wing at 4 m beside the roof.
        RoofPage &roof = form->Page<RoofPage>();
        roof.SphereRadiusEdit->SetText("60");
        roof.LengthEdit->SetText("30");
        roof.WidthEdit->SetText("20");
        roof.SurfaceHeightEdit->SetText("10");
        roof.ConductorsMemo->SetText("针 0 0 15\n针 30 0 15\n针 30 20 15\n针 0 20 15");
        roof.SurfacesMemo->SetText("面 14 12 8 18 12\n面 4 30 0 40 0 40 10 35 15 30 10");
        ok = printed(*roof.PrintBookButton, folder + QStringLiteral("/roof.pdf")) && ok;
    }
    Application->Finalize();
    return ok ? 0 : 1;
}
