// The drop-down list, the disabled button and the scrolling row of tabs in Qt, on the test
// layout of a page with a list, two buttons (one disabled) and six long tabs: the keys, the
// two forms of an entry, what a screen reader is told, Tab, and the tabs in sight.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "platform/qt/qt_test_access.h"
#include "tests/layer/choices_form.h"

namespace {

class QtChoices : public testing::Test, protected ChoicesForm {
  protected:
    void SetUp() override {
        form->Show();
        QApplication::setActiveWindow(QtWidget(*form));
        ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(*form)));
    }

    QComboBox *combo() const { return static_cast<QComboBox *>(QtWidget(*list)); }
    QWidget *widget(const char *name) const { return QtWidget(*Control(name)); }
    static QAccessibleInterface *accessible(QObject *object) {
        return QAccessible::queryAccessibleInterface(object);
    }
};

// Keys pressed on the focused box; Alt+Down opens the list, and the keys after it go to
// the open list until Enter or Esc closes it.
struct KeysRow {
    const char *name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    int selected;
    std::vector<std::string> changes;
};

class QtChoiceKeys : public QtChoices, public testing::WithParamInterface<KeysRow> {};

TEST_P(QtChoiceKeys, SelectAndRunOnChangeOnceForEachNewChoice) {
    combo()->setFocus();
    for (const auto &[key, modifiers] : GetParam().keys) {
        QWidget *target =
            combo()->view()->isVisible() ? static_cast<QWidget *>(combo()->view()) : combo();
        QTest::keyClick(target, key, modifiers);
    }
    EXPECT_FALSE(combo()->view()->isVisible()) << "the list is closed again";
    EXPECT_EQ(list->ItemIndex(), GetParam().selected);
    EXPECT_EQ(changes, GetParam().changes);
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, QtChoiceKeys,
    testing::Values(
        KeysRow{"Down", {{Qt::Key_Down, kNone}}, 1, {ChoicesForm::kShortForms[1]}},
        KeysRow{"UpAtTheTop", {{Qt::Key_Up, kNone}}, 0, {}},
        KeysRow{"DownTwice",
                {{Qt::Key_Down, kNone}, {Qt::Key_Down, kNone}},
                2,
                {ChoicesForm::kShortForms[1], ChoicesForm::kShortForms[2]}},
        KeysRow{"TypeAhead", {{Qt::Key_2, kNone}}, 3, {ChoicesForm::kShortForms[3]}},
        KeysRow{"InTheOpenList",
                {{Qt::Key_Down, Qt::AltModifier},
                 {Qt::Key_Down, kNone},
                 {Qt::Key_Down, kNone},
                 {Qt::Key_Return, kNone}},
                2,
                {ChoicesForm::kShortForms[2]}},
        KeysRow{"OpenListLeftWithEscape",
                {{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Down, kNone}, {Qt::Key_Escape, kNone}},
                0,
                {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QtChoices, TheClosedBoxShowsTheShortFormAndTheOpenListEveryWholeTextUncut) {
    list->SetItemIndex(1);
    EXPECT_EQ(combo()->currentText().toStdString(), kShortForms[1]);

    combo()->showPopup();
    QAbstractItemView *open = combo()->view();
    ASSERT_TRUE(open->isVisible());
    const QRect popup = open->window()->geometry();
    const QRect screen = combo()->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(popup)) << "the list stays on the screen";
    EXPECT_GE(popup.width(), combo()->width());

    const QFontMetrics metrics(open->font());
    const int line = metrics.lineSpacing();
    for (int row = 0; row < combo()->count(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex entry = combo()->model()->index(row, 0);
        const QString whole = QString::fromStdString(list->Items()[row].Whole);
        // A screen reader reads the list's entries as the list shows them: whole.
        QAccessibleInterface *item = accessible(open)->child(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), whole);
        // The entry's place holds its whole text wrapped at the entry's width.
        const QRect place = open->visualRect(entry);
        EXPECT_TRUE(open->viewport()->rect().contains(place.topLeft()));
        EXPECT_LE(place.right(), open->viewport()->rect().right());
        const QRect wrapped =
            metrics.boundingRect(QRect(0, 0, place.width() - 8, 10000), Qt::TextWordWrap, whole);
        EXPECT_GE(place.height(), wrapped.height()) << "cut";
    }
    // The long entry takes more than one line; the short ones one.
    EXPECT_GE(open->visualRect(combo()->model()->index(1, 0)).height(), 2 * line);
    EXPECT_LT(open->visualRect(combo()->model()->index(2, 0)).height(), 2 * line);
    combo()->hidePopup();
}

TEST_F(QtChoices, AScreenReaderNamesTheListByItsLabelWithTheShortFormAsItsValue) {
    list->SetItemIndex(1);
    QAccessibleInterface *face = accessible(combo());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "校正系数 k");
    EXPECT_EQ(face->text(QAccessible::Value).toStdString(), kShortForms[1]);
    EXPECT_FALSE(face->state().expanded);
    combo()->showPopup();
    EXPECT_TRUE(face->state().expanded);
    ASSERT_EQ(face->childCount(), 1);
    EXPECT_EQ(face->child(0)->object(), combo()->view()) << "the open list";
    combo()->hidePopup();
}

TEST_F(QtChoices, ADisabledButtonIsGreyPassedByTabAndNotPressed) {
    int presses = 0;
    auto *copyBook = Control<TButton>("CopyBook");
    copyBook->OnClick = [&](TObject *) { ++presses; };
    QWidget *button = widget("CopyBook");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::ButtonText),
              ColorToQColor(clGrayText));
    EXPECT_TRUE(accessible(button)->state().disabled);

    // Tab from the list: the button that can be pressed, then the box after the disabled one.
    combo()->setFocus();
    for (const char *expected : {"Calculate", "Outcome"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), widget(expected)) << expected;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(presses, 0);

    copyBook->SetEnabled(true);
    EXPECT_FALSE(accessible(button)->state().disabled);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
}

// Six long captions need more room than the page control has: one row of tabs, each
// caption whole, scrolled with the arrows at its end; whichever page is shown, its tab is
// in sight, between the row's start and the arrows.
TEST_F(QtChoices, TabsStayInOneScrolledRowWithTheCurrentOneInSight) {
    QTabWidget *pages = QtTabs(*Control<TPageControl>("Pages"));
    QTabBar *tabs = pages->tabBar();
    ASSERT_EQ(tabs->count(), 6);
    const auto arrows = tabs->findChildren<QToolButton *>();
    ASSERT_EQ(arrows.size(), 2);
    for (QToolButton *arrow : arrows)
        EXPECT_TRUE(arrow->isVisible()) << "the row needs scrolling";
    int leftOfArrows = tabs->width();
    for (QToolButton *arrow : arrows)
        leftOfArrows = std::min(leftOfArrows, arrow->geometry().left());

    const QFontMetrics metrics(tabs->font());
    for (int index = 0; index < tabs->count(); ++index) {
        SCOPED_TRACE(index);
        if (index > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(pages->currentIndex(), index) << "Ctrl+Tab reaches every page";
        const QRect tab = tabs->tabRect(index);
        EXPECT_EQ(tab.top(), tabs->tabRect(0).top()) << "one row";
        EXPECT_GE(tab.left(), 0);
        EXPECT_LE(tab.right(), leftOfArrows) << "in sight";
        EXPECT_GE(tab.width(), metrics.horizontalAdvance(tabs->tabText(index))) << "whole";
    }
}

} // namespace
