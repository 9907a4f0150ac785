// A control class built as the README's "Adding a control class" says, so that a recipe
// that no longer makes a working class fails here. It is built for the recording backend
// alone: the recipe's other backends each take the same step in their own files, which a
// test of the layer cannot build. Each part stands where the recipe puts the real class's:
//   step 1, the class (platform/<name>.h, .cpp): TRadioGroup, keeping its whole state and
//     making its peer from it, the peer's handler reporting what the user chooses;
//   step 2, its ControlClass and the properties a layout sets (in the same .cpp, declared
//     in platform/form_classes.h): kRadioGroupClass, ItemIndex waiting for Items;
//   step 3, its line in RegisterStandardControls (platform/form_classes.cpp): the
//     RegisterControlClass call in the fixture;
//   step 4, its peer, state and factory (platform/backend.h) and the recording backend's
//     peer, with a helper that does what a user does (platform/recording/): RadioGroupPeer,
//     RadioGroupState, NewRadioGroupPeer, RecordedRadioGroup and choose;
//   step 5, its layout in the tests' layouts (tests/layer/test_layouts.json): "OwnClass",
//     the group on the page not shown at first.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/events.h"
#include "platform/form_classes.h"
#include "platform/recording/recording_backend.h"
#include "tests/layer/test_layouts.h"

namespace {

// --- Step 4: the peer's contract ---
struct RadioGroupState : backend::CaptionedState {
    std::vector<std::string> items;
    int itemIndex = -1;
    // The user chose the button at index.
    std::function<void(int index)> onChosen;
};

class RadioGroupPeer : public backend::ControlPeer {
  public:
    virtual void SetItems(const std::vector<std::string> &items) = 0;
    // The program's choice: onChosen is not called.
    virtual void SetItemIndex(int index) = 0;
};

// --- Step 4: the recording backend's peer, its factory and the user's helper ---
class RecordedRadioGroup final : public recording::RecordingPeer<RadioGroupPeer> {
  public:
    RecordedRadioGroup(backend::ControlPeer &parentPeer, const RadioGroupState &s)
        : RecordingPeer("RadioGroup", parentPeer, s), buttons(s.items), onChosen(s.onChosen) {
        focusable_ = true;
        caption = s.caption;
        itemIndex = s.itemIndex;
        made(recording::Described(s) + " caption=" + s.caption +
             " items=" + std::to_string(s.items.size()) + " index=" + std::to_string(s.itemIndex));
    }
    void SetItems(const std::vector<std::string> &items) override {
        buttons = items;
        itemIndex = -1;
        recording::Record(*this, "SetItems", std::to_string(items.size()));
    }
    void SetItemIndex(int index) override {
        itemIndex = index;
        recording::Record(*this, "SetItemIndex", std::to_string(index));
    }

    std::vector<std::string> buttons;
    std::function<void(int)> onChosen;
};

std::unique_ptr<RadioGroupPeer> NewRadioGroupPeer(backend::ControlPeer &parent,
                                                  const RadioGroupState &state) {
    return std::make_unique<RecordedRadioGroup>(parent, state);
}

// Clicks the button at index as a user does: a disabled group takes no click, and choosing
// the button already chosen changes nothing.
void choose(backend::ControlPeer &group, int index) {
    auto &peer = dynamic_cast<RecordedRadioGroup &>(group);
    const bool offered = index >= 0 && static_cast<std::size_t>(index) < peer.buttons.size();
    if (!peer.enabled || !offered)
        return;
    recording::Record(peer, "Choose", std::to_string(index));
    if (index == peer.itemIndex)
        return;
    peer.itemIndex = index;
    peer.onChosen(index);
}

// --- Step 1: the class ---
class TRadioGroup : public TWinControl {
  public:
    TRadioGroup(TComponent *owner, TWinControl &parent) : TWinControl(owner, &parent) {}
    std::string ClassName() const override { return "TRadioGroup"; }

    const std::vector<std::string> &Items() const { return items_; }
    void SetItems(std::vector<std::string> items) {
        items_ = std::move(items);
        itemIndex_ = -1;
        if (auto *peer = PeerIf<RadioGroupPeer>())
            peer->SetItems(items_);
    }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index) {
        itemIndex_ = index >= 0 && static_cast<std::size_t>(index) < items_.size() ? index : -1;
        if (auto *peer = PeerIf<RadioGroupPeer>())
            peer->SetItemIndex(itemIndex_);
    }

    // The user's choice, through the event dispatch.
    TNotifyEvent OnClick;

  protected:
    std::unique_ptr<backend::ControlPeer> MakePeer(backend::ControlPeer &parent) override {
        auto state = StateOf<RadioGroupState>();
        state.caption = Caption();
        state.items = items_;
        state.itemIndex = itemIndex_;
        state.onChosen = [this](int index) {
            if (index < 0 || static_cast<std::size_t>(index) >= items_.size() ||
                index == itemIndex_)
                return;
            itemIndex_ = index;
            if (OnClick)
                DispatchEvent([this] { OnClick(this); });
        };
        return NewRadioGroupPeer(parent, state);
    }

  private:
    std::vector<std::string> items_;
    int itemIndex_ = -1;
};

