#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "platform/application.h"
#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"
#include "ui/two_rod_page.h"

namespace {

class MainWindow : public testing::Test {
  protected:
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(nullptr);
};

TEST_F(MainWindow, StartsWithTheDefaultTextsOnTheFirstPageAndNoPicture) {
    form->Show();
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet1);
    EXPECT_EQ(form->Edit1->Text(), "0");
    EXPECT_EQ(form->Edit2->Text(), "0");
    EXPECT_EQ(form->Edit3->Text(), "60");
    EXPECT_EQ(form->Edit4->Text(), "0");
    EXPECT_EQ(form->Edit5->Text(), "0");
    EXPECT_EQ(form->Edit6->Text(), "0");
    EXPECT_EQ(QtPicture(*form->Image1), nullptr);
}

TEST_F(MainWindow, IsAFixedSizeWindowWithoutMaximise) {
    QWidget *window = QtWidget(*form);
    EXPECT_EQ(form->Caption(), "避雷针计算");
    EXPECT_EQ(form->ClientWidth(), 704);
    EXPECT_EQ(form->ClientHeight(), 529);
    EXPECT_EQ(window->minimumSize(), QSize(704, 529));
    EXPECT_EQ(window->maximumSize(), QSize(704, 529));
    EXPECT_EQ(window->pos(), QPoint(200, 139));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(window->palette().color(QPalette::Window), ColorToQColor(clBtnFace));
    EXPECT_EQ(form->Font(), (TFont{"MS Sans Serif", -11, 0, clWindowText}));
}

TEST_F(MainWindow, HasTheCityIcon) {
    const QImage icon = QtWidget(*form)->windowIcon().pixmap(32, 32).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_NE(icon.pixelColor(22, 20), icon.pixelColor(2, 2)); // a building against the sky
}

struct ControlRow {
    const char *name;
    const char *className;
    const char *parent;
    QRect bounds;
    const char *caption;
    TColor fontColor;
    int tabOrder;
};

const TFont kBold16{"MS Sans Serif", -16, fsBold, clWindowText};
constexpr int kNoTab = -1;

class Controls : public MainWindow, public testing::WithParamInterface<ControlRow> {};

