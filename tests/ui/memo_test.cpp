// The multi-line box in Qt, on the test layout "Notes": Enter starts a line, a paste keeps
// its lines as plain text, Tab moves the focus on, a screen reader names it by its label,
// and a text taller than the box brings its scroll bar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "platform/qt/qt_test_access.h"
#include "tests/layer/notes_form.h"

namespace {

class QtMemo : public testing::Test, protected NotesForm {
  protected:
    void SetUp() override {
        form->Show();
        QApplication::setActiveWindow(QtWidget(*form));
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(*form)));
    }

    static QPlainTextEdit *edit(const TMemo &memo) {
        return static_cast<QPlainTextEdit *>(QtWidget(memo));
    }
    // Focuses the box with the cursor at the end of its text.
    static QPlainTextEdit *atTheEnd(const TMemo &memo) {
        QPlainTextEdit *box = edit(memo);
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        return box;
    }
};

TEST_F(QtMemo, EnterStartsANewLineAndPressesNothing) {
    int presses = 0;
    Control<TButton>("Calculate")->OnClick = [&](TObject *) { ++presses; };
    QPlainTextEdit *box = atTheEnd(*conductors);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "1 2 3");
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(box, "x");

    std::vector<std::string> expected = kRods;
    expected.push_back("1 2 3");
    expected.push_back("x");
    EXPECT_EQ(conductors->Lines(), expected);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(QApplication::focusWidget(), box);
}

// What the clipboard holds, and the lines the box holds after it is pasted at the end.
struct PasteRow {
    const char *name;
    QString text;
    QString html; // rich text beside it, as a word processor puts it there; may be empty
    std::vector<std::string> added;
};

class QtMemoPaste : public QtMemo, public testing::WithParamInterface<PasteRow> {};

TEST_P(QtMemoPaste, KeepsThePastedLinesAsPlainText) {
    auto *data = new QMimeData;
    data->setText(GetParam().text);
    if (!GetParam().html.isEmpty())
        data->setHtml(GetParam().html);
    QGuiApplication::clipboard()->setMimeData(data);

    QPlainTextEdit *box = atTheEnd(*conductors);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);

    std::vector<std::string> expected = kRods;
    expected.insert(expected.end(), GetParam().added.begin(), GetParam().added.end());
    EXPECT_EQ(conductors->Lines(), expected);
    EXPECT_EQ(conductors->Text().find('\r'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Pasted, QtMemoPaste,
    testing::Values(
        PasteRow{"SpreadsheetRows", "针\t1\t2\t3\r\n针\t4\t5\t6\r\n", {}, {"针\t1\t2\t3", "针\t4\t5\t6"}},
        PasteRow{"UnixLines", "线 0 0 5 5 9\n针 1，2，3", {}, {"线 0 0 5 5 9", "针 1，2，3"}},
        PasteRow{"OldMacLines", "a\rb", {}, {"a", "b"}},
        PasteRow{"RichText",
                 "针 1 2 3\n针 4 5 6",
                 "<p><b>针 1 2 3</b></p><table><tr><td>针 4 5 6</td></tr></table>",
                 {"针 1 2 3", "针 4 5 6"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QtMemo, TabAndShiftTabMoveTheFocusOnWithoutTypingATab) {
    QPlainTextEdit *box = atTheEnd(*conductors);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), QtWidget(*Control("Calculate")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), QtWidget(*Control("Radius")));
    // Into the box from the one before, and on into the read-only box after the button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_FALSE(box->textCursor().hasSelection()) << "a key typed would replace every line";
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit(*book));
    EXPECT_EQ(conductors->Lines(), kRods);
}

TEST_F(QtMemo, AScreenReaderNamesTheBoxByItsLabelAndReadsItsLines) {
    for (const auto &[memo, label] :
         {std::pair{conductors, "接闪器"}, std::pair{book, "计算书"}}) {
        SCOPED_TRACE(label);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(edit(*memo));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::EditableText);
        EXPECT_EQ(face->text(QAccessible::Name).toStdString(), label);
        EXPECT_TRUE(face->state().multiLine);
        EXPECT_EQ(face->state().readOnly, memo->ReadOnly());
    }
}

TEST_F(QtMemo, AReadOnlyBoxTakesNoKeysButCopies) {
    book->SetLines({"计算书", "hx = 10 m"});
    QPlainTextEdit *box = edit(*book);
    EXPECT_EQ(box->palette().color(QPalette::Base), ColorToQColor(clBtnFace));
    box->setFocus();
    QTest::keyClicks(box, "x");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(book->Lines(), (std::vector<std::string>{"计算书", "hx = 10 m"}));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "计算书\nhx = 10 m");
}

TEST_F(QtMemo, ATextTallerThanTheBoxScrollsUpAndDown) {
    QScrollBar *bar = edit(*conductors)->verticalScrollBar();
    EXPECT_FALSE(bar->isVisible()) << "four lines fit";
    std::vector<std::string> many;
    for (int i = 0; i < 30; ++i)
        many.push_back("针 " + std::to_string(i) + " 0 15");
    conductors->SetLines(many);
    QApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 0) << "the start of the text in sight";
    EXPECT_FALSE(edit(*conductors)->horizontalScrollBar()->isVisible());
}

} // namespace
