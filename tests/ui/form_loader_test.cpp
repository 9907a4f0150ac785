/*
 * Checks that a faulty form layout is refused with an EFormError whose message names the component
 * and property at fault. Each JSON text is converted to a stream by an external script and then
 * read into a TForm, so a fault may be found in either step, and both reach the test as the same
 * exception type. The remaining tests look up components in a form that loaded correctly and ask
 * for a resource that does not exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/form_loader.h"

namespace {

// Binary mode keeps the stream's bytes unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a layout given as JSON the way the program gets it: written as a stream by the
// build's own step, then read. A fault that step finds is thrown as the reader would throw
// its own, with the step's message, which names the file "layout.json".
void readJsonLayout(TForm &form, const std::string &json) {
    // The process id keeps test processes running in parallel out of each other's files. Calls
    // within one process reuse the folder and overwrite what the last one left.
    const auto folder =
        std::filesystem::path(testing::TempDir()) / ("lrc-layout-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto source = folder / "layout.json", stream = folder / "layout.stream",
               errors = folder / "errors";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(source, std::ios::binary) << json;
    // Single quotes keep a path with spaces as one shell word, and the script's error output goes
    // to a file so that its message can be read back.
    const std::string command = std::string("'") + LRC_PYTHON + "' '" + LRC_FORM_TO_STREAM + "' '" +
                                source.string() + "' '" + stream.string() + "' 2>'" +
                                errors.string() + "'";
    if (std::system(command.c_str()) != 0) {
        std::string message = readFile(errors);
        // Only a leading path is removed, since it differs from run to run. That and the trimmed
        // newlines let the tests compare the whole message exactly.
        const std::string prefix = source.string() + ": ";
        if (message.starts_with(prefix))
            message.erase(0, prefix.size());
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        throw EFormError(message);
    }
    ReadFormLayout(form, readFile(stream));
}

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

// FAIL() returns from the test and does not throw, so the handler below cannot swallow it. An
// exception of another type is not caught here and fails the test too.
TEST_P(MalformedLayout, StopsNamingTheComponentAndProperty) {
    TForm form(nullptr);
    try {
        readJsonLayout(form, GetParam().json);
        FAIL() << "the layout was accepted";
    } catch (const EFormError &e) {
        EXPECT_EQ(e.Message, GetParam().message);
    }
}

// Rows that need a fault in the form or directly below it spell out the whole layout; the others
// use layoutWith(). DuplicateName works because that helper already has a tab sheet called Page1.
// In NotJson the text ends after 10 characters, so the parser expects a value at column 11.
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
                  "Error reading layout.json: Expecting value at line 1, column 11"},
        BadLayout{"PageOutsideAPageControl",
                  R"({"class": "TForm", "name": "F", "children": [{"class": "TTabSheet",
                      "name": "Page1"}]})",
                  "Error reading Page1.class: a TTabSheet belongs in a TPageControl"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FormLoader, FindComponentAsNamesAMissingOrMistypedMember) {
    TForm form(nullptr);
    readJsonLayout(form, layoutWith(R"("class": "TEdit", "name": "Edit1")"));
    EXPECT_NE(FindComponentAs<TEdit>(form, "Edit1"), nullptr);
    // EXPECT_THROW checks only the type, so the inner handler compares the message and then
    // rethrows for the outer check to see. The Form9 in the message comes from the layout, as the
    // form was constructed without a name.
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
    // Here the name is absent altogether, which must also throw and not return null.
    EXPECT_THROW(FindComponentAs<TButton>(form, "Button1"), EFormError);
}

// Goes through the lookup by resource name, without the JSON conversion the other tests use.
TEST(FormLoader, MissingResourceIsAnError) {
    TForm form(nullptr);
    EXPECT_THROW(ReadFormResource(form, "NOSUCHFORM"), EFormError);
}

} // namespace