TEST_P(Controls, MatchTheLayout) {
    const ControlRow &row = GetParam();
    form->Show();
    auto *control = dynamic_cast<TControl *>(form->FindComponent(row.name));
    ASSERT_NE(control, nullptr) << row.name;
    EXPECT_EQ(control->ClassName(), row.className);
    ASSERT_NE(control->Parent(), nullptr);
    EXPECT_EQ(control->Parent()->Name, row.parent);
    if (!row.bounds.isNull()) {
        EXPECT_EQ(QRect(control->Left(), control->Top(), control->Width(), control->Height()),
                  row.bounds);
        // Where the widget really is, whatever its parent draws around it.
        EXPECT_EQ(QtWidget(*control)->geometry(), row.bounds);
    }
    EXPECT_EQ(control->Caption(), row.caption);

    TFont font = kBold16;
    font.Color = row.fontColor;
    EXPECT_EQ(control->Font(), font);
    const QFont qfont = QtWidget(*control)->font();
    EXPECT_EQ(qfont.pixelSize(), 16);
    EXPECT_TRUE(qfont.bold());
    EXPECT_EQ(QtWidget(*control)->palette().color(QPalette::WindowText),
              ColorToQColor(row.fontColor));
    EXPECT_EQ(QtWidget(*control)->palette().color(QPalette::Text), ColorToQColor(row.fontColor));
    if (row.tabOrder != kNoTab) {
        EXPECT_EQ(control->TabOrder(), row.tabOrder);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layout, Controls,
    testing::Values(
        ControlRow{
            "PageControl1", "TPageControl", "Form1", {16, 24, 665, 481}, "", clWindowText, 0},
        ControlRow{
            "TabSheet1", "TTabSheet", "PageControl1", {}, "单避雷针的计算", clWindowText, kNoTab},
        ControlRow{
            "TabSheet2", "TTabSheet", "PageControl1", {}, "双支避雷针的计算", clWindowText, kNoTab},
        ControlRow{"TabSheet3", "TTabSheet", "PageControl1", {}, "TabSheet3", clWindowText, kNoTab},
        ControlRow{"Image1", "TImage", "TabSheet1", {296, 16, 353, 417}, "", clWindowText, kNoTab},
        ControlRow{"Button1", "TButton", "TabSheet1", {72, 216, 153, 33}, "开始计算", clLime, 0},
        ControlRow{
            "GroupBox1", "TGroupBox", "TabSheet1", {8, 8, 273, 193}, "请输入数值", clMaroon, 1},
        ControlRow{
            "Label1", "TLabel", "GroupBox1", {8, 36, 153, 20}, "保护半径", clWindowText, kNoTab},
        ControlRow{
            "Label2", "TLabel", "GroupBox1", {8, 76, 153, 20}, "保护面高度", clWindowText, kNoTab},
        ControlRow{
            "Label3", "TLabel", "GroupBox1", {8, 116, 153, 20}, "滚球半径", clWindowText, kNoTab},
        ControlRow{
            "Label4", "TLabel", "GroupBox1", {8, 156, 153, 20}, "建筑物高度", clWindowText, kNoTab},
        ControlRow{"Edit1", "TEdit", "GroupBox1", {136, 32, 121, 28}, "0", clWindowText, 3},
        ControlRow{"Edit2", "TEdit", "GroupBox1", {136, 72, 121, 28}, "0", clWindowText, 2},
        ControlRow{"Edit3", "TEdit", "GroupBox1", {136, 112, 121, 28}, "60", clWindowText, 1},
        ControlRow{"Edit4", "TEdit", "GroupBox1", {136, 152, 121, 28}, "0", clWindowText, 0},
        ControlRow{
            "GroupBox2", "TGroupBox", "TabSheet1", {8, 264, 265, 161}, "计算结果", clGreen, 2},
        ControlRow{
            "Label5", "TLabel", "GroupBox2", {8, 29, 153, 20}, "能够保护的半径", clBlue, kNoTab},
        ControlRow{"Edit5", "TEdit", "GroupBox2", {16, 53, 121, 28}, "0", clBlue, 0},
        ControlRow{
            "Label6", "TLabel", "GroupBox2", {8, 93, 153, 20}, "能够保护的面积", clBlue, kNoTab},
        ControlRow{"Edit6", "TEdit", "GroupBox2", {16, 117, 121, 28}, "0", clBlue, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindow, TabSheetsShowTheirCaptionsInThePageControlsFont) {
    form->Show();
    QTabBar *tabs = QtTabs(*form->PageControl1)->tabBar();
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0).toStdString(), "单避雷针的计算");
    EXPECT_EQ(tabs->tabText(1).toStdString(), "双支避雷针的计算");
    EXPECT_EQ(tabs->tabText(2).toStdString(), "TabSheet3");
    EXPECT_EQ(tabs->tabText(3).toStdString(), "年雷击次数");
    EXPECT_EQ(tabs->tabText(4).toStdString(), "屋面保护范围");
    EXPECT_EQ(tabs->font().pixelSize(), 16);
    EXPECT_TRUE(tabs->font().bold());
}

// Also run scaled (see the test list): the tabs are measured in the scaled font.
TEST_F(MainWindow, AllFiveTabsFitInOneRowWithNoScrollArrow) {
    form->Show();
    QTabWidget *pages = QtTabs(*form->PageControl1);
    QTabBar *tabs = pages->tabBar();
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_LE(tabs->sizeHint().width(), pages->width());
    const QRect last = tabs->tabRect(tabs->count() - 1);
    EXPECT_LE(tabs->mapTo(pages, last.topRight()).x(), pages->width() - 1)
        << "the last tab ends past the page control";
    for (const QWidget *arrow : tabs->findChildren<QWidget *>())
        EXPECT_FALSE(arrow->isVisible()) << "a scroll arrow shows";
}

TEST_F(MainWindow, LabelsLieBeneathTheEditBoxesTheyRunUnder) {
    form->Show();
    QWidget *group = QtWidget(*form->GroupBox1);
    // Label1 runs from 8 to 161; Edit1 starts at 136. The edit box must win the overlap.
    EXPECT_EQ(group->childAt(140, 40), QtWidget(*form->Edit1));
}

TEST_F(MainWindow, TabFromTheButtonVisitsTheInputsBottomUpThenTheOutputs) {
    form->Show();
    QApplication::setActiveWindow(QtWidget(*form));
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(*form)));
    QtWidget(*form->Button1)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), QtWidget(*form->Button1));

    for (TEdit *expected :
         {form->Edit4, form->Edit3, form->Edit2, form->Edit1, form->Edit5, form->Edit6}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), QtWidget(*expected))
            << "expected " << expected->Name;
    }
}

