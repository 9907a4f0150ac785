// The layer owns every control's state and makes a control's peer only once the control
// is on screen, from that state, in one call: for a page's controls, when the page is first
// shown. On the test layout "TwoPages": the button "Outside" beside the page control
// "Pages", whose first page holds the box "First", and whose second holds the group
// "Group2" with a label naming the box "Edit2", a list, a memo, a disabled button and an
// image.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/combo_box.h"
#include "platform/form_loader.h"
#include "platform/memo.h"
#include "platform/recording/recording_backend.h"
#include "tests/layer/test_layouts.h"

namespace {

class Peers : public testing::Test {
  protected:
    void SetUp() override {
        recording::Reset();
        ReadTestLayout(form, "TwoPages");
    }

    template <typename T = TControl> T *control(const char *name) {
        return FindComponentAs<T>(form, name);
    }
    std::vector<TControl *> secondPage() {
        return {control("Group2"), control("Label2"), control("Edit2"), control("Combo2"),
                control("Memo2"),  control("Button2"), control("Image2")};
    }
    static recording::Peer &peer(const TControl &c) { return recording::PeerOf(c.Peer()); }
    static std::string name(const TControl &c) {
        return peer(c).kind + "#" + std::to_string(peer(c).number);
    }
    // The calls made to the control's peer since the last Reset, without its name.
    static std::vector<std::string> callsTo(const TControl &c) {
        const std::string prefix = name(c) + " ";
        std::vector<std::string> calls;
        for (const std::string &call : recording::Calls())
            if (call.starts_with(prefix))
                calls.push_back(call.substr(prefix.size()));
        return calls;
    }
    void showSecondPage() {
        recording::ChoosePage(control("Pages")->Peer(), 1);
    }

    // What the program reads back from the second page's controls.
    std::vector<std::string> readBack() {
        auto *edit = control<TEdit>("Edit2");
        auto *combo = control<TComboBox>("Combo2");
        auto *memo = control<TMemo>("Memo2");
        auto *button = control<TButton>("Button2");
        auto *label = control<TLabel>("Label2");
        const auto bounds = [](const TControl &c) {
            return std::to_string(c.Left()) + "," + std::to_string(c.Top()) + "," +
                   std::to_string(c.Width()) + "," + std::to_string(c.Height());
        };
        return {edit->Text(),
                bounds(*edit),
                std::to_string(combo->ItemIndex()) + " " + combo->Text(),
                memo->Text(),
                button->Caption() + (button->Enabled() ? " enabled" : " disabled"),
                label->Caption() + " names " + label->FocusControl()->Name,
                control("Group2")->Caption()};
    }

