#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QTabBar>
#include <QTabWidget>

#include "calc/single_rod.h"
#include "platform/qt/qt_test_access.h"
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

} // namespace
