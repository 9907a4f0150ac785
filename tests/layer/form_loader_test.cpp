#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include <string>
#include <string_view>

#include "platform/form_classes.h"
#include "platform/form_loader.h"
#include "platform/recording/recording_backend.h"
#include "tests/layer/test_layouts.h"

namespace {

class MalformedLayout : public testing::TestWithParam<TestLayout> {};

TEST_P(MalformedLayout, StopsNamingTheComponentAndProperty) {
    TForm form(nullptr);
    try {
        ReadTestLayout(form, GetParam());
        FAIL() << "the layout was accepted";
    } catch (const EFormError &e) {
        EXPECT_EQ(e.Message, GetParam().message);
    }
}

std::vector<TestLayout> faults() {
    std::vector<TestLayout> rows;
    for (const TestLayout &known : kTestLayouts)
        if (!known.message.empty())
            rows.push_back(known);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Faults, MalformedLayout, testing::ValuesIn(faults()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FormLoader, MakesEveryClassOfTheLayerInItsParent) {
    TForm form(nullptr);
    ReadTestLayout(form, "EveryClass");
    form.Show();
    for (const auto &[name, className, parent] :
         std::initializer_list<std::array<std::string_view, 3>>{
             {"Pages", "TPageControl", "F"},
             {"Page1", "TTabSheet", "Pages"},
             {"Group1", "TGroupBox", "Page1"},
             {"Label1", "TLabel", "Group1"},
             {"Edit1", "TEdit", "Group1"},
             {"Button1", "TButton", "Page1"},
             {"Combo1", "TComboBox", "Page1"},
             {"Memo1", "TMemo", "Page1"},
             {"Image1", "TImage", "Page1"}}) {
        SCOPED_TRACE(name);
        const auto *control = dynamic_cast<TControl *>(form.FindComponent(name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->ClassName(), className);
        EXPECT_EQ(control->Parent()->Name, parent);
        EXPECT_TRUE(recording::PeerOf(control->Peer()).shown);
    }
}

// The registry is filled by calls, not by static objects a linker may drop: each class the
// layer offers is known once the layout reader has run, and a program's own class joins
// the same way.
TEST(FormLoader, EveryClassIsRegisteredAndAProgramMayAddItsOwn) {
    RegisterStandardControls();
    for (const char *name : {"TForm", "TControl", "TWinControl", "TPageControl", "TTabSheet",
                             "TGroupBox", "TLabel", "TEdit", "TMemo", "TButton", "TComboBox",
                             "TImage"}) {
        const ControlClass *known = ControlClass::Find(name);
        ASSERT_NE(known, nullptr) << name;
        EXPECT_EQ(known->Name, name);
    }

    static constexpr LayoutProperty kNoProperties[] = {{"Flavour", nullptr}};
    static const ControlClass kOwnClass("TOwnEdit", &kEditClass,
                                       std::span(kNoProperties).first(0), MakeControl<TEdit>);
    EXPECT_EQ(ControlClass::Find("TOwnEdit"), nullptr);
    RegisterControlClass(kOwnClass);
    ASSERT_EQ(ControlClass::Find("TOwnEdit"), &kOwnClass);
    EXPECT_NE(kOwnClass.FindProperty("Text"), nullptr); // its base's
}

TEST(FormLoader, FindComponentAsNamesAMissingOrMistypedMember) {
    TForm form(nullptr);
    ReadTestLayout(form, "OneEdit");
    EXPECT_NE(FindComponentAs<TEdit>(form, "Edit1"), nullptr);
    try {
        FindComponentAs<TButton>(form, "Edit1");
        ADD_FAILURE() << "a TEdit taken for a TButton";
    } catch (const EFormError &e) {
        EXPECT_EQ(e.Message, "Error reading Form9.Edit1: the layout is a TEdit, not the "
                             "component the form declares");
    }
    EXPECT_THROW(FindComponentAs<TButton>(form, "Button1"), EFormError);
}

TEST(FormLoader, FindChildAsLooksOnlyWithinItsParent) {
    TForm form(nullptr);
    ReadTestLayout(form, "EveryClass");
    auto *page = FindComponentAs<TTabSheet>(form, "Page1");
    auto *group = FindComponentAs<TGroupBox>(form, "Group1");
    EXPECT_EQ(FindChildAs<TEdit>(*page, "Edit1"), FindComponentAs<TEdit>(form, "Edit1"));
    try {
        FindChildAs<TButton>(*group, "Button1");
        ADD_FAILURE() << "found a control outside its parent";
    } catch (const EFormError &e) {
        EXPECT_EQ(e.Message, "Error reading Group1.Button1: the layout has no component the "
                             "form declares");
    }
}

TEST(FormLoader, MissingResourceIsAnError) {
    TForm form(nullptr);
    EXPECT_THROW(ReadFormResource(form, "NOSUCHFORM"), EFormError);
}

// Each control is made in its parent, shown, once it has its place, font and texts, so that
// nothing is drawn twice: nothing while the layout is read, then one call with all of it.
TEST(FormLoader, AControlIsMadeOnlyOnceItIsPlacedAndWritten) {
    recording::Reset();
    TForm form(nullptr);
    ReadTestLayout(form, "OneEdit");
    const auto editCalls = [] {
        std::vector<std::string> calls;
        for (const std::string &call : recording::Calls())
            if (call.starts_with("Edit#"))
                calls.push_back(call.substr(call.find(' ') + 1));
        return calls;
    };
    EXPECT_TRUE(editCalls().empty());
    form.Show();
    const std::vector<std::string> calls = editCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].starts_with("Make in TabSheet#")) << calls[0];
    EXPECT_NE(calls[0].find(" 8,16,121,28 "), std::string::npos) << calls[0];
    EXPECT_TRUE(calls[0].ends_with(" text=x")) << calls[0];
}

} // namespace