// --- Step 2: the class as a layout names it ---
std::vector<std::string> layoutButtons(const FormValue &value) {
    if (value.kind != FormValue::Kind::List)
        throw LayoutValueError{"expected a list of texts"};
    std::vector<std::string> items;
    for (const FormValue &item : value.items)
        items.push_back(LayoutText(item));
    return items;
}

constexpr LayoutProperty kRadioGroupProperties[] = {
    {"Items", SetProperty<&TRadioGroup::SetItems, layoutButtons>},
    {"ItemIndex",
     [](TComponent &c, const FormValue &v, LayoutReading &r) {
         auto &group = static_cast<TRadioGroup &>(c);
         // ItemIndex comes before Items in the stream: the index waits for the buttons.
         r.afterProperties.push_back([&group, index = LayoutInteger(v)] {
             const auto count = static_cast<int>(group.Items().size());
             if (index < -1 || index >= count)
                 throw EFormError("Error reading " + group.Name + ".ItemIndex: no button " +
                                  std::to_string(index) + " in a group of " +
                                  std::to_string(count));
             group.SetItemIndex(index);
         });
     }},
};

const ControlClass kRadioGroupClass("TRadioGroup", &kWinControlClass, kRadioGroupProperties,
                                    MakeControl<TRadioGroup>);

// --- The class in use ---

class ControlRecipe : public testing::Test {
  protected:
    void SetUp() override {
        // Step 3.
        RegisterStandardControls();
        RegisterControlClass(kRadioGroupClass);
        recording::Reset();
        ReadTestLayout(form, "OwnClass");
        group = FindComponentAs<TRadioGroup>(form, "Roofing");
        group->OnClick = [this](TObject *sender) { clicks.push_back(sender == group); };
    }
    void showItsPage() {
        recording::ChoosePage(FindComponentAs<TPageControl>(form, "Pages")->Peer(), 1);
    }
    std::vector<std::string> readBack() const {
        return {group->Caption(),
                std::to_string(group->Left()) + "," + std::to_string(group->Top()) + "," +
                    std::to_string(group->Width()) + "," + std::to_string(group->Height()),
                std::to_string(group->ItemIndex()) + " of " + std::to_string(group->Items().size()),
                group->Items().back()};
    }
    std::vector<std::string> callsToTheGroup() const {
        std::vector<std::string> calls;
        for (const std::string &call : recording::Calls())
            if (call.starts_with("RadioGroup#"))
                calls.push_back(call.substr(call.find(' ') + 1));
        return calls;
    }

    TForm form{nullptr};
    TRadioGroup *group = nullptr;
    std::vector<bool> clicks; // each OnClick, whether its sender was the group
};

TEST_F(ControlRecipe, ReadsBackTheSameBeforeAndAfterItsPageIsFirstShown) {
    const std::vector<std::string> expected{"屋面", "8,8,200,120", "1 of 3", "混凝土"};
    EXPECT_EQ(readBack(), expected) << "as read";
    form.Show();
    EXPECT_FALSE(group->HasPeer()) << "its page has not been shown";
    EXPECT_EQ(readBack(), expected) << "with another page shown";
    showItsPage();
    EXPECT_EQ(readBack(), expected) << "on screen";
}

TEST_F(ControlRecipe, ThePeerIsMadeWithAllOfItsStateAtOnce) {
    form.Show();
    group->SetItemIndex(2);
    group->SetEnabled(false);
    EXPECT_EQ(group->ItemIndex(), 2) << "kept before the peer exists";
    showItsPage();
    const std::vector<std::string> calls = callsToTheGroup();
    ASSERT_EQ(calls.size(), 1u) << "made, then nothing replayed";
    EXPECT_TRUE(calls[0].starts_with("Make in TabSheet#")) << calls[0];
    EXPECT_TRUE(calls[0].ends_with(" 8,8,200,120 font=" + group->Font().Name + "," +
                                   std::to_string(group->Font().Height) +
                                   " disabled caption=屋面 items=3 index=2"))
        << calls[0];
    const auto &peer = dynamic_cast<RecordedRadioGroup &>(group->Peer());
    EXPECT_EQ(peer.buttons, (std::vector<std::string>{"瓦", "金属板", "混凝土"}));
    EXPECT_FALSE(peer.enabled);

    // From then on a setter reaches the peer.
    group->SetItemIndex(0);
    EXPECT_EQ(peer.itemIndex, 0);
    EXPECT_EQ(callsToTheGroup().back(), "SetItemIndex 0");
}

TEST_F(ControlRecipe, WhatTheUserChoosesIsTheLayersAtOnce) {
    form.Show();
    showItsPage();
    choose(group->Peer(), 0);
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(clicks, std::vector<bool>{true});
    choose(group->Peer(), 0);
    EXPECT_EQ(clicks.size(), 1u) << "the button already chosen changes nothing";
    group->SetEnabled(false);
    choose(group->Peer(), 2);
    EXPECT_EQ(group->ItemIndex(), 0) << "a disabled group takes no click";
}

TEST_F(ControlRecipe, ALayoutsIndexOutsideTheItemsIsRefusedByName) {
    TForm other(nullptr);
    try {
        ReadTestLayout(other, "OwnClassIndexOutsideItems");
        FAIL() << "the layout was accepted";
    } catch (const EFormError &e) {
        EXPECT_EQ(e.Message, "Error reading Roofing.ItemIndex: no button 1 in a group of 1");
    }
}

} // namespace
