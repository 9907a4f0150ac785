#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "dialog_watch.h"
#include "page_fit.h"
#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"
#include "ui/strike_count_page.h"

namespace {

// The expected-strikes page as a user and a screen reader find it: its boxes and lists by
// their accessible names, its buttons by their captions; the lists worked with the keys.
// Every case is in the layer's tests (tests/layer/); here, what the toolkit makes of them.
class StrikeCountPageTest : public testing::Test {
  protected:
    void SetUp() override {
        form->Show();
        QtTabs(*form->PageControl1)->setCurrentIndex(3);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(*form)));
    }

    template <typename Widget> Widget *named(const std::string &name) {
        for (Widget *widget : QtWidget(page().Sheet)->findChildren<Widget *>()) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
            if (face && face->text(QAccessible::Name).toStdString() == name)
                return widget;
        }
        ADD_FAILURE() << "nothing named " << name;
        return nullptr;
    }

    std::string text(const std::string &name) { return named<QLineEdit>(name)->text().toStdString(); }

    StrikeCountPage &page() { return form->Page<StrikeCountPage>(); }

    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(nullptr);
};

TEST_F(StrikeCountPageTest, TheExaminationPaperByKeyboardAndItsRadiusForEveryPage) {
    const std::pair<const char *, const char *> typed[] = {
        {"建筑物长 L", "42"}, {"建筑物宽 W", "18"}, {"建筑物高 H", "54"}, {"年平均雷暴日 Td", "76"}};
    for (const auto &[name, value] : typed) {
        QLineEdit *box = named<QLineEdit>(name);
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClicks(box, value);
    }
    // The use's list, moved up to the important buildings and back down with the arrow keys.
    QComboBox *use = named<QComboBox>("建筑物性质");
    ASSERT_NE(use, nullptr);
    use->setFocus();
    QTest::keyClick(use, Qt::Key_Up);
    EXPECT_EQ(use->currentIndex(), 0);
    QTest::keyClick(use, Qt::Key_Down);
    EXPECT_EQ(use->currentText().toStdString(), "住宅、办公楼等一般性建筑物");

    QPushButton *useRadius = static_cast<QPushButton *>(QtWidget(*page().UseRadiusButton));
    EXPECT_FALSE(useRadius->isEnabled());
    {
        DialogWatch watch;
        QTest::mouseClick(QtWidget(*page().CalculateButton), Qt::LeftButton);
        EXPECT_TRUE(watch.seen().empty());
    }
    EXPECT_EQ(text("雷击大地的年平均密度 Ng"), "7.60");
    EXPECT_EQ(text("等效面积 Ae"), "0.036179");
    EXPECT_EQ(text("年预计雷击次数 N"), "0.2750");
    EXPECT_EQ(text("防雷类别"), "第二类");
    EXPECT_EQ(text("滚球半径 hr"), "45");

    ASSERT_TRUE(useRadius->isEnabled());
    QTest::mouseClick(useRadius, Qt::LeftButton);
    EXPECT_EQ(form->Edit3->Text(), "45");
}

TEST_F(StrikeCountPageTest, AFaultShowsTheErrorBoxNamingItsBox) {
    named<QLineEdit>("年平均雷暴日 Td")->setText("366");
    named<QLineEdit>("建筑物长 L")->setText("42");
    named<QLineEdit>("建筑物宽 W")->setText("18");
    named<QLineEdit>("建筑物高 H")->setText("54");
    DialogWatch watch;
    QTest::mouseClick(QtWidget(*page().CalculateButton), Qt::LeftButton);
    ASSERT_EQ(watch.seen().size(), 1u);
    EXPECT_EQ(watch.seen()[0].title, "避雷针计算");
    EXPECT_EQ(watch.seen()[0].text, "“年平均雷暴日 Td”超出范围：应不大于365（天）！");
    EXPECT_EQ(watch.seen()[0].icon, QMessageBox::Critical);
}

