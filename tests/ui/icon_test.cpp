// The program's icon as desktops ask for it: the window's, and the application's that message
// boxes show, each a picture drawn at every size from a title bar's 16 pixels to the 256 of
// Alt+Tab, rather than the 32-pixel original scaled.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include <QApplication>
#include <QIcon>
#include <QImage>

#include "platform/qt/qt_test_access.h"
#include "sysutils/resources.h"
#include "ui/main_form.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

QImage mainIcon() {
    const auto bytes = FindProgramResource("MAINICON");
    if (!bytes)
        return {};
    return QImage::fromData(reinterpret_cast<const uchar *>(bytes->data()),
                            static_cast<int>(bytes->size()))
        .convertToFormat(QImage::Format_ARGB32);
}

// Whose icon: the window's, or the application's.
struct IconOwner {
    const char *name;
    QIcon (*icon)(TForm1 &form);
};

void PrintTo(const IconOwner &owner, std::ostream *out) {
    *out << owner.name;
}

class ProgramIcon : public testing::TestWithParam<IconOwner> {
  protected:
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(nullptr);
    QIcon icon() { return GetParam().icon(*form); }
};

TEST_P(ProgramIcon, OffersAPictureDrawnAtEverySizeDesktopsAskFor) {
    const QList<QSize> available = icon().availableSizes();
    for (const int size : kSizes) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(available.contains(QSize(size, size)));
        const QImage image = icon().pixmap(QSize(size, size), 1.0).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // The city, not an empty square: a building stands where the sky is clear above
        // the lowest roof.
        const auto at = [&](int x, int y) {
            return image.pixelColor(x * size / 32, y * size / 32);
        };
        EXPECT_EQ(at(22, 20).alpha(), 255);
        EXPECT_EQ(at(2, 2).alpha(), 0);
    }
}

TEST_P(ProgramIcon, IsTheProgramsOwnIconAt32PixelsAndTheSamePictureScaledAbove) {
    const QImage original = mainIcon();
    ASSERT_EQ(original.size(), QSize(32, 32));
    EXPECT_EQ(icon().pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
              original);
    // At whole multiples each pixel of the original is a square of its colour.
    for (const int scale : {2, 4, 8}) {
        SCOPED_TRACE(32 * scale);
        const QImage image = icon()
                                 .pixmap(QSize(32 * scale, 32 * scale), 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                differing += image.pixel(x * scale + scale / 2, y * scale + scale / 2) !=
                             original.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Owners, ProgramIcon,
    testing::Values(IconOwner{"Window", [](TForm1 &form) { return QtWidget(form)->windowIcon(); }},
                    IconOwner{"Application", [](TForm1 &) { return QApplication::windowIcon(); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
