#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>
#include <QTabBar>
#include <QTabWidget>

#include "calc/roof.h"
#include "calc/single_rod.h"
#include "calc/strike_count.h"
#include "calc/two_rod.h"
#include "platform/qt/qt_test_access.h"
#include "platform/text_metrics.h"
#include "ui/main_form.h"

namespace {

const QString kFamily = QStringLiteral(LRC_FONT_FAMILY);

// Characters of `text` that the program's font itself (not a fallback) has no glyph for.
std::string missingGlyphs(const QFont &font, std::string_view text) {
    const QRawFont raw = QRawFont::fromFont(font);
    std::string missing;
    for (const char32_t c : QString::fromUtf8(text.data(), qsizetype(text.size())).toUcs4())
        if (!raw.supportsCharacter(uint(c)))
            missing += QString::fromUcs4(&c, 1).toStdString();
    return missing;
}

TEST(ProgramFont, IsLoadedInBothWeights) {
    const QStringList styles = QFontDatabase::styles(kFamily);
    EXPECT_TRUE(styles.contains(QStringLiteral("Regular"))) << styles.join(',').toStdString();
    EXPECT_TRUE(styles.contains(QStringLiteral("Bold"))) << styles.join(',').toStdString();
}

TEST(ProgramFont, StandsInForTheLayoutsFontAndTheDefaultFont) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    for (QWidget *widget : {QtWidget(*form->Label1), QtWidget(*form->Edit1), QtWidget(*form),
                            static_cast<QWidget *>(QtTabs(*form->PageControl1)->tabBar())}) {
        EXPECT_EQ(QFontInfo(widget->font()).family(), kFamily);
    }
    EXPECT_TRUE(QFontInfo(QtWidget(*form->Label1)->font()).bold());
    // Message boxes use the application's font.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), kFamily);
}

TEST(ProgramFont, HasAGlyphForEveryFixedText) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    const QFont bold = QtWidget(*form->Label1)->font();
    const QFont regular = QApplication::font();
    std::string texts = "0123456789.,'-$x is not a valid integer value OK…";
    for (int i = 0; i < QtTabs(*form->PageControl1)->count(); ++i)
        texts += QtTabs(*form->PageControl1)->tabText(i).toStdString();
    for (TLabel *label :
         {form->Label1, form->Label2, form->Label3, form->Label4, form->Label5, form->Label6})
        texts += label->Caption();
    texts += form->GroupBox1->Caption() + form->GroupBox2->Caption() + form->Button1->Caption();
    for (std::string_view message :
         {single_rod::kRequiredRadiusEmpty, single_rod::kSurfaceHeightEmpty,
          single_rod::kSphereRadiusEmpty, single_rod::kBuildingHeightEmpty,
          single_rod::kRadiusTooLarge, single_rod::kNoRealRoot, single_rod::kOverflow})
        texts += message;
    for (char c = 0x20; c < 0x7F; ++c)
        texts += c;
    EXPECT_EQ(missingGlyphs(bold, texts), "");
    EXPECT_EQ(missingGlyphs(regular, texts), "");
}

// Every character a calculation book prints, in both weights (headings are bold), for books
// that go through each of their branches: two rods joint, apart and with a rod above hr;
// a building alone, with neighbours, of parts, tall; a roof of rods and wires above hr with
// another surface, in either decimal separator.
TEST(ProgramFont, HasAGlyphForEveryCharacterOfTheBooks) {
    std::string books;
    for (const TFormatSettings &settings : {TFormatSettings{}, TFormatSettings{","}}) {
        for (const two_rod::Inputs &in : {two_rod::Inputs{60, 40, 40, 64.42, 15},
                                          two_rod::Inputs{45, 10, 10, 60, 3},
                                          two_rod::Inputs{60, 70, 30, 50, 10},
                                          two_rod::Inputs{60, 5, 60, 25, 0},
                                          two_rod::Inputs{30, 10, 10, 9, 40}})
            books += two_rod::CalculationBook(two_rod::Calculate(in), settings);
        const std::array<std::string_view, strike_count::kInputCount> buildings[] = {
            {"42", "18", "54", "76", "30", "40", ""},
            {"42", "18", "150", "76", "30", "40", ""},
            {"42", "18", "54", "76", "30", "40", "部分 10 0 0 100 0 100 20 20 20 20 100 0 100"},
            {"42", "18", "54", "76", "30", "40", "部分 10 0 0 60 40\n部分 120 0 0 20 20"},
        };
        for (const auto around : strike_count::kSurroundings)
            for (const auto &texts : buildings) {
                const auto read = strike_count::ParseInputs(texts, {}, around);
                ASSERT_TRUE(std::holds_alternative<strike_count::Inputs>(read))
                    << std::get<strike_count::InputError>(read).message;
                books += strike_count::CalculationBook(
                    strike_count::Calculate(std::get<strike_count::Inputs>(read),
                                            {strike_count::Correction::Usual,
                                             strike_count::Use::Ordinary, around}),
                    settings);
            }
        const auto roof = roof::ParseInputs(
            {"45", "30", "20", "10",
             "针 0 0 15\n针 30 0 15\n针 30 20 15\n针 0 20 15\n线 0 10 30 10 12\n线 0 5 30 5 95",
             "面 13 10 5 20 15"});
        ASSERT_TRUE(std::holds_alternative<roof::Inputs>(roof));
        const auto covered = roof::Calculate(std::get<roof::Inputs>(roof));
        ASSERT_TRUE(std::holds_alternative<roof::Result>(covered));
        books += roof::CalculationBook(std::get<roof::Result>(covered), settings);
    }
    ASSERT_NE(books.find("10⁻⁶"), std::string::npos);
    std::erase(books, '\n'); // each line is drawn by itself
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    const QFont bold = QtWidget(*form->Label1)->font();
    const QFont regular = QApplication::font();
    EXPECT_EQ(missingGlyphs(bold, books), "");
    EXPECT_EQ(missingGlyphs(regular, books), "");
}

