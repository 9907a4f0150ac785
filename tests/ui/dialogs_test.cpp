// The program's boxes: small and readable whatever the user pasted, owned by the window
// they block, which has the keyboard back once they close; exceptions from any handler
// shown in the error box; and what is left when one escapes before the window exists.

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "dialog_watch.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"

namespace {

std::string repeated(const std::string &piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct LongInput {
    const char *name;
    std::string input;
    std::string quoted; // what the box shows between the apostrophes
};

class ErrorBoxes : public testing::TestWithParam<LongInput> {};

// The watch is created before the call so that its timer is already running when the box blocks.
// The expectations then work on the recorded copy, as the box has been closed by that time.
TEST_P(ErrorBoxes, QuoteAtMostFortyCharactersAndStaySmall) {
    const LongInput &row = GetParam();
    DialogWatch watch;
    ShowExceptionBox(InvalidIntegerError(row.input));

    // Ends the test when no box was recorded, because front() on an empty vector is undefined.
    ASSERT_EQ(watch.seen().size(), 1u);
    const SeenDialog &box = watch.seen().front();
    EXPECT_EQ(box.text, "'" + row.quoted + "' is not a valid integer value.");
    EXPECT_LE(box.frame.width(), 720);
    EXPECT_LE(box.frame.height(), 260);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box.frame)) << box.frame.width() << "x" << box.frame.height()
                                            << " at " << box.frame.x() << "," << box.frame.y();
    // QRect::center() rounds to whole pixels, so even a well-centred frame can be one pixel off on
    // each axis, which adds up to a distance of 2.
    EXPECT_LE((box.frame.center() - screen.center()).manhattanLength(), 2);
    EXPECT_TRUE(box.frame.contains(box.okButton)) << "the OK button is shown";
}

// The limit counts characters, not bytes: 40 of the Chinese ones take 120 bytes in UTF-8. Exactly
// 40 letters stay whole with no ellipsis, while "word " has five characters, so eight repeats fill
// the 40, the last space included, before the ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ErrorBoxes,
    testing::Values(
        LongInput{"FullWidthDigitsAsTyped", "\uFF11\uFF10", "\uFF11\uFF10"},
        LongInput{"FortyLettersWhole", std::string(40, 'W'), std::string(40, 'W')},
        LongInput{"HundredKilobytesOfWords", repeated("word ", 20480), repeated("word ", 8) + "…"},
        LongInput{"HundredKilobytesWithoutASpace", std::string(102400, 'x'),
                  std::string(40, 'x') + "…"},
        LongInput{"FullWidthLetters", repeated("\uFF37", 1000), repeated("\uFF37", 40) + "…"},
        LongInput{"Chinese", repeated("滚", 50000), repeated("滚", 40) + "…"},
        // Isolated, ellipsis and all, so the rest of the message keeps its order.
        LongInput{"Hebrew", repeated("\u05D0", 1000),
                  "\u2068" + repeated("\u05D0", 40) + "…\u2069"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MessageBoxes, BelongToTheActiveWindowWhichHasTheKeyboardBackAfterwards) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    QWidget *window = QtWidget(*form);
    // The window is activated before the focus is set, since focusWidget() answers only for the
    // active window. The assertion on Edit3 proves the starting state; without it the last check
    // could not tell a restored focus from one that was never there.
    QApplication::setActiveWindow(window);
    QtWidget(*form->Edit3)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), QtWidget(*form->Edit3));

    DialogWatch watch;
    ShowMessage("保护半径不能为空，或为0 ！");
    ASSERT_EQ(watch.seen().size(), 1u);
    EXPECT_EQ(watch.seen().front().owner, window) << "a child of the window, kept above it";
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_LE((watch.seen().front().frame.center() - screen.center()).manhattanLength(), 2)
        << "centred on the window's screen";

    // Activation may come back through queued events, so the event loop runs briefly before the
    // window and focus are compared.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_EQ(QApplication::focusWidget(), QtWidget(*form->Edit3)) << "the focus where it was";
}

