#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QAccessible>
#include <QAccessibleInterface>

#include "platform/qt/qt_access.h"
#include "ui/main_form.h"

namespace {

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
    for (const auto &[control, name] : expected)
        EXPECT_EQ(accessibleName(control), name) << control->Name;
}

} // namespace
