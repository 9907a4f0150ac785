#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "dialog_watch.h"
#include "page_fit.h"
#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"
#include "ui/two_rod_page.h"

namespace {

const char *const kInputNames[] = {"滚球半径 hr", "针高 h1", "针高 h2", "两针间距 D",
                                   "保护面高度 hx"};
const char *const kOutputNames[] = {"保护半径 rx1", "保护半径 rx2", "最低保护高度 h0",
                                    "地面最小保护宽度 b0", "保护面最小保护宽度 bx"};

// The second page as a user and a screen reader find it: its boxes by their accessible
// names, its buttons by their captions.
class TwoRodPageTest : public testing::Test {
  protected:
    void SetUp() override {
        form->Show();
        QtTabs(*form->PageControl1)->setCurrentIndex(1);
    }

    QLineEdit *box(const std::string &name) {
        for (QLineEdit *edit : QtWidget(*form->TabSheet2)->findChildren<QLineEdit *>()) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(edit);
            if (face && face->text(QAccessible::Name).toStdString() == name)
                return edit;
        }
        ADD_FAILURE() << "no box named " << name;
        static QLineEdit none;
        return &none;
    }

    void type(const std::vector<const char *> &texts) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            box(kInputNames[i])->setText(QString::fromUtf8(texts[i]));
    }

    std::vector<std::string> outputs() {
        std::vector<std::string> texts;
        for (const char *name : kOutputNames)
            texts.push_back(box(name)->text().toStdString());
        return texts;
    }

    std::vector<SeenDialog> click(TButton *button) {
        DialogWatch watch;
        QMetaObject::invokeMethod(QtWidget(*button), "click");
        return watch.seen();
    }

    TwoRodPage &page() { return form->Page<TwoRodPage>(); }

    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(nullptr);
};

// Every case and every fault is in the layer's tests (tests/layer/); here, what the toolkit
// shows of them: the boxes a screen reader names, and the error box with its icon.
TEST_F(TwoRodPageTest, ResultsAndAFaultAsTheToolkitShowsThem) {
    type({" 45", "30 ", "20", "40", "5"});
    EXPECT_TRUE(click(page().CalculateButton).empty());
    const std::vector<std::string> results{"21.81", "16.80", "15.85", "34.28", "13.66"};
    EXPECT_EQ(outputs(), results);
    EXPECT_NE(page().NoteLabel->Caption().find("联合"), std::string::npos);

    type({"60", "40", "40", "64.42", "1234567890123456789012345678901234567890x1234567890"});
    const std::vector<SeenDialog> seen = click(page().CalculateButton);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "避雷针计算");
    EXPECT_EQ(seen[0].text, "“保护面高度 hx”中的“1234567890123456789012345678901234567890…”"
                            "不是有效的数值，请输入数字，可带一个小数点！");
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(outputs(), results);
}

TEST_F(TwoRodPageTest, TheBookGoesToTheClipboardWithAQuietSign) {
    type({"45", "10", "10", "9", "3.55"});
    EXPECT_TRUE(click(page().CopyBookButton).empty());
    const std::string book = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_NE(book.find("GB 50057-2010"), std::string::npos) << book;
    for (const char *part : {"计算依据", "已知条件", "计算过程", "计算结果"})
        EXPECT_NE(book.find(part), std::string::npos) << part;
    EXPECT_NE(book.find("10.41"), std::string::npos) << book; // bx
    EXPECT_EQ(page().CopyBookButton->Caption(), "计算书已复制");
    EXPECT_EQ(outputs()[4], "10.41");

    // A new result is not the one copied.
    click(page().CalculateButton);
    EXPECT_EQ(page().CopyBookButton->Caption(), "复制计算书");
}

TEST_F(TwoRodPageTest, TheSketchIsReplacedNotAppendedTo) {
    type({"60", "40", "40", "64.42", "15"});
    click(page().CalculateButton);
    const std::size_t commands = page().Sketch->Canvas().Picture().size();
    const QImage first = *QtPicture(*page().Sketch);
    for (int i = 0; i < 20; ++i)
        click(page().CalculateButton);
    EXPECT_EQ(page().Sketch->Canvas().Picture().size(), commands);
    EXPECT_EQ(*QtPicture(*page().Sketch), first);
    EXPECT_EQ(QtWidget(*page().Sketch)->accessibleName().toStdString().rfind("双支避雷针保护范围示意图", 0), 0u);
}

// Counts the picture's pixels of one colour in a column of device pixels.
int countInColumn(const QImage &picture, int x, QRgb colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        count += picture.pixel(x, y) == colour;
    return count;
}

