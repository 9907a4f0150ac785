// The drop-down list and the enabled state on the recording backend: what a layout gives
// them, and what reaches the program's handlers when the user picks an entry or presses a
// button.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/recording/recording_backend.h"
#include "tests/layer/choices_form.h"

namespace {

const std::string kRiverside = "1.5：位于河边、湖边、山坡下或山地中土壤电阻率较小处、地下水露头"
                               "处、土山顶部、山谷风口等处的建筑物，以及特别潮湿的建筑物";

class Choices : public testing::Test, protected ChoicesForm {
  protected:
    void SetUp() override { form->Show(); }
    static recording::Peer &peer(const TControl &control) {
        return recording::PeerOf(control.Peer());
    }
};

TEST_F(Choices, TheLayoutGivesTheEntriesBothFormsAndSelectsOneBeforeTheBoxIsShown) {
    recording::Reset();
    ChoicesForm read;
    read.form->Show();
    TComboBox *box = read.list;
    const std::vector<TComboItem> expected{
        {"1：一般情况", "1：一般情况"},
        {"1.5（河边、湖边等）", kRiverside},
        {"1.7（金属屋面砖木结构）", "1.7：金属屋面没有接地的砖木结构建筑物"},
        {"2（山顶或旷野孤立建筑物）", "2：位于山顶上或旷野的孤立建筑物"},
    };
    EXPECT_EQ(box->Items(), expected);
    EXPECT_EQ(peer(*box).items, expected);
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(box->Text(), "1：一般情况");
    EXPECT_EQ(box->TabOrder(), 0);

    // The stream gives ItemIndex before Items, as it orders the properties by name: the box
    // is made with both, the entry selected.
    std::vector<std::string> calls;
    const std::string name = peer(*box).kind + "#" + std::to_string(peer(*box).number) + " ";
    for (const std::string &call : recording::Calls())
        if (call.starts_with(name))
            calls.push_back(call.substr(name.size()));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].starts_with("Make ")) << calls[0];
    EXPECT_TRUE(calls[0].ends_with(" items=4 index=0")) << calls[0];
    EXPECT_TRUE(peer(*box).shown);
    EXPECT_TRUE(recording::Boxes().empty());
}

struct ChoiceRow {
    const char *name;
    bool boxEnabled;
    bool byUser; // the user picks the entry; else the program sets ItemIndex
    int index;
    int selected;                     // ItemIndex afterwards
    std::vector<std::string> changes; // the texts OnChange saw
};

class ChoiceMade : public Choices, public testing::WithParamInterface<ChoiceRow> {};

TEST_P(ChoiceMade, RunsOnChangeOnlyWhenTheUserSelectsAnotherEntry) {
    const ChoiceRow &row = GetParam();
    list->SetEnabled(row.boxEnabled);
    if (row.byUser)
        recording::Choose(list->Peer(), row.index);
    else
        list->SetItemIndex(row.index);
    EXPECT_EQ(list->ItemIndex(), row.selected);
    EXPECT_EQ(changes, row.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ChoiceMade,
    testing::Values(
        ChoiceRow{"TheUserPicksAnother", true, true, 3, 3, {"2（山顶或旷野孤立建筑物）"}},
        ChoiceRow{"TheUserPicksTheSelectedOne", true, true, 0, 0, {}},
        ChoiceRow{"TheUserCannotPickInADisabledBox", false, true, 3, 0, {}},
        ChoiceRow{"TheProgramSelects", true, false, 1, 1, {}},
        ChoiceRow{"TheProgramSelectsNone", true, false, -1, -1, {}},
        ChoiceRow{"TheProgramSelectsPastTheEnd", true, false, 4, -1, {}},
        ChoiceRow{"TheProgramSelectsInADisabledBox", false, false, 2, 2, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Choices, NewEntriesLeaveNoneSelected) {
    list->SetItems({{"a", "a"}});
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Text(), "");
    EXPECT_EQ(peer(*list).itemIndex, -1);
}

TEST_F(Choices, AnExceptionFromOnChangeIsShownInTheErrorBox) {
    list->OnChange = [](TObject *) { throw Exception("no such factor"); };
    recording::Choose(list->Peer(), 1);
    ASSERT_EQ(recording::Boxes().size(), 1u);
    EXPECT_EQ(recording::Boxes()[0].text, "no such factor.");
    EXPECT_EQ(recording::Boxes()[0].type, TMsgDlgType::mtError);
}

TEST_F(Choices, ADisabledButtonIsNotPressed) {
    auto *calculate = Control<TButton>("Calculate");
    auto *copyBook = Control<TButton>("CopyBook");
    int presses = 0;
    for (TButton *each : {calculate, copyBook})
        each->OnClick = [&](TObject *) { ++presses; };
    EXPECT_TRUE(calculate->Enabled());
    EXPECT_FALSE(copyBook->Enabled()) << "the layout disables it";
    EXPECT_FALSE(peer(*copyBook).enabled);

    recording::Click(copyBook->Peer());
    EXPECT_EQ(presses, 0);
    copyBook->SetEnabled(true);
    recording::Click(copyBook->Peer());
    EXPECT_EQ(presses, 1);
}

// As Windows gives no input to a disabled window's children: the controls on a disabled
// page are disabled with it, and enabled again each takes its own setting back.
TEST_F(Choices, WhatADisabledContainerHoldsIsDisabledWithIt) {
    auto *page = Control<TTabSheet>("Page1");
    auto *calculate = Control<TButton>("Calculate");
    auto *copyBook = Control<TButton>("CopyBook");
    page->SetEnabled(false);
    for (const TControl *control :
         std::initializer_list<const TControl *>{list, calculate, copyBook})
        EXPECT_FALSE(peer(*control).enabled) << control->Name;
    EXPECT_TRUE(calculate->Enabled()) << "its own setting stays";

    // A control made in the disabled page is made disabled.
    auto *late = new TButton(form.get(), *page);
    late->Show();
    EXPECT_FALSE(peer(*late).enabled);

    page->SetEnabled(true);
    for (const TControl *control : std::initializer_list<const TControl *>{list, calculate, late})
        EXPECT_TRUE(peer(*control).enabled) << control->Name;
    EXPECT_FALSE(peer(*copyBook).enabled) << "disabled by its own setting";
}

} // namespace