    TForm form{nullptr};
};

TEST_F(Peers, NoPeerIsMadeForAPageNeverShown) {
    EXPECT_FALSE(control("Pages")->HasPeer()) << "nothing before the form is shown";
    form.Show();
    for (const char *made : {"Outside", "Pages", "Page1", "First", "Page2"})
        EXPECT_TRUE(control(made)->HasPeer()) << made;
    for (TControl *unmade : secondPage()) {
        EXPECT_FALSE(unmade->HasPeer()) << unmade->Name;
        EXPECT_THROW(unmade->Peer(), std::logic_error) << unmade->Name;
    }
    // Both tabs are there, with their captions, though only the first page's controls are.
    EXPECT_EQ(peer(*control("Pages")).pageCaptions, (std::vector<std::string>{"一", "二"}));
    EXPECT_EQ(peer(form).tabSequence,
              (std::vector<recording::Peer *>{&peer(*control("Pages")), &peer(*control("First")),
                                              &peer(*control("Outside"))}));
}

TEST_F(Peers, APageChosenBeforeTheFormIsShownIsTheOnlyOneMade) {
    auto *pages = control<TPageControl>("Pages");
    pages->SetActivePage(control<TTabSheet>("Page2"));
    form.Show();
    EXPECT_EQ(peer(*pages).activePage, 1);
    EXPECT_FALSE(control("First")->HasPeer());
    for (TControl *made : secondPage())
        EXPECT_TRUE(made->HasPeer()) << made->Name;
}

TEST_F(Peers, APageReadsBackTheSameBeforeAndAfterItIsFirstShown) {
    const std::vector<std::string> expected{
        "25", "80,16,100,24", "1 乙", "a\nb", "计算 disabled", "高度 names Edit2", "组"};
    EXPECT_EQ(readBack(), expected) << "as read";
    form.Show();
    EXPECT_EQ(readBack(), expected) << "with the first page shown";
    showSecondPage();
    EXPECT_EQ(readBack(), expected) << "with its own page shown";
    EXPECT_EQ(control<TPageControl>("Pages")->ActivePage(), control("Page2"));

    // The peers were made as the layer has them.
    EXPECT_EQ(peer(*control("Edit2")).caption, "25");
    EXPECT_EQ(peer(*control("Combo2")).itemIndex, 1);
    EXPECT_EQ(peer(*control("Memo2")).caption, "a\nb");
    EXPECT_FALSE(peer(*control("Button2")).enabled);
    EXPECT_EQ(peer(*control("Label2")).caption, "高度");
}

// What the program sets while a page has never been shown is kept, read back at once, and
// is what the page's peers are made with: each in one call, nothing replayed after it.
TEST_F(Peers, WhatIsSetBeforeThePeerExistsIsWhatItIsMadeWith) {
    form.Show();
    auto *edit = control<TEdit>("Edit2");
    auto *combo = control<TComboBox>("Combo2");
    auto *image = control<TImage>("Image2");
    edit->SetText("30");
    edit->SetBounds(90, 16, 120, 24);
    combo->SetItemIndex(0);
    control<TMemo>("Memo2")->SetLines({"c"});
    control("Button2")->SetEnabled(true);
    control("Group2")->SetEnabled(false);
    control("Label2")->SetCaption("高度 h");
    image->Canvas().Rectangle(0, 0, 10, 10);
    EXPECT_EQ(edit->Text(), "30");
    EXPECT_EQ(combo->Text(), "甲");
    EXPECT_TRUE(control("Button2")->Enabled());

    recording::Reset();
    showSecondPage();
    for (TControl *made : secondPage()) {
        const std::vector<std::string> calls = callsTo(*made);
        ASSERT_FALSE(calls.empty()) << made->Name;
        EXPECT_TRUE(calls[0].starts_with("Make in ")) << made->Name << ": " << calls[0];
        // A label is linked to the box it names once both are made; nothing else follows.
        const std::vector<std::string> rest(calls.begin() + 1, calls.end());
        if (made->Name == "Label2")
            EXPECT_EQ(rest, std::vector<std::string>{"SetFocusControl " + name(*edit)});
        else
            EXPECT_TRUE(rest.empty()) << made->Name << " then " << rest.front();
    }
    const recording::Peer &box = peer(*edit);
    EXPECT_EQ(box.caption, "30");
    EXPECT_EQ(std::vector<int>({box.left, box.top, box.width, box.height}),
              std::vector<int>({90, 16, 120, 24}));
    EXPECT_FALSE(box.enabled) << "in the disabled group";
    EXPECT_EQ(peer(*combo).itemIndex, 0);
    EXPECT_EQ(peer(*control("Memo2")).caption, "c");
    EXPECT_FALSE(peer(*control("Button2")).enabled) << "in the disabled group";
    EXPECT_EQ(peer(*control("Label2")).caption, "高度 h");
    EXPECT_EQ(peer(*image).picture, image->Canvas().Picture());
    EXPECT_EQ(peer(*image).pictureSets, 1);
}

TEST_F(Peers, WhatTheUserChangesIsTheLayersAtOnce) {
    form.Show();
    showSecondPage();
    auto *combo = control<TComboBox>("Combo2");
    int changes = 0;
    combo->OnChange = [&](TObject *) { ++changes; };
    recording::Type(control("Edit2")->Peer(), "31");
    recording::Type(control("Memo2")->Peer(), "x\r\ny");
    recording::Choose(combo->Peer(), 0);
    EXPECT_EQ(control<TEdit>("Edit2")->Text(), "31");
    EXPECT_EQ(control<TMemo>("Memo2")->Text(), "x\ny");
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(changes, 1);
    recording::ChoosePage(control("Pages")->Peer(), 0);
    EXPECT_EQ(control<TPageControl>("Pages")->ActivePage(), control("Page1"));
    // The page's peers stay, and so does what the user gave them.
    EXPECT_EQ(peer(*control("Edit2")).caption, "31");
}

TEST_F(Peers, TabReachesAPagesControlsOnceItIsShown) {
    form.Show();
    showSecondPage();
    std::vector<recording::Peer *> expected{&peer(*control("Pages")), &peer(*control("First"))};
    for (const char *box : {"Edit2", "Combo2", "Memo2", "Button2"})
        expected.push_back(&peer(*control(box)));
    expected.push_back(&peer(*control("Outside")));
    EXPECT_EQ(peer(form).tabSequence, expected);
}

TEST_F(Peers, AControlAddedToAPageOnScreenIsMadeAtItsShow) {
    form.Show();
    auto *late = new TEdit(&form, *control<TWinControl>("Page1"));
    late->SetText("late");
    late->SetBounds(8, 40, 100, 24);
    EXPECT_FALSE(late->HasPeer());
    late->Show();
    ASSERT_TRUE(late->HasPeer());
    const std::vector<std::string> calls = callsTo(*late);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].ends_with(" text=late")) << calls[0];
}

} // namespace