TEST_F(TwoRodPageTest, TheSketchShowsTheRodsToScale) {
    // Equal rods: the drawing is symmetric, so the rods stand at equal distances from its
    // centre line; and it fills the drawing area's width between its margins.
    type({"60", "40", "40", "64.42", "15"});
    click(page().CalculateButton);
    const QImage picture = QtPicture(*page().Sketch)->convertToFormat(QImage::Format_RGB32);
    const qreal ratio = picture.devicePixelRatio();
    EXPECT_EQ(picture.size(), QSize(qRound(331 * ratio), qRound(417 * ratio)));

    const QRgb maroon = qRgb(128, 0, 0);
    std::vector<int> rodColumns;
    for (int x = 0; x < picture.width(); ++x)
        if (countInColumn(picture, x, maroon) > 40 * ratio)
            rodColumns.push_back(x);
    ASSERT_FALSE(rodColumns.empty());
    // Two rods, each a line three pixels wide at the picture's scale.
    const int rodWidth = qRound(3 * ratio);
    std::vector<std::pair<int, int>> rods; // first and last column
    for (int x : rodColumns) {
        if (rods.empty() || x > rods.back().second + 1)
            rods.push_back({x, x});
        else
            rods.back().second = x;
    }
    ASSERT_EQ(rods.size(), 2u);
    for (const auto &[first, last] : rods)
        EXPECT_NEAR(last - first + 1, rodWidth, 1);
    const double middle = picture.width() / 2.0;
    EXPECT_NEAR(middle - (rods[0].first + rods[0].second) / 2.0,
                (rods[1].first + rods[1].second) / 2.0 - middle, 2 * ratio);
    // D spans 64.42 of r01 + D + r02 = 177.56 metres, which span 331 - 2 x 14 pixels.
    const double expectedGap = 64.42 / (56.5685 * 2 + 64.42) * (331 - 28) * ratio;
    EXPECT_NEAR((rods[1].first + rods[1].second) / 2.0 - (rods[0].first + rods[0].second) / 2.0,
                expectedGap, 2 * ratio);

    // The zones in the results' blue; the picture's corners white.
    bool blue = false;
    for (int x = 0; x < picture.width() && !blue; ++x)
        blue = countInColumn(picture, x, qRgb(0, 0, 255)) > 0;
    EXPECT_TRUE(blue);
    EXPECT_EQ(picture.pixel(picture.width() - 1, picture.height() - 1), qRgb(255, 255, 255));
}

// The three buttons in one row, the copy button's caption once the book is copied. The
// scaled runs of the widget tests ask the same at 1.5× and 2×.
TEST_F(TwoRodPageTest, EveryControlStandsApartAndShowsItsTextWhole) {
    ExpectEveryControlStandsApartAndShowsItsTextWhole(
        page().Sheet,
        {{"TwoRodCopyBookButton", {"复制计算书", "计算书已复制"}}, {"TwoRodRx1Edit", {"1000.00"}}},
        {page().NoteLabel});
}

TEST_F(TwoRodPageTest, EnterInABoxPressesNothingAndTabRunsTopToBottom) {
    QApplication::setActiveWindow(QtWidget(*form));
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(*form)));
    type({"60", "40", "40", "64.42", "15"});
    box(kInputNames[0])->setFocus();
    {
        DialogWatch watch;
        QTest::keyClick(box(kInputNames[0]), Qt::Key_Return);
        EXPECT_TRUE(watch.seen().empty());
    }
    EXPECT_EQ(outputs()[0], "—");

    std::vector<QWidget *> expected;
    for (const char *name : kInputNames)
        expected.push_back(box(name));
    expected.push_back(QtWidget(*page().CalculateButton));
    expected.push_back(QtWidget(*page().CopyBookButton));
    expected.push_back(QtWidget(*page().PrintBookButton));
    for (const char *name : kOutputNames)
        expected.push_back(box(name));
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "stop " << i;
    }

    // Enter on the focused button presses it.
    QtWidget(*page().CalculateButton)->setFocus();
    QTest::keyClick(QtWidget(*page().CalculateButton), Qt::Key_Return);
    EXPECT_EQ(outputs()[0], "16.88");
}

TEST_F(TwoRodPageTest, ResultBoxesCanBeReadButNotTyped) {
    QLineEdit *result = box(kOutputNames[0]);
    EXPECT_TRUE(result->isReadOnly());
    EXPECT_TRUE(result->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(box(kInputNames[0])->isReadOnly());
}

} // namespace
