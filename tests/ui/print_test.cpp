// Printing in Qt: a book of two pages with a figure printed to a PDF file without the
// dialog, then read back with poppler's tools as a reader of the PDF would (its text
// searchable and in order, A4 and the page count, the font embedded, the figure's colours
// and its raster's cells sharp); a roof's long book over several pages, each numbered;
// a file that cannot be written, which the user is told of; and the dialog itself, which
// Esc closes without printing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "calc/roof.h"
#include "dialog_watch.h"
#include "platform/printing.h"
#include "platform/program_font.h"
#include "platform/qt/qt_test_access.h"
#include "tests/layer/print_book.h"
#include "ui/book_print.h"

namespace {

using print_book::book;
using print_book::kGreen;
using print_book::kRed;

// The tool's output on the file; the test fails where the tool does.
QString run(const QString &tool, const QStringList &arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << ": " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString withoutSpaces(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

class PrintToPdf : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(directory.isValid());
        PrintToPdfWithoutDialog(pdf);
        bool printed = false;
        PrintDocument(document, [&](bool answer) { printed = answer; });
        ASSERT_TRUE(printed);
        ASSERT_TRUE(QFile::exists(pdf));
    }
    void TearDown() override { PrintToPdfWithoutDialog({}); }

    QTemporaryDir directory;
    QString pdf = directory.filePath(QStringLiteral("计算书.pdf"));
    TPrintDocument document = book();
};

TEST_F(PrintToPdf, KeepsTheBooksLinesAsTextInOrder) {
    // Where a reader sees a space is its guess from the gaps between the characters.
    const QString text =
        withoutSpaces(run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    qsizetype at = 0;
    std::vector<std::string> lines{"屋面避雷计算书", "一、计算依据",
                                   "滚球半径 hr = 45 m（第二类防雷建筑物）", "比例 10 m",
                                   "二、接闪线"};
    for (int n = 1; n <= print_book::kLines; ++n)
        lines.push_back(print_book::line(n));
    lines.push_back("第 2 页 共 2 页");
    for (const std::string &line : lines) {
        const qsizetype found = text.indexOf(withoutSpaces(QString::fromStdString(line)), at);
        EXPECT_GE(found, 0) << "not found after the lines before it: " << line;
        if (found >= 0)
            at = found;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("2027-01-03")));
    EXPECT_TRUE(text.contains(withoutSpaces(QString::fromStdString(PrintFooterProgram()))));
}

TEST_F(PrintToPdf, IsA4WithThePagesTheLayoutGives) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    EXPECT_EQ(LayOutPages(document).size(), 2u);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +2\n"))))
        << info.toStdString();
}

TEST_F(PrintToPdf, EmbedsTheProgramsFont) {
    const QStringList rows =
        run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(rows.size(), 2) << "a header of two lines, then a font a line";
    for (qsizetype i = 2; i < rows.size(); ++i) {
        const QString family =
            QString::fromUtf8(kProgramFontFamily.data(), kProgramFontFamily.size());
        EXPECT_TRUE(rows[i].startsWith(withoutSpaces(family))) << rows[i].toStdString();
        // The columns after the type: encoding, then emb, sub and uni: embedded, with the
        // characters' map.
        EXPECT_TRUE(rows[i].contains(QRegularExpression(QStringLiteral(" yes +(yes|no) +yes +"))))
            << rows[i].toStdString();
    }
}

// Within two of each channel: the PDF's colours go through the reader's colour conversion.
bool near(QRgb pixel, QRgb colour) {
    return std::abs(qRed(pixel) - qRed(colour)) <= 2 &&
           std::abs(qGreen(pixel) - qGreen(colour)) <= 2 &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= 2;
}

// The figure's raster around the crossing of its cells' edges at its middle, at 1200 dpi,
// where a PDF reader enlarges it without smoothing of its own: its green and red, and
// where two cells meet, at most the one pixel that lies across their edge is of neither
// colour. A raster smoothed, or stored as a JPEG, blurs its edges over several.
TEST_F(PrintToPdf, DrawsTheRasterWithSharpCells) {
    display::Cells cells;
    const std::vector<display::List> pages = LayOutPages(document);
    for (const display::Command &command : pages.at(0))
        if (const auto *found = std::get_if<display::Cells>(&command))
            cells = *found;
    const auto at1200 = [](int pixels) { return QString::number(qRound(pixels * 1200 / 96.0)); };
    const int reach = 30; // pixels at 96 dpi on either side of the crossing
    const QString stem = directory.filePath(QStringLiteral("raster"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("1200"), QStringLiteral("-f"), QStringLiteral("1"),
         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-x"),
         at1200((cells.x1 + cells.x2) / 2 - reach), QStringLiteral("-y"),
         at1200((cells.y1 + cells.y2) / 2 - reach), QStringLiteral("-W"), at1200(2 * reach),
         QStringLiteral("-H"), at1200(2 * reach), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdf, stem});
    QImage raster(stem + QStringLiteral(".png"));
    ASSERT_FALSE(raster.isNull());
    raster = raster.convertToFormat(QImage::Format_RGB32);
    const QRgb green = ColorToQColor(kGreen).rgb(), red = ColorToQColor(kRed).rgb();
    const auto cell = [&](int x, int y) {
        return x < 0 || y < 0 || x >= raster.width() || y >= raster.height() ||
               near(raster.pixel(x, y), green) || near(raster.pixel(x, y), red);
    };
    // A pixel of neither colour lies across an edge, one pixel wide: the cells on either side
    // of it, left and right or above and below. Only where edges cross may it have none.
    int greens = 0, reds = 0, blurred = 0;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x) {
            greens += near(raster.pixel(x, y), green);
            reds += near(raster.pixel(x, y), red);
            blurred += !cell(x, y) && !(cell(x - 1, y) && cell(x + 1, y)) &&
                       !(cell(x, y - 1) && cell(x, y + 1));
        }
    // Two cells of each colour meet there, a quarter each.
    const int quarter = raster.width() * raster.height() / 4;
    EXPECT_GT(greens, quarter * 2 * 9 / 10);
    EXPECT_GT(reds, quarter * 2 * 9 / 10);
    EXPECT_LE(blurred, 9) << "beside the crossing";
}

