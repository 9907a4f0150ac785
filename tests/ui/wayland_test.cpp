// The window on a Wayland compositor (Weston, headless), where Qt draws the title bar.

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QMargins>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"

namespace {

TEST(Wayland, AMaximiseRequestLeavesTheWindowAtItsSize) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "not on Wayland";
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    QWidget *widget = QtWidget(*form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    form->Edit1->SetText("typed before");
    const QMargins frame = widget->windowHandle()->frameMargins();
    EXPECT_GT(frame.top(), frame.bottom()) << "Qt draws the title bar above the window";

    // What the title bar's maximise button and a double click on it do.
    QWindow *window = widget->windowHandle();
    window->setWindowStates(window->windowStates() ^ Qt::WindowMaximized);
    QTest::qWait(500);
    form->Edit2->SetText("and after"); // a new picture of the window for the compositor
    QTest::qWait(1000);
    EXPECT_FALSE(window->windowStates() & Qt::WindowMaximized);
    EXPECT_EQ(widget->size(), QSize(704, 529));
    EXPECT_EQ(form->Edit1->Text(), "typed before") << "the window and what was typed remain";
}

} // namespace
