// The program's message and error boxes fit the screen whatever their text, and a text
// too long for the screen can still be read whole.

#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "dialog_watch.h"
#include "platform/dialogs.h"

namespace {

std::string repeated(const std::string &piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct BoxRow {
    const char *name;
    std::string text;
    bool scrolls; // a box that fits shows its text as Qt lays it out, unchanged
};

class MessageBoxes : public testing::TestWithParam<BoxRow> {};

TEST_P(MessageBoxes, FitTheScreenWithTheirWholeTextReadable) {
    const BoxRow &row = GetParam();
    DialogWatch watch;
    ShowModalBox("避雷针计算", row.text, TMsgDlgType::mtError);

    ASSERT_EQ(watch.seen().size(), 1u);
    const SeenDialog &box = watch.seen().front();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box.frame)) << box.frame.width() << "x" << box.frame.height()
                                            << " at " << box.frame.x() << "," << box.frame.y();
    EXPECT_LE((box.frame.center() - screen.center()).manhattanLength(), 2);
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    EXPECT_FALSE(box.okButton.isEmpty()) << "the OK button is shown";
    EXPECT_TRUE(box.frame.contains(box.okButton));
    EXPECT_EQ(box.text, row.text) << "the message itself is unchanged";
    EXPECT_EQ(box.readableText, row.text);
    EXPECT_EQ(box.textScrolls, row.scrolls);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MessageBoxes,
    testing::Values(BoxRow{"Short", "保护半径不能为空，或为0 ！", false},
                    BoxRow{"LongButFitting", repeated("word ", 400), false},
                    BoxRow{"HundredKilobytesOfWords", repeated("word ", 20480), true},
                    BoxRow{"HundredKilobytesWithoutASpace", repeated("x", 102400), true},
                    BoxRow{"ManyLines", repeated("line\n", 2000), true},
                    BoxRow{"OneWideLineOfWords", "'" + repeated("word ", 6000) + "'", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MessageBoxes, TheScrollingTextIsReadByKeyboardAndEnterStillPressesOK) {
    bool reached = false, scrolled = false, closedByEnter = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        QApplication::setActiveWindow(box);
        if (auto *view = box->findChild<QPlainTextEdit *>()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached = QApplication::focusWidget() == view;
            const int before = view->verticalScrollBar()->value();
            QTest::keyClick(view, Qt::Key_PageDown);
            scrolled = view->verticalScrollBar()->value() > before;
            QTest::keyClick(view, Qt::Key_Return);
            closedByEnter = !box->isVisible();
        }
        box->close(); // whatever happened, the test goes on
    });
    ShowModalBox("避雷针计算", repeated("word ", 20480), TMsgDlgType::mtError);
    EXPECT_TRUE(reached) << "Tab from OK reaches the text";
    EXPECT_TRUE(scrolled) << "Page Down scrolls the text";
    EXPECT_TRUE(closedByEnter) << "Enter in the text presses OK";
}

} // namespace
