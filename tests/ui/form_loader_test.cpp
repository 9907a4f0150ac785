#include <gtest/gtest.h>

#include <string>

#include "platform/form_loader.h"

namespace {

// A form whose layout holds one control described by `child` (a JSON object's members).
std::string layoutWith(const std::string &child) {
    return R"({"class": "TForm", "name": "Form9", "properties": {"Caption": "x"},
               "children": [{"class": "TPageControl", "name": "Pages",
                             "properties": {"ActivePage": "Page1"},
                             "children": [{"class": "TTabSheet", "name": "Page1",
                                           "children": [{)" +
           child + "}]}]}]}";
}

struct BadLayout {
    const char *name;
    std::string json;
    std::string message;
};

class MalformedLayout : public testing::TestWithParam<BadLayout> {};

TEST_P(MalformedLayout, StopsNamingTheComponentAndProperty) {
    TForm form(nullptr);
    try {
        ReadFormLayout(form, GetParam().json);
        FAIL() << "the layout was accepted";
    } catch (const EFormError &e) {
        EXPECT_EQ(e.Message, GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedLayout,
    testing::Values(
        BadLayout{"UnknownClass", layoutWith(R"("class": "TListBox", "name": "List1")"),
                  "Error reading List1.class: unknown class TListBox"},
        BadLayout{
            "UnknownProperty",
            layoutWith(R"("class": "TEdit", "name": "Edit1", "properties": {"Captoin": "a"})"),
            "Error reading Edit1.Captoin: property does not exist for TEdit"},
        BadLayout{"PropertyOfAnotherClass",
                  layoutWith(R"("class": "TLabel", "name": "Label1", "properties": {"Text": "a"})"),
                  "Error reading Label1.Text: property does not exist for TLabel"},
        BadLayout{"WrongType",
                  layoutWith(R"("class": "TEdit", "name": "Edit1", "properties": {"Left": "8"})"),
                  "Error reading Edit1.Left: expected a whole number"},
        BadLayout{"FractionalPosition",
                  layoutWith(R"("class": "TEdit", "name": "Edit1", "properties": {"Top": 8.5})"),
                  "Error reading Edit1.Top: expected a whole number"},
        BadLayout{"UnknownColour",
                  layoutWith(R"("class": "TLabel", "name": "Label1", "properties": {"Font":
                      {"Name": "MS Sans Serif", "Height": -16, "Style": [], "Color": "clPink"}})"),
                  "Error reading Label1.Font: unknown value 'clPink'"},
        BadLayout{"FontWithoutHeight",
                  layoutWith(R"("class": "TLabel", "name": "Label1", "properties": {"Font":
                      {"Name": "MS Sans Serif", "Style": [], "Color": "clBlue"}})"),
                  "Error reading Label1.Font: font without Height"},
        BadLayout{"DuplicateName", layoutWith(R"("class": "TEdit", "name": "Page1")"),
                  "Error reading Page1.name: a component's name must be given and unique"},
        BadLayout{"MissingName", layoutWith(R"("class": "TEdit")"),
                  "Error reading Page1.(child).name: missing"},
        BadLayout{"StrayKey", layoutWith(R"("class": "TEdit", "name": "Edit1", "colour": 1)"),
                  "Error reading Edit1.colour: not a part of a component's description"},
        BadLayout{"ChildrenOfALabel",
                  layoutWith(R"("class": "TLabel", "name": "Label1", "children": [])"),
                  "Error reading Label1.children: TLabel cannot hold other controls"},
        BadLayout{"WrongFormClass", R"({"class": "TForm2", "name": "Form2"})",
                  "Error reading Form2.class: the layout is for TForm2, not TForm"},
        BadLayout{"MissingActivePage",
                  R"({"class": "TForm", "name": "F", "children": [{"class": "TPageControl",
                      "name": "Pages", "properties": {"ActivePage": "Page7"}}]})",
                  "Error reading Pages.ActivePage: no page Page7 in Pages"},
        BadLayout{"NotJson", "{\"class\": ",
                  "Error reading TForm: parse error at line 1, column 11: syntax error while "
                  "parsing value - unexpected end of input; expected '[', '{', or a literal"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FormLoader, FindComponentAsNamesAMissingOrMistypedMember) {
    TForm form(nullptr);
    ReadFormLayout(form, layoutWith(R"("class": "TEdit", "name": "Edit1")"));
    EXPECT_NE(FindComponentAs<TEdit>(form, "Edit1"), nullptr);
    EXPECT_THROW(
        {
            try {
                FindComponentAs<TButton>(form, "Edit1");
            } catch (const EFormError &e) {
                EXPECT_EQ(e.Message, "Error reading Form9.Edit1: the layout is a TEdit, not the "
                                     "component the form declares");
                throw;
            }
        },
        EFormError);
    EXPECT_THROW(FindComponentAs<TButton>(form, "Button1"), EFormError);
}

TEST(FormLoader, MissingResourceIsAnError) {
    TForm form(nullptr);
    EXPECT_THROW(ReadFormResource(form, "NOSUCHFORM"), EFormError);
}

} // namespace