// Run with two screens side by side (two_screens.json), the window on the second.
TEST(TwoScreens, ABoxIsCentredOnTheScreenThatShowsTheWindow) {
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    auto form = std::make_unique<TForm1>(nullptr);
    QWidget *window = QtWidget(*form);
    window->setScreen(screens[1]);
    // Screen positions share one desktop coordinate system, so the offset is added to the second
    // screen's own corner. The assertion on window->screen() confirms the placement before any box
    // opens.
    window->move(screens[1]->geometry().topLeft() + QPoint(40, 30));
    form->Show();
    QApplication::setActiveWindow(window);
    ASSERT_EQ(window->screen(), screens[1]);

    DialogWatch watch;
    ShowMessage("对不起！保护半径过大！！");
    ASSERT_EQ(watch.seen().size(), 1u);
    const QRect second = screens[1]->availableGeometry();
    EXPECT_LE((watch.seen().front().frame.center() - second.center()).manhattanLength(), 2)
        << "centre " << watch.seen().front().frame.center().x() << ","
        << watch.seen().front().frame.center().y();
}

// An object whose event handler fails as any code can. (Events without heap-allocated
// parts: an exception unwinding through Qt's own frames skips their destructors.)
class Throwing : public QObject {
  public:
    // The first value Qt leaves to applications, so no built-in event triggers the exception.
    static constexpr QEvent::Type kFailing = QEvent::User;

  protected:
    bool event(QEvent *event) override {
        if (event->type() == kFailing)
            throw std::runtime_error("disk on fire");
        return QObject::event(event);
    }
};

// Nothing in this test catches the exception, so it must be handled between sendEvent() and the
// handler; if it came out of sendEvent(), the test would fail. The second delivery shows that
// dispatch still works after the first failure.
TEST(EventDispatch, AnExceptionFromAnyHandlerIsShownAndTheProgramGoesOn) {
    Throwing object;
    for (int delivery = 0; delivery < 2; ++delivery) {
        // A new watch for each delivery keeps the expected count at 1; one shared by both would
        // hold 2 records on the second pass.
        DialogWatch watch;
        QEvent event(Throwing::kFailing);
        QCoreApplication::sendEvent(&object, &event);
        ASSERT_EQ(watch.seen().size(), 1u) << "delivery " << delivery;
        EXPECT_EQ(watch.seen().front().text, "disk on fire.");
        EXPECT_EQ(watch.seen().front().icon, QMessageBox::Critical);
    }
}

struct Fatal {
    const char *name;
    // An exception_ptr can hold any thrown type, including the plain int in the last row.
    std::exception_ptr error;
    std::string line;
};

class FatalErrors : public testing::TestWithParam<Fatal> {};

TEST_P(FatalErrors, SayWhatInOneLineAndGiveStatusOne) {
    // Capturing has to begin before the report is written; GetCapturedStderr() ends it and returns
    // the text.
    testing::internal::CaptureStderr();
    const int status = ReportFatalError(GetParam().error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "lightning-rod-calculator: " + GetParam().line + "\n");
    EXPECT_EQ(status, 1);
}

// In LinesJoined every line-break character becomes one space: the first \n separates the words,
// and the final \r\n leaves two spaces at the end. The int has no what() to quote, so it gets a
// fixed text.
INSTANTIATE_TEST_SUITE_P(
    Errors, FatalErrors,
    testing::Values(
        Fatal{"NoMemory", std::make_exception_ptr(std::bad_alloc()), "not enough memory"},
        Fatal{"NoWindow", std::make_exception_ptr(std::runtime_error("cannot create a window")),
              "cannot create a window"},
        Fatal{"LinesJoined", std::make_exception_ptr(std::runtime_error("one\ntwo\r\n")),
              "one two  "},
        Fatal{"NotAStandardException", std::make_exception_ptr(42), "unknown error"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
