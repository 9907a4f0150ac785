// The input and result boxes behave as native single-line edit boxes: what a user puts in
// keeps only its first line, and a box the program writes shows the start of its text.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"

namespace {

enum class Way { Paste, Drop, InputMethod };

struct InsertRow {
    const char *name;
    Way way;
    QString before;
    int selectionStart, selectionLength; // the cursor alone when the length is 0
    QString inserted;
    QString after;
    int cursorAfter;
};

class LineBreaks : public testing::TestWithParam<InsertRow> {
  protected:
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(nullptr);
};

TEST_P(LineBreaks, KeepOnlyTheInsertedTextBeforeTheFirst) {
    const InsertRow &row = GetParam();
    form->Show();
    auto *edit = static_cast<QLineEdit *>(QtWidget(*form->Edit1));
    edit->setText(row.before);
    edit->setSelection(row.selectionStart, row.selectionLength);
    if (row.selectionLength == 0)
        edit->setCursorPosition(row.selectionStart);

    switch (row.way) {
    case Way::Paste:
        QGuiApplication::clipboard()->setText(row.inserted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::Drop: {
        QMimeData data;
        data.setText(row.inserted);
        // Dragged in and dropped at the right end of the box, after any text it holds.
        const QPoint end(edit->width() - 2, edit->height() / 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        break;
    }
    case Way::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(row.inserted);
        QApplication::sendEvent(edit, &commit);
        break;
    }
    }

    EXPECT_EQ(edit->text().toStdString(), row.after.toStdString());
    EXPECT_EQ(form->Edit1->Text(), row.after.toStdString());
    EXPECT_EQ(edit->cursorPosition(), row.cursorAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Inserted, LineBreaks,
    testing::Values(InsertRow{"SpreadsheetCell", Way::Paste, "0", 0, 1, "10\r\n", "10", 2},
                    InsertRow{"UnixLineEnd", Way::Paste, "", 0, 0, "10\n", "10", 2},
                    InsertRow{"OldMacLineEnd", Way::Paste, "", 0, 0, "10\r", "10", 2},
                    InsertRow{"TwoLines", Way::Paste, "", 0, 0, "10\n20", "10", 2},
                    InsertRow{"AfterText", Way::Paste, "1", 1, 0, "0\r\n", "10", 2},
                    InsertRow{"InsideText", Way::Paste, "10", 1, 0, "0\n", "100", 2},
                    InsertRow{"OverASelection", Way::Paste, "abc", 1, 1, "X\nY", "aXc", 2},
                    InsertRow{"BreakFirst", Way::Paste, "12", 2, 0, "\r\n5", "12", 2},
                    InsertRow{"NoBreak", Way::Paste, "1", 1, 0, "0 ", "10 ", 3},
                    InsertRow{"Dropped", Way::Drop, "", 0, 0, "10\r\n", "10", 2},
                    InsertRow{"InputMethod", Way::InputMethod, "", 0, 0, "10\r\n", "10", 2}),
    [](const auto &info) { return std::string(info.param.name); });

// A result box shows the start of what the program writes, where a native edit box leaves
// it, not its end: a figure too wide for the box would otherwise lose its first digits
// ("654354646.5" for "6654354646.5" in a narrower font) and look ten times too small.
TEST(ResultBoxes, ShowTheStartOfTheirText) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    form->Edit1->SetText("1");
    form->Edit2->SetText("1");
    form->Edit3->SetText("46340");
    form->Edit4->SetText("46339");
    form->Button1->Click();
    ASSERT_EQ(form->Edit6->Text(), "6654354646.5");
    auto *edit = static_cast<QLineEdit *>(QtWidget(*form->Edit6));
    EXPECT_EQ(edit->cursorPosition(), 0);

    // The program's font draws that figure inside the box; one certainly wider shows the
    // scrolling the cursor position decides.
    form->Edit6->SetText(std::string(40, '8'));
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->contentsRect().width())
        << "the figure must be wider than the box for this test to mean anything";
    edit->repaint(); // the box settles what it shows when it paints
    EXPECT_EQ(edit->cursorPosition(), 0);
    // The cursor, before the first digit, is drawn inside the box: the start of the figure
    // is not scrolled off to the left.
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(edit->contentsRect().contains(cursor.center()));
}

} // namespace
