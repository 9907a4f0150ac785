/*
 * Drives the main form's calculation from the outside: fills the four input boxes, presses the
 * button and checks the result texts, the sketch and the dialogs that come up. The fixture holds a
 * new form for each test, and its click helper returns what a DialogWatch saw while the handler
 * ran. A parameterised suite on top runs a table of failing inputs twice, on a fresh form and
 * after a success, to show that failures leave the outputs alone. Further tests cover
 * bidirectional text, the sketch's pixels, keys, other exceptions and the decimal separator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

#include <stdexcept>

#include "calc/single_rod.h"
#include "dialog_watch.h"
#include "platform/application.h"
#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"

namespace {

class Calculate : public testing::Test {
  protected:
    void SetUp() override { form->Show(); }

    void type(const char *rx, const char *hx, const char *hr, const char *building) {
        form->Edit1->SetText(rx);
        form->Edit2->SetText(hx);
        form->Edit3->SetText(hr);
        form->Edit4->SetText(building);
    }

    // Clicks the real button and returns the dialogs it opened.
    std::vector<SeenDialog> click() {
        // The watch has to exist before the click: a modal dialog keeps invokeMethod from
        // returning, and the watch's timer, which runs in the dialog's own event loop, is what
        // dismisses it.
        DialogWatch watch;
        // Goes through Qt's click slot, so an exception from the handler ends up as a dialog;
        // calling Button1Click directly lets it reach the test.
        QtWidget(*form->Button1)->metaObject()->invokeMethod(QtWidget(*form->Button1), "click");
        return watch.seen();
    }

    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(nullptr);
};

TEST_F(Calculate, WorkedExampleShowsBothTextsAndTheSketch) {
    type("10", "5", "60", "20");
    EXPECT_TRUE(click().empty());
    EXPECT_EQ(form->Edit5->Text(), "21");
    // The figure equals 3.14 × 21 × 21, so it agrees with the whole-number radius in the box
    // above.
    EXPECT_EQ(form->Edit6->Text(), "1384.74");
    EXPECT_NE(QtPicture(*form->Image1), nullptr);
}

// A box instead of a result: its text and icon, with the four texts that bring it up.
struct BoxRow {
    // Becomes the end of the generated test's name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char *name;
    const char *rx, *hx, *hr, *building;
    std::string shown;
    QMessageBox::Icon icon;
};

class Boxes : public Calculate, public testing::WithParamInterface<BoxRow> {
  protected:
    // Types the row's texts, clicks, and checks the one box that comes up.
    void expectTheBox() {
        const BoxRow &row = GetParam();
        type(row.rx, row.hx, row.hr, row.building);
        const std::vector<SeenDialog> seen = click();
        // A failed ASSERT leaves only this helper; the calling test body carries on with its own
        // checks.
        ASSERT_EQ(seen.size(), 1u);
        const SeenDialog &box = seen.front();
        EXPECT_EQ(box.title, "避雷针计算");
        EXPECT_EQ(box.text, row.shown);
        EXPECT_EQ(box.icon, row.icon);
        EXPECT_EQ(box.buttons, QStringList{"OK"});
        EXPECT_EQ(box.modality, Qt::ApplicationModal);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE((box.frame.center() - screen.center()).manhattanLength(), 2);
    }
};

TEST_P(Boxes, ShowTheBoxAndChangeNothing) {
    expectTheBox();
    EXPECT_EQ(form->Edit5->Text(), "0");
    EXPECT_EQ(form->Edit6->Text(), "0");
    EXPECT_EQ(QtPicture(*form->Image1), nullptr);

    type("10", "5", "60", "20");
    click();
    // A copy by value, so the comparison below is against the sketch as it was, even if the form
    // replaces its picture.
    const QImage sketch = *QtPicture(*form->Image1);
    expectTheBox();
    EXPECT_EQ(form->Edit5->Text(), "21");
    EXPECT_EQ(form->Edit6->Text(), "1384.74");
    EXPECT_EQ(*QtPicture(*form->Image1), sketch);
}

constexpr QMessageBox::Icon kMessage = QMessageBox::NoIcon;
constexpr QMessageBox::Icon kError = QMessageBox::Critical;

// Rows with several unusable inputs also pin the order of the checks. SurfaceEmpty leaves both the
// surface height and the sphere radius empty and expects the surface message; StartupTexts has
// three zeros and expects the message for the radius. TrailingBlank shows that input is not
// trimmed, and Overflow uses the largest signed 32-bit integer, which still converts but makes the
// arithmetic fail.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Boxes,
    testing::Values(BoxRow{"StartupTexts", "0", "0", "60", "0",
                           std::string(single_rod::kRequiredRadiusEmpty), kMessage},
                    BoxRow{"SurfaceEmpty", "10", "", "", "20",
                           std::string(single_rod::kSurfaceHeightEmpty), kMessage},
                    BoxRow{"SphereZero", "10", "5", "0", "20",
                           std::string(single_rod::kSphereRadiusEmpty), kMessage},
                    BoxRow{"BuildingEmpty", "10", "5", "60", "",
                           std::string(single_rod::kBuildingHeightEmpty), kMessage},
                    BoxRow{"TooLarge", "30", "5", "60", "20",
                           std::string(single_rod::kRadiusTooLarge), kMessage},
                    BoxRow{"NotAnInteger", "10", "5", "abc", "20",
                           "'abc' is not a valid integer value.", kError},
                    BoxRow{"TrailingBlank", "10 ", "5", "60", "20",
                           "'10 ' is not a valid integer value.", kError},
                    // A direction mark in the input is shown isolated, between U+2068 and U+2069.
                    BoxRow{"RightToLeftOverride", "10", "5", "\u202Eabc", "20",
                           "'\u2068\u202Eabc\u2069' is not a valid integer value.", kError},
                    BoxRow{"NoRealRoot", "1", "-5", "60", "20",
                           std::string(single_rod::kNoRealRoot), kError},
                    BoxRow{"Overflow", "1", "5", "60", "2147483647",
                           std::string(single_rod::kOverflow), kError}),
    [](const auto &info) { return std::string(info.param.name); });

// Whether the words of the message after the quoted input appear left to right on screen.
bool restReadsLeftToRight(const std::string &shown) {
    // Lays the message out as one line and compares the words' positions on screen, since the
    // order of characters in the string is the same whether or not an override reverses them.
    const QString text = QString::fromStdString(shown);
    QTextLayout layout(text, QApplication::font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    double previous = line.cursorToX(0); // the opening apostrophe
    for (const char *word : {"is", "not", "valid", "integer", "value"}) {
        // The search starts at the closing apostrophe, so letters of the quoted input before it
        // are not taken for one of the words.
        const double x = line.cursorToX(text.indexOf(QLatin1String(word), text.indexOf("' is")));
        if (x <= previous)
            return false;
        previous = x;
    }
    return true;
}

TEST_F(Calculate, TheUsersDirectionMarksCannotReorderTheErrorMessage) {
    const std::string message = "'\u202E01cba' is not a valid integer value";
    // Without this the last check would prove nothing: the measurement must be able to fail with
    // this font and input.
    ASSERT_FALSE(restReadsLeftToRight(message + ".")) << "unisolated, the override reverses it";

    type("10", "5", "\u202E01cba", "20");
    try {
        form->Button1Click(nullptr);
        FAIL() << "no exception";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message, message) << "the message raised is unchanged";
    }
    const std::vector<SeenDialog> seen = click();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front().text, "'\u2068\u202E01cba\u2069' is not a valid integer value.");
    EXPECT_TRUE(restReadsLeftToRight(seen.front().text));
}

TEST_F(Calculate, TooLargeAfterASuccessKeepsTheResultsAndTheSketch) {
    type("10", "5", "60", "20");
    click();
    const QImage before = *QtPicture(*form->Image1);
    type("30", "5", "60", "20");
    ASSERT_EQ(click().size(), 1u);
    EXPECT_EQ(form->Edit5->Text(), "21");
    EXPECT_EQ(form->Edit6->Text(), "1384.74");
    EXPECT_EQ(*QtPicture(*form->Image1), before);
}

TEST_F(Calculate, TextTypedIntoTheOutputsStaysUntilTheNextSuccessAndIsNeverRead) {
    // Reading this as a number would raise a conversion error, so the second click below, which
    // opens no dialog, shows that the outputs are not used as inputs.
    form->Edit5->SetText("abc");
    form->Edit6->SetText("0");
    type("30", "5", "60", "20");
    click();
    EXPECT_EQ(form->Edit5->Text(), "abc");
    EXPECT_EQ(form->Edit6->Text(), "0");
    type("10", "5", "60", "20");
    EXPECT_TRUE(click().empty());
    EXPECT_EQ(form->Edit5->Text(), "21");
    EXPECT_EQ(form->Edit6->Text(), "1384.74");
}

TEST_F(Calculate, QuantitiesAreKeptBetweenClicks) {
    type("10", "5", "60", "20");
    click();
    // The surface height 7 is stored before the sphere radius fails to convert. The form is
    // therefore left with a mix: the new 7, and 60 and 21 from the first click.
    type("10", "7", "xyz", "20");
    click();
    EXPECT_EQ(form->quantities.surfaceHeight, 7);
    EXPECT_EQ(form->quantities.sphereRadius, 60);
    EXPECT_EQ(form->quantities.reachRadius, 21);
}

TEST_F(Calculate, SketchIsTheEllipseUnderTheBarOnWhite) {
    type("10", "5", "60", "20");
    click();
    const QImage *picture = QtPicture(*form->Image1);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->size(), QSize(353, 417));

    const QRgb black = 0x000000, white = 0xFFFFFF;
    auto at = [&](int x, int y) { return picture->pixel(x, y) & 0xFFFFFF; };
    auto inBar = [](int x, int y) { return x >= 200 && x <= 209 && y >= 100 && y <= 299; };
    auto barOutline = [&](int x, int y) {
        return inBar(x, y) && (x == 200 || x == 209 || y == 100 || y == 299);
    };

    int left = 1000, right = -1, top = 1000, bottom = -1;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
            const QRgb pixel = at(x, y);
            ASSERT_TRUE(pixel == black || pixel == white) << "antialiased at " << x << "," << y;
            // Bar pixels are settled first and left out of the bounds. The two shapes overlap in
            // rows 250 to 299, where the bar's white interior hides the ellipse.
            if (inBar(x, y)) {
                ASSERT_EQ(pixel, barOutline(x, y) ? black : white) << "bar at " << x << "," << y;
                continue;
            }
            if (pixel != black)
                continue;
            // Every other black pixel belongs to the ellipse's outline.
            ASSERT_TRUE(x >= 100 && x <= 299 && y >= 250 && y <= 349)
                << "stray pixel at " << x << "," << y;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_EQ(left, 100);
    EXPECT_EQ(right, 299);
    EXPECT_EQ(top, 250);
    EXPECT_EQ(bottom, 349);
    // The ellipse is filled white inside, the bar covers its upper outline where they meet.
    EXPECT_EQ(at(150, 300), white);
    // (205, 250) lies on the ellipse's top row but inside the bar, between columns 200 and 209;
    // (210, 250) is the first column past it, where the outline shows again.
    EXPECT_EQ(at(205, 250), white);
    EXPECT_EQ(at(210, 250), black);

    // The control shows the picture at its top-left, unscaled.
    form->Show();
    const QImage shown =
        QtWidget(*form->Image1)->grab().toImage().convertToFormat(picture->format());
    EXPECT_EQ(shown.copy(0, 0, 353, 417), *picture);
}

TEST_F(Calculate, EnterAndEscapeInAnInputBoxDoNotPressTheButton) {
    form->Show();
    QApplication::setActiveWindow(QtWidget(*form));
    QtWidget(*form->Edit1)->setFocus();
    DialogWatch watch; // the start-up texts would bring up a message box
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(QtWidget(*form->Edit1), key);
    // Leaves time for a dialog that opens after the key event; the watch looks every 5 ms.
    QTest::qWait(50);
    EXPECT_TRUE(watch.seen().empty());
}

TEST_F(Calculate, EnterOrSpaceOnTheFocusedButtonPressesIt) {
    form->Show();
    QApplication::setActiveWindow(QtWidget(*form));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QtWidget(*form->Button1)->setFocus();
        DialogWatch watch; // the start-up texts bring up a message box
        QTest::keyClick(QtWidget(*form->Button1), key);
        QTest::qWait(50);
        ASSERT_EQ(watch.seen().size(), 1u) << QTest::toString(key);
        EXPECT_EQ(watch.seen().front().text, "保护半径不能为空，或为0 ！");
    }
}

TEST_F(Calculate, AnyExceptionFromAHandlerIsShownNotSwallowed) {
    form->Button1->OnClick = [](TObject *) { throw std::runtime_error("disk on fire"); };
    const std::vector<SeenDialog> seen = click();
    ASSERT_EQ(seen.size(), 1u);
    // The dialog adds the full stop; the exception's own text has none.
    EXPECT_EQ(seen.front().text, "disk on fire.");
    EXPECT_EQ(seen.front().icon, QMessageBox::Critical);
}

TEST_F(Calculate, DecimalSeparatorComesFromTheLocale) {
    // Run with LANG=de_DE.UTF-8 by the test suite; under other locales it checks the '.'.
    const char *lang = std::getenv("LANG");
    const bool german = lang && std::string(lang).starts_with("de_DE");
    type("10", "5", "60", "20");
    click();
    // Only the area is checked, since the radius 21 is a whole number and has no separator.
    EXPECT_EQ(form->Edit6->Text(), german ? "1384,74" : "1384.74");
}

} // namespace
