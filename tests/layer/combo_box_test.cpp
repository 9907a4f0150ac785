// The drop-down list and the enabled state on the recording backend: what a layout gives
// them, and what reaches the program's handlers when the user picks an entry or presses a
// button.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/combo_box.h"
#include "platform/form_loader.h"
#include "platform/recording/recording_backend.h"
#include "tests/layer/test_layouts.h"

namespace {

const std::string kRiverside = "1.5：位于河边、湖边、山坡下或山地中土壤电阻率较小处、地下水露头"
                               "处、土山顶部、山谷风口等处的建筑物，以及特别潮湿的建筑物";

// The layout's page: a drop-down list of four entries, the first selected, a button, and
// a button the layout disables.
class Choices : public testing::Test {
  protected:
    void SetUp() override {
        recording::Reset();
        form = std::make_unique<TForm>(nullptr);
        ReadTestLayout(*form, "Choices");
        box = FindComponentAs<TComboBox>(*form, "Correction");
        box->OnChange = [this](TObject *sender) {
            EXPECT_EQ(sender, box);
            changes.push_back(box->Text());
        };
    }

    TButton *button(const char *name) const { return FindComponentAs<TButton>(*form, name); }
    recording::Peer &peer(const TControl &control) const {
        return recording::PeerOf(control.Peer());
    }

    std::unique_ptr<TForm> form;
    TComboBox *box = nullptr;
    // The box's text each time OnChange ran.
    std::vector<std::string> changes;
};

TEST_F(Choices, TheLayoutGivesTheEntriesBothFormsAndSelectsOneBeforeTheBoxIsShown) {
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

    // The stream gives ItemIndex before Items, as it orders the properties by name.
    std::vector<std::string> calls;
    const std::string name = peer(*box).kind + "#" + std::to_string(peer(*box).number) + " ";
    for (const std::string &call : recording::Calls())
        if (call.starts_with(name))
            calls.push_back(call.substr(name.size()));
    const auto at = [&](const std::string &call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    EXPECT_LT(at("SetItems 4"), at("SetItemIndex 0"));
    EXPECT_LT(at("SetItemIndex 0"), at("Show"));
    EXPECT_LT(at("Show"), static_cast<std::ptrdiff_t>(calls.size()));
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
    box->SetEnabled(row.boxEnabled);
    if (row.byUser)
        recording::Choose(box->Peer(), row.index);
    else
        box->SetItemIndex(row.index);
    EXPECT_EQ(box->ItemIndex(), row.selected);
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
    box->SetItems({{"a", "a"}});
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "");
    EXPECT_EQ(peer(*box).itemIndex, -1);
}

TEST_F(Choices, AnExceptionFromOnChangeIsShownInTheErrorBox) {
    box->OnChange = [](TObject *) { throw Exception("no such factor"); };
    recording::Choose(box->Peer(), 1);
    ASSERT_EQ(recording::Boxes().size(), 1u);
    EXPECT_EQ(recording::Boxes()[0].text, "no such factor.");
    EXPECT_EQ(recording::Boxes()[0].type, TMsgDlgType::mtError);
}

TEST_F(Choices, ADisabledButtonIsNotPressed) {
    int presses = 0;
    for (TButton *each : {button("Calculate"), button("CopyBook")})
        each->OnClick = [&](TObject *) { ++presses; };
    EXPECT_TRUE(button("Calculate")->Enabled());
    EXPECT_FALSE(button("CopyBook")->Enabled()) << "the layout disables it";
    EXPECT_FALSE(peer(*button("CopyBook")).enabled);

    recording::Click(button("CopyBook")->Peer());
    EXPECT_EQ(presses, 0);
    button("CopyBook")->SetEnabled(true);
    recording::Click(button("CopyBook")->Peer());
    EXPECT_EQ(presses, 1);
}

// As Windows gives no input to a disabled window's children: the controls on a disabled
// page are disabled with it, and enabled again each takes its own setting back.
TEST_F(Choices, WhatADisabledContainerHoldsIsDisabledWithIt) {
    auto *page = FindComponentAs<TTabSheet>(*form, "Page1");
    page->SetEnabled(false);
    for (const TControl *control :
         std::initializer_list<const TControl *>{box, button("Calculate"), button("CopyBook")})
        EXPECT_FALSE(peer(*control).enabled) << control->Name;
    EXPECT_TRUE(button("Calculate")->Enabled()) << "its own setting stays";

    // A control made in the disabled page is made disabled.
    auto *late = new TButton(form.get(), *page);
    EXPECT_FALSE(peer(*late).enabled);

    page->SetEnabled(true);
    EXPECT_TRUE(peer(*box).enabled);
    EXPECT_TRUE(peer(*button("Calculate")).enabled);
    EXPECT_TRUE(peer(*late).enabled);
    EXPECT_FALSE(peer(*button("CopyBook")).enabled) << "disabled by its own setting";
}

} // namespace