// The closed lists' entries, the class, the book copied; the note tall enough for the longest
// note wrapped. The scaled runs of the widget tests ask the same at 1.5× and 2×.
TEST_F(StrikeCountPageTest, EveryControlStandsApartAndShowsItsTextWhole) {
    const auto briefs = [](const TComboBox &list) {
        std::vector<std::string> texts;
        for (const TComboItem &item : list.Items())
            texts.push_back(item.Short);
        return texts;
    };
    ExpectEveryControlStandsApartAndShowsItsTextWhole(
        page().Sheet,
        {
            {"StrikeCorrectionCombo", briefs(*page().CorrectionCombo)},
            {"StrikeUseCombo", briefs(*page().UseCombo)},
            {"StrikeSurroundingsCombo", briefs(*page().SurroundingsCombo)},
            {"StrikeClassEdit", {"第二类", "第三类", "按 N 不属第二、三类"}},
            {"StrikeAeEdit", {"0.036179"}},
            {"StrikeCopyBookButton", {"复制计算书", "计算书已复制"}},
        },
        {page().NoteLabel});
    const QWidget *note = QtWidget(*page().NoteLabel);
    const QRect place = note->geometry();
    strike_count::Inputs tall{60, 40, 150, 40};
    for (const strike_count::Surroundings around : strike_count::kSurroundings) {
        const std::string text =
            strike_count::ResultNote(strike_count::Calculate(tall, {{}, {}, around}));
        const QRect needed =
            QFontMetrics(note->font())
                .boundingRect(QRect(0, 0, place.width(), 10000), Qt::TextWordWrap,
                              QString::fromStdString(text));
        EXPECT_LE(needed.height(), place.height()) << "the note cuts " << text;
    }
}

TEST_F(StrikeCountPageTest, TabGoesThroughTheControlsAsTheyStand) {
    QApplication::setActiveWindow(QtWidget(*form));
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(*form)));
    // Some neighbours chosen, so that their lengths take the focus too.
    page().SurroundingsCombo->SetItemIndex(1);
    page().SurroundingsChange(nullptr);
    QtWidget(*page().LengthEdit)->setFocus();
    const TControl *order[] = {page().WidthEdit,        page().HeightEdit,
                               page().ThunderDaysEdit,  page().CorrectionCombo,
                               page().UseCombo,         page().SurroundingsCombo,
                               page().LowerLengthEdit,  page().TallerLengthEdit,
                               page().PartsMemo,        page().GroundDensityEdit,
                               page().AreaEdit,         page().StrikesEdit,
                               page().ClassEdit,        page().RadiusEdit,
                               page().CalculateButton,  page().CopyBookButton,
                               page().PrintBookButton};
    for (const TControl *expected : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), QtWidget(*expected)) << "expected " << expected->Name;
    }
}

TEST_F(StrikeCountPageTest, TheNeighboursListAndThePartsBoxByTheirNames) {
    QComboBox *around = named<QComboBox>("周边建筑物");
    ASSERT_NE(around, nullptr);
    around->setFocus();
    QTest::keyClick(around, Qt::Key_Down);
    EXPECT_EQ(around->currentText().toStdString(), "部分方向有周边建筑物");
    EXPECT_TRUE(named<QLineEdit>("较低建筑物平行边长")->isEnabled());
    QTest::keyClick(around, Qt::Key_Down);
    EXPECT_FALSE(named<QLineEdit>("较低建筑物平行边长")->isEnabled());

    // As an input method gives its text: committed whole, not as keys.
    QPlainTextEdit *parts = named<QPlainTextEdit>("建筑物各部分");
    ASSERT_NE(parts, nullptr);
    parts->setFocus();
    parts->insertPlainText(QString::fromUtf8("部分 10 0 0 100 0 100 20 20 20 20 100 0 100"));
    named<QLineEdit>("年平均雷暴日 Td")->setText("40");
    DialogWatch watch;
    QTest::mouseClick(QtWidget(*page().CalculateButton), Qt::LeftButton);
    EXPECT_TRUE(watch.seen().empty());
    EXPECT_EQ(text("等效面积 Ae"), "0.026597");
    EXPECT_FALSE(around->isEnabled());
}

} // namespace