TEST(ProgramFont, LeavesWhatItLacksToTheSystemsFonts) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    const QFont font = QtWidget(*form->Edit1)->font();
    // é is in DejaVu, which every test machine has, and not among the program's texts.
    ASSERT_EQ(missingGlyphs(font, "é"), "é");
    EXPECT_TRUE(QFontMetrics(font).inFontUcs4(U'é'));
}

// The layer's own measure of the program's font (platform/text_metrics.h), against Qt's.
struct MeasuredText {
    const char *name;
    const char *text;
    TFont font;
};

void PrintTo(const MeasuredText &row, std::ostream *out) {
    *out << row.name;
}

// What Qt measures with the font the backend makes of a TFont, on a picture as the sketch
// is drawn on.
QFontMetricsF qtMetrics(const TFont &font) {
    const QImage picture(1, 1, QImage::Format_RGB32);
    return QFontMetricsF(FontToQFont(font), &picture);
}

class TextMetricsAgreeWithQt : public testing::TestWithParam<MeasuredText> {};

TEST_P(TextMetricsAgreeWithQt, InWidthAndAscent) {
    const MeasuredText &row = GetParam();
    const QFontMetricsF qt = qtMetrics(row.font);
    const double qtWidth = qt.horizontalAdvance(QString::fromUtf8(row.text));
    EXPECT_NEAR(TextWidth(row.font, row.text), qtWidth, 1);
    // Set on whole pixels as on Windows, never narrower than Qt sets it.
    EXPECT_GE(WholePixelTextWidth(row.font, row.text), qtWidth - 0.1);
    EXPECT_NEAR(LineMetrics(row.font).Ascent, qt.ascent(), 0.5);
}

const MeasuredText kMeasuredTexts[] = {
    {"SketchLabel", "rx1=13.08", TFont{"MS Sans Serif", -12, 0, clBlue}},
    {"LongestSketchLabel", "rx2=1000.00", TFont{"MS Sans Serif", -12, 0, clBlue}},
    {"Caption", "平面（hx = 15.00）", TFont{"MS Sans Serif", -12, 0, clBlack}},
    {"Chinese", "立面（过两针）", TFont{"MS Sans Serif", -12, 0, clBlack}},
    {"BoldLabel", "保护半径 rx1", TFont{"MS Sans Serif", -12, fsBold, clMaroon}},
    {"Larger", "D=64.42 hx", TFont{"MS Sans Serif", -16, 0, clBlack}},
    {"LargerBold", "最低保护高度 h0", TFont{"MS Sans Serif", -18, fsBold, clBlack}},
};

INSTANTIATE_TEST_SUITE_P(ProgramFont, TextMetricsAgreeWithQt, testing::ValuesIn(kMeasuredTexts),
                         [](const testing::TestParamInfo<MeasuredText> &info) {
                             return std::string(info.param.name);
                         });

TEST(ProgramFont, MeasuresWhatItLacksNoNarrowerThanQtDrawsIt) {
    // é comes from a fallback font; the layer counts it as wide as an ideograph.
    const TFont font{"MS Sans Serif", -12, 0, clBlack};
    for (const char *text : {"café", "é"})
        EXPECT_GE(TextWidth(font, text), qtMetrics(font).horizontalAdvance(QString::fromUtf8(text)))
            << text;
}

TEST(ProgramFont, MeasuresEachBrokenByteAsOneMissingCharacter) {
    const TFont font{"MS Sans Serif", -12, 0, clBlack};
    // A byte no sequence starts with, and a sequence cut short.
    EXPECT_DOUBLE_EQ(TextWidth(font, "1\xff\xe4\xb8"), TextWidth(font, "1") + 3 * 12);
}

} // namespace