TEST_F(MainWindow, OtherPagesHideTheFirstWhichComesBackAsLeft) {
    form->Show();
    form->Edit1->SetText("12");
    QTabWidget *tabs = QtTabs(*form->PageControl1);
    for (int page : {1, 2}) {
        tabs->setCurrentIndex(page);
        EXPECT_FALSE(QtWidget(*form->Button1)->isVisible());
    }
    // The second page holds the calculation for two rods; the third stays empty.
    EXPECT_FALSE(QtWidget(*form->Page<TwoRodPage>().CalculateButton)->isVisible());
    EXPECT_TRUE(tabs->widget(2)->findChildren<QWidget *>().isEmpty());
    tabs->setCurrentIndex(0);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet1);
    EXPECT_TRUE(QtWidget(*form->Button1)->isVisible());
    EXPECT_EQ(form->Edit1->Text(), "12");
}

// Counts, for each widget, the events of the kinds that show a widget made in one place
// and moved to another, or placed and drawn more than once.
class EventCounter : public QObject {
  public:
    EventCounter() { qApp->installEventFilter(this); }
    ~EventCounter() override { qApp->removeEventFilter(this); }
    int count(QObject *widget, QEvent::Type type) const {
        const auto found = counts_.find({widget, type});
        return found == counts_.end() ? 0 : found->second;
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        ++counts_[{watched, event->type()}];
        return false;
    }

  private:
    std::map<std::pair<QObject *, QEvent::Type>, int> counts_;
};

void collectControls(const TWinControl &parent, std::vector<const TControl *> &controls) {
    for (const TControl *child : parent.Controls()) {
        controls.push_back(child);
        if (const auto *container = dynamic_cast<const TWinControl *>(child))
            collectControls(*container, controls);
    }
}

TEST(MainWindowStartUp, MakesEachWidgetInItsParentAndPlacesAndDrawsItOnce) {
    EventCounter events;
    auto form = std::make_unique<TForm1>(nullptr);
    std::vector<const TControl *> controls;
    collectControls(*form, controls);
    ASSERT_GT(controls.size(), 30u);
    // While the layout is read, no widget is made: each is made from its control's state
    // when it comes on screen.
    for (const TControl *control : controls)
        EXPECT_FALSE(control->HasPeer()) << control->Name;

    // Each widget gets its parent once, when it is made (a widget made apart and moved in
    // would get two), and is placed once and drawn at most once. A page is the exception
    // that proves nothing: Qt's tab widget lays out its pages only once it is shown, and
    // before anything is drawn.
    const auto madeOnce = [](const EventCounter &seen, const TControl &control) {
        QWidget *widget = QtWidget(control);
        const int placings = dynamic_cast<const TTabSheet *>(&control) ? 2 : 1;
        EXPECT_LE(seen.count(widget, QEvent::Move), placings) << control.Name;
        EXPECT_LE(seen.count(widget, QEvent::Resize), placings) << control.Name;
        EXPECT_LE(seen.count(widget, QEvent::Paint), 1) << control.Name;
        EXPECT_EQ(seen.count(widget, QEvent::ParentChange), 1) << control.Name;
    };
    // The first page comes with the window, each other one when it is first shown.
    form->Show();
    QApplication::processEvents();
    const std::vector<TTabSheet *> &pages = form->PageControl1->Pages();
    std::vector<const TControl *> onFirstPage;
    collectControls(*pages[0], onFirstPage);
    ASSERT_FALSE(onFirstPage.empty());
    for (const TControl *control : controls) {
        const bool onLaterPage = std::any_of(pages.begin() + 1, pages.end(), [&](TTabSheet *page) {
            std::vector<const TControl *> held;
            collectControls(*page, held);
            return std::find(held.begin(), held.end(), control) != held.end();
        });
        EXPECT_EQ(control->HasPeer(), !onLaterPage) << control->Name;
        if (!onLaterPage)
            madeOnce(events, *control);
    }
    for (std::size_t i = 1; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i]->Name);
        EventCounter pageEvents;
        form->PageControl1->SetActivePage(pages[i]);
        QApplication::processEvents();
        std::vector<const TControl *> held;
        collectControls(*pages[i], held);
        for (const TControl *control : held)
            madeOnce(pageEvents, *control);
    }
}

} // namespace
