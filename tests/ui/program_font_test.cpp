#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>
#include <QTabBar>
#include <QTabWidget>

#include "calc/single_rod.h"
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

TEST(ProgramFont, LeavesWhatItLacksToTheSystemsFonts) {
    auto form = std::make_unique<TForm1>(nullptr);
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
