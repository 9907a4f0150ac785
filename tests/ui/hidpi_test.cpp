#include <gtest/gtest.h>

#include <memory>

#include <QImage>
#include <QPixmap>

#include "platform/qt/qt_access.h"
#include "ui/main_form.h"

namespace {

// Runs under QT_SCALE_FACTOR=2 (see the test list); at other scales there is nothing to see.
TEST(HiDpi, WindowDoublesAndTheSketchIsDrawnAtFullResolution) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    if (QtWidget(*form)->devicePixelRatioF() != 2.0)
        GTEST_SKIP() << "not on a screen scaled by 2";

    EXPECT_EQ(QtWidget(*form)->grab().size(), QSize(1408, 1058));

    form->Edit1->SetText("10");
    form->Edit2->SetText("5");
    form->Edit4->SetText("20");
    form->Button1->Click();
    const QImage *picture = QtPicture(*form->Image1);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->size(), QSize(706, 834));

    // Each logical pixel of the outline is a 2 x 2 block: crisp, not interpolated.
    auto at = [&](int x, int y) { return picture->pixel(x, y) & 0xFFFFFF; };
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            ASSERT_TRUE(at(x, y) == 0 || at(x, y) == 0xFFFFFF) << "grey at " << x << "," << y;
    const int row = 400; // logical row 200, inside the bar
    for (int x = 396; x < 424; ++x) {
        const bool edge = x == 400 || x == 401 || x == 418 || x == 419;
        EXPECT_EQ(at(x, row), edge ? 0u : 0xFFFFFFu) << "device column " << x;
    }
}

} // namespace