// The roof's book with 60 rods, ten rows of six over a 60 x 40 m roof: a line for each
// rod takes it over several pages. Each page, read by itself, has its own number and the
// count of them all; the plan, which ends the book, stands whole on the last page.
TEST(PrintLongBook, NumbersEveryPageOfAllThereAre) {
    std::string rods;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 6; ++column)
            rods += "针 " + std::to_string(5 + 10 * column) + " " + std::to_string(2 + 4 * row) +
                    " 15\n";
    const auto inputs = roof::ParseInputs({"45", "60", "40", "10", rods, ""});
    ASSERT_TRUE(std::holds_alternative<roof::Inputs>(inputs));
    const auto result = roof::Calculate(std::get<roof::Inputs>(inputs));
    ASSERT_TRUE(std::holds_alternative<roof::Result>(result));
    const roof::Result &roof = std::get<roof::Result>(result);
    TPrintDocument document = PrintedBook(roof::BookOf(roof), RoofPrintFigure(roof, {}));
    document.date = "2027-01-03";

    const std::vector<display::List> pages = LayOutPages(document);
    ASSERT_GE(pages.size(), 3u);
    std::vector<std::size_t> withThePlan;
    for (std::size_t n = 0; n < pages.size(); ++n)
        if (std::any_of(pages[n].begin(), pages[n].end(), [](const display::Command &command) {
                return std::holds_alternative<display::Cells>(command);
            }))
            withThePlan.push_back(n);
    EXPECT_EQ(withThePlan, std::vector<std::size_t>{pages.size() - 1})
        << "the plan, at the book's end, whole on one page";

    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString pdf = directory.filePath(QStringLiteral("屋面.pdf"));
    PrintToPdfWithoutDialog(pdf);
    bool printed = false;
    PrintDocument(document, [&](bool answer) { printed = answer; });
    PrintToPdfWithoutDialog({});
    ASSERT_TRUE(printed);
    const QString count = QString::number(pages.size());
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QRegularExpression(QStringLiteral("Pages: +%1\n").arg(count))));
    QString all;
    for (std::size_t n = 1; n <= pages.size(); ++n) {
        const QString page = QString::number(n);
        const QString text = withoutSpaces(
            run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), page, QStringLiteral("-l"),
                                              page, pdf, QStringLiteral("-")}));
        EXPECT_TRUE(text.contains(QStringLiteral("第%1页共%2页").arg(page, count)))
            << "page " << n << ": " << text.right(200).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("2027-01-03"))) << "page " << n;
        all += text;
    }
    EXPECT_TRUE(all.contains(QStringLiteral("第60行"))) << "the last rod's line is printed";
}

// Print to a file in a folder that is not there: the painter cannot begin, and Qt says so
// only in its log. The user gets the error box, and the answer is no print.
TEST(PrintRefused, AFileThatCannotBeWrittenGetsTheErrorBox) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString pdf = directory.filePath(QStringLiteral("不存在的文件夹/计算书.pdf"));
    PrintToPdfWithoutDialog(pdf);
    bool printed = true;
    std::vector<SeenDialog> seen;
    {
        DialogWatch watch;
        PrintDocument(book(), [&](bool answer) { printed = answer; });
        seen = watch.seen();
    }
    PrintToPdfWithoutDialog({});
    EXPECT_FALSE(printed);
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(seen[0].text,
              PrintRefusal("无法写入文件“" + QDir::toNativeSeparators(pdf).toStdString() + "”。"));
}

TEST(PrintDialog, EscClosesItAndNothingIsPrinted) {
    std::optional<bool> printed;
    const bool shown = EscapesThePrintDialog(
        [&] { PrintDocument(book(), [&](bool answer) { printed = answer; }); });
    EXPECT_EQ(printed, false) << "answered as the dialog's modal loop returned";
    EXPECT_TRUE(shown);
}

} // namespace
