#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"

namespace {

std::unique_ptr<TForm1> calculatedForm() {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    form->Edit1->SetText("10");
    form->Edit2->SetText("5");
    form->Edit4->SetText("20");
    form->Button1->Click();
    return form;
}

// The sketch drawn at the picture's own resolution: only black and white, and the bar's
// outline (x 200 to 210 exclusive, y 100 to 300) as wide on the left as on the right,
// one logical pixel rounded to whole device pixels.
void expectCrispSketchAt(const QImage &picture, qreal ratio) {
    ASSERT_EQ(picture.size(), QSize(qRound(353 * ratio), qRound(417 * ratio)));
    auto at = [&](int x, int y) { return picture.pixel(x, y) & 0xFFFFFF; };
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_TRUE(at(x, y) == 0 || at(x, y) == 0xFFFFFF) << "grey at " << x << "," << y;
    const int line = std::max(1, qRound(ratio));
    const int left = qRound(200 * ratio), right = qRound(210 * ratio);
    const int row = qRound(200 * ratio); // inside the bar
    for (int x = left - 4; x < right + 4; ++x) {
        const bool edge = (x >= left && x < left + line) || (x >= right - line && x < right);
        EXPECT_EQ(at(x, row), edge ? 0u : 0xFFFFFFu) << "device column " << x;
    }
}

// Runs under QT_SCALE_FACTOR=2 and 1.5 (see the test list); unscaled there is nothing to see.
TEST(HiDpi, WindowScalesAndTheSketchIsDrawnAtFullResolution) {
    auto form = calculatedForm();
    const qreal ratio = QtWidget(*form)->devicePixelRatioF();
    if (ratio == 1.0)
        GTEST_SKIP() << "not on a scaled screen";
    EXPECT_EQ(QtWidget(*form)->grab().size(), QSize(qRound(704 * ratio), qRound(529 * ratio)));
    const QImage *picture = QtPicture(*form->Image1);
    ASSERT_NE(picture, nullptr);
    expectCrispSketchAt(*picture, ratio);
}

// Run with two screens side by side (two_screens.json), the second at twice the scale.
TEST(TwoScreens, MovedToAScreenOfAnotherScaleTheWindowKeepsItsSizeAndRedrawsTheSketch) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_EQ(screens[1]->devicePixelRatio(), 2.0);
    auto form = calculatedForm();
    QWidget *window = QtWidget(*form);
    ASSERT_EQ(window->devicePixelRatioF(), 1.0);
    expectCrispSketchAt(*QtPicture(*form->Image1), 1.0);

    for (QScreen *screen : {screens[1], screens[0], screens[1]}) {
        window->setScreen(screen);
        window->move(screen->geometry().topLeft() + QPoint(40, 30));
        QTest::qWait(20);
        const qreal ratio = screen->devicePixelRatio();
        ASSERT_EQ(window->devicePixelRatioF(), ratio);
        EXPECT_EQ(window->size(), QSize(704, 529));
        EXPECT_EQ(window->windowHandle()->size(), QSize(704, 529));
        EXPECT_EQ(window->grab().size(), QSize(704, 529) * ratio);
        expectCrispSketchAt(*QtPicture(*form->Image1), ratio);
    }
}

} // namespace
