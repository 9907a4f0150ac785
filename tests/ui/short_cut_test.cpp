// Ctrl+P as a user presses it in Qt: into whichever box has the focus, a single-line box
// or a multi-line one, it prints the page's book through the print dialog; on a page
// without a book it opens nothing. The keys the program does not take still reach the box.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "dialog_watch.h"
#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"
#include "ui/roof_page.h"
#include "ui/two_rod_page.h"

namespace {

class ShortCutTest : public testing::Test {
  protected:
    void SetUp() override {
        form->Show();
        QApplication::setActiveWindow(QtWidget(*form));
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(*form)));
    }

    // Shows the page and gives the focus to control's widget.
    QWidget *focusOn(int pageIndex, TControl *control) {
        QtTabs(*form->PageControl1)->setCurrentIndex(pageIndex);
        QWidget *widget = QtWidget(*control);
        widget->setFocus();
        return widget;
    }

    static QString textOf(QWidget *box) {
        if (auto *memo = qobject_cast<QPlainTextEdit *>(box))
            return memo->toPlainText();
        return qobject_cast<QLineEdit *>(box)->text();
    }

    // Whether Ctrl+key into target opened the print dialog, which Esc then closed.
    static bool opensThePrintDialog(QWidget *target, Qt::Key key) {
        return EscapesThePrintDialog(
            [target, key] { QTest::keyClick(target, key, Qt::ControlModifier); });
    }

    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(nullptr);
};

TEST_F(ShortCutTest, CtrlPPrintsThePagesBookWhicheverBoxHasTheFocus) {
    auto &rods = form->Page<TwoRodPage>();
    const char *const inputs[] = {"60", "40", "40", "64.42", "15"};
    for (std::size_t i = 0; i < std::size(inputs); ++i)
        rods.InputEdits()[i]->SetText(inputs[i]);
    struct Case {
        const char *what;
        int page;
        TControl *box;
        bool prints;
    };
    const Case cases[] = {
        {"a box of the two rods' page", 1, rods.DistanceEdit, true},
        {"the conductors' list of the roof's page", 4, form->Page<RoofPage>().ConductorsMemo, true},
        {"a box of the first page, which has no book", 0, form->Edit1, false},
    };
    for (const Case &c : cases) {
        QWidget *box = focusOn(c.page, c.box);
        const QString before = textOf(box);
        EXPECT_EQ(opensThePrintDialog(box, Qt::Key_P), c.prints) << c.what;
        // Cancelled, the print changes nothing; and the key typed nothing into the box.
        EXPECT_EQ(textOf(box), before) << c.what;
    }
}

TEST_F(ShortCutTest, TheBoxesKeepTheirOwnCtrlKeys) {
    auto &rods = form->Page<TwoRodPage>();
    rods.DistanceEdit->SetText("64.42");
    QWidget *box = focusOn(1, rods.DistanceEdit);
    QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(opensThePrintDialog(box, Qt::Key_C));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("64.42"));

    QWidget *memo = focusOn(4, form->Page<RoofPage>().ConductorsMemo);
    ASSERT_FALSE(textOf(memo).isEmpty());
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(textOf(memo).isEmpty());
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(textOf(memo).isEmpty());
}

} // namespace
