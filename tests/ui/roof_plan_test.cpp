#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "page_fit.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"
#include "ui/roof_page.h"

namespace {

// A raster of 3 × 2 cells over the box (10, 10) to (40, 30), and a box drawn over part of
// it afterwards: each cell a block of exactly its colour, its edges on the device pixels
// that the picture's own pixels scale to, whatever the screen's ratio.
TEST(QtCells, AreSharpBlocksOfTheirColoursAtAnyRatio) {
    constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
    const display::List picture{
        display::Cells{10, 10, 40, 30, 3, 2, {kRed, kGreen, kBlue}, {0, 1, 2, 2, 1, 0}},
        display::Box{display::Box::Rectangle, 35, 25, 45, 35, {clBlack, 1, psSolid}, {clBlack}},
    };
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        const QImage image = qt_backend::RenderPicture(picture, QSize(50, 40), ratio);
        const auto device = [ratio](int length) { return qRound(length * ratio); };
        const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        const int cells[2][3] = {{0, 1, 2}, {2, 1, 0}};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QRgb expected = qRgb(255, 255, 255);
                const bool inCells = x >= device(10) && x < device(40) && y >= device(10) &&
                                     y < device(30);
                if (inCells) {
                    const int column = (x - device(10)) * 3 / (device(40) - device(10));
                    const int row = (y - device(10)) * 2 / (device(30) - device(10));
                    expected = colours[cells[row][column]];
                }
                if (x >= device(35) && x < device(45) && y >= device(25) && y < device(35))
                    expected = qRgb(0, 0, 0);
                ASSERT_EQ(image.pixel(x, y) | 0xFF000000, expected | 0xFF000000)
                    << "at " << x << "," << y << " at " << ratio << " times";
            }
    }
}

// The roof page in the real window, also on screens scaled 1.5 and 2 times: a click adds a rod
// where the plan shows the roof's middle, and the plan is drawn again with it; the controls
// stand apart, each text within its control; Tab goes through them as they stand.
class RoofPlanTest : public testing::Test {
  protected:
    void SetUp() override {
        form->Show();
        QtTabs(*form->PageControl1)->setCurrentIndex(4);
    }
    RoofPage &page() { return form->Page<RoofPage>(); }
    // The middle of the plan's drawing area, above its legend: the starting roof's middle.
    QPoint planMiddle() {
        return {8 + (page().Plan->Width() - 16) / 2, 8 + (page().Plan->Height() - 42) / 2};
    }

    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(nullptr);
};

TEST_F(RoofPlanTest, AClickOnTheRoofsMiddleAddsARodThere) {
    page().CalculateButton->Click();
    const QImage before = *QtPicture(*page().Plan);
    // The starting roof's middle is the middle of the plan's drawing area.
    QTest::mouseClick(QtWidget(*page().Plan), Qt::LeftButton, {}, planMiddle());
    const std::vector<std::string> lines = page().ConductorsMemo->Lines();
    ASSERT_EQ(lines.size(), 5u);
    // Within a pixel (about 0.1 m) of the middle, 15 m high as the rods before it.
    double x = 0, y = 0, h = 0;
    ASSERT_EQ(std::sscanf(lines[4].c_str(), "针 %lf %lf %lf", &x, &y, &h), 3) << lines[4];
    EXPECT_NEAR(x, 15, 0.25);
    EXPECT_NEAR(y, 10, 0.25);
    EXPECT_EQ(h, 15);
    EXPECT_NE(*QtPicture(*page().Plan), before);

    // The right button adds nothing.
    QTest::mouseClick(QtWidget(*page().Plan), Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_EQ(page().ConductorsMemo->Lines().size(), 5u);

    // The box of "接闪器" is found by its label, as a screen reader finds it.
    QPlainTextEdit *memo = qobject_cast<QPlainTextEdit *>(QtWidget(*page().ConductorsMemo));
    ASSERT_NE(memo, nullptr);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(memo);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "接闪器");
}

// The verdicts, the button's caption once the book is copied, the widest results.
TEST_F(RoofPlanTest, EveryControlStandsApartAndShowsItsTextWhole) {
    ExpectEveryControlStandsApartAndShowsItsTextWhole(
        page().Sheet, {
                          {"RoofVerdictEdit", {"屋面全部受保护。", "屋面有未受保护的部位（图中红色）。"}},
                          {"RoofCopyBookButton", {"复制计算书", "计算书已复制"}},
                          {"RoofShareEdit", {"100.0%"}},
                          {"RoofUnprotectedEdit", {"1000000.00"}},
                      });
    // The plan's group holds the plan alone, the plan below the group's caption.
    const QWidget *plan = QtWidget(*page().Plan);
    EXPECT_GE(plan->y(), QFontMetrics(plan->parentWidget()->font()).height());
}

TEST_F(RoofPlanTest, TabGoesThroughTheControlsAsTheyStand) {
    QApplication::setActiveWindow(QtWidget(*form));
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(*form)));
    QtWidget(*page().SphereRadiusEdit)->setFocus();
    const TControl *order[] = {page().LengthEdit,     page().WidthEdit,       page().SurfaceHeightEdit,
                               page().ConductorsMemo, page().SurfacesMemo,    page().ShareEdit,
                               page().UnprotectedEdit, page().VerdictEdit,    page().CalculateButton,
                               page().CopyBookButton, page().PrintBookButton, page().ExportDxfButton};
    for (const TControl *expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), QtWidget(*expected)) << "expected " << expected->Name;
    }
}

} // namespace
