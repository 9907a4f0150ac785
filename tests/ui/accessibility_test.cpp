/*
 * Asks Qt's accessibility interfaces for the name, role, state and value a screen reader would get
 * from the form's controls, and compares them with fixed texts. Each test builds and shows its own
 * TForm1, so no form state passes between tests. Controls are reached as TControl pointers and
 * turned into their Qt widgets by QtWidget, and the interface is queried on the widget. Names are
 * compared through one helper, while roles and states are read from the interface directly after a
 * null check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QAccessible>
#include <QAccessibleInterface>

#include "platform/qt/qt_test_access.h"
#include "ui/main_form.h"
#include "ui/roof_page.h"

namespace {

// A control without an accessible interface yields a fixed placeholder, so the comparison fails
// with a readable text instead of dereferencing null.
std::string accessibleName(TControl *control) {
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(QtWidget(*control));
    return face ? face->text(QAccessible::Name).toStdString() : "(no interface)";
}

TEST(Accessibility, EveryBoxIsNamedByItsLabelAndTheButtonByItsCaption) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    const std::pair<TControl *, const char *> expected[] = {
        {form->Edit1, "保护半径"},       {form->Edit2, "保护面高度"},
        {form->Edit3, "滚球半径"},       {form->Edit4, "建筑物高度"},
        {form->Edit5, "能够保护的半径"}, {form->Edit6, "能够保护的面积"},
        {form->Button1, "开始计算"},
    };
    // The control's Name in the failure message tells which row failed, since one loop covers all
    // seven.
    for (const auto &[control, name] : expected)
        EXPECT_EQ(accessibleName(control), name) << control->Name;
}

TEST(Accessibility, TheWindowIsAFrameNamedByItsTitle) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(QtWidget(*form));
    ASSERT_NE(face, nullptr);
    // Qt's Window role is what AT-SPI calls a frame.
    EXPECT_EQ(face->role(), QAccessible::Window);
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "避雷针计算");
}

TEST(Accessibility, GroupBoxesAreGroupingsNamedByTheirCaptions) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    const std::pair<TControl *, const char *> expected[] = {
        {form->GroupBox1, "请输入数值"},
        {form->GroupBox2, "计算结果"},
    };
    for (const auto &[control, name] : expected) {
        EXPECT_EQ(accessibleName(control), name) << control->Name;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(QtWidget(*control));
        // Ends the test here, as the role check below would dereference a null interface.
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Grouping) << control->Name; // a panel to AT-SPI
    }
}

TEST(Accessibility, TheDrawingAreaSaysWhatItShows) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    EXPECT_EQ(accessibleName(form->Image1), "避雷针及其保护范围的示意图");
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(QtWidget(*form->Image1));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Graphic); // an image to AT-SPI
}

// The roof page's verdict is a value, as its other results are: a read-only text box named
// by its label, whose text a screen reader reads as the box's value; the box of other
// surfaces is named by its label too.
TEST(Accessibility, TheRoofsVerdictIsAReadOnlyBoxWhoseValueIsTheVerdict) {
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    RoofPage &page = form->Page<RoofPage>();
    form->PageControl1->SetActivePage(&page.Sheet);
    // Nothing is typed beforehand, so the verdict expected at the end rests on the inputs the page
    // starts with; changing those start-up values can break this test without any accessibility
    // change.
    page.CalculateButton->Click();
    const std::pair<TControl *, const char *> named[] = {
        {page.ConductorsMemo, "接闪器"}, {page.SurfacesMemo, "其他保护面"},
        {page.ShareEdit, "屋面受保护比例"}, {page.UnprotectedEdit, "未受保护面积"},
        {page.VerdictEdit, "结论"},
    };
    for (const auto &[control, name] : named)
        EXPECT_EQ(accessibleName(control), name) << control->Name;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(QtWidget(*page.VerdictEdit));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_EQ(face->text(QAccessible::Value).toStdString(), "屋面全部受保护。");
}

} // namespace
