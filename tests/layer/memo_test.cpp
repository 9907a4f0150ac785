// The multi-line box on the recording backend: what a layout gives it, the lines the
// program reads whatever line breaks the system gives, and the read-only box.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/recording/recording_backend.h"
#include "tests/layer/notes_form.h"

namespace {

class Memo : public testing::Test, protected NotesForm {
  protected:
    void SetUp() override { form->Show(); }
    static recording::Peer &peer(const TControl &control) {
        return recording::PeerOf(control.Peer());
    }
    static std::string name(const TControl &control) {
        return peer(control).kind + "#" + std::to_string(peer(control).number);
    }
};

TEST_F(Memo, TheLayoutGivesTheLinesTheLabelAndTheTabOrder) {
    recording::Reset();
    NotesForm read;
    read.form->Show();
    EXPECT_EQ(read.conductors->Lines(), kRods);
    EXPECT_EQ(read.conductors->Text(), "针 0 0 15\n针 30 0 15\n针 30 20 15\n针 0 20 15");
    EXPECT_FALSE(read.conductors->ReadOnly());
    EXPECT_TRUE(read.book->ReadOnly());
    EXPECT_TRUE(peer(*read.book).readOnly);
    EXPECT_TRUE(read.book->Lines().empty());
    EXPECT_EQ(read.later->Lines(), kLater);
    // The second page's memo is made once its page is shown.
    recording::ChoosePage(read.Control("Pages")->Peer(), 1);

    const auto &calls = recording::Calls();
    const std::string named = name(*read.Control("ConductorsLabel")) + " SetFocusControl " +
                              name(*read.conductors);
    EXPECT_NE(std::find(calls.begin(), calls.end(), named), calls.end()) << named;

    // Tab reaches the memos as any box, in the layout's order.
    std::vector<recording::Peer *> expected{&peer(*read.Control("Pages"))};
    for (const char *box : {"Radius", "Conductors", "Calculate", "Book", "Later"})
        expected.push_back(&peer(*read.Control(box)));
    EXPECT_EQ(peer(*read.form).tabSequence, expected);
    EXPECT_TRUE(read.conductors->Peer().TakesTabFocus());
}

// What the window system gives as the box's text, and what the program reads.
struct LinesRow {
    const char *name;
    std::string typed;
    std::string text;
    std::vector<std::string> lines;
};

class MemoLines : public Memo, public testing::WithParamInterface<LinesRow> {};

TEST_P(MemoLines, ReadWithEveryLineBreakAsNewline) {
    recording::Type(conductors->Peer(), GetParam().typed);
    EXPECT_EQ(conductors->Text(), GetParam().text);
    EXPECT_EQ(conductors->Lines(), GetParam().lines);
    // What the program reads, it can give back unchanged.
    conductors->SetLines(conductors->Lines());
    EXPECT_EQ(conductors->Lines(), GetParam().lines);
}

using Lines = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Typed, MemoLines,
    testing::Values(LinesRow{"Newlines", "针 1 2 3\n线 0 0 5 5 9", "针 1 2 3\n线 0 0 5 5 9",
                             Lines{"针 1 2 3", "线 0 0 5 5 9"}},
                    LinesRow{"WindowsLineBreaks", "a\r\nb\r\nc", "a\nb\nc", Lines{"a", "b", "c"}},
                    LinesRow{"OldMacLineBreaks", "a\rb", "a\nb", Lines{"a", "b"}},
                    LinesRow{"MixedAndEmptyLines", "a\n\r\nb\r\rc", "a\n\nb\n\nc",
                             Lines{"a", "", "b", "", "c"}},
                    LinesRow{"BreakAtTheEnd", "a\tb\r\n", "a\tb\n", Lines{"a\tb"}},
                    LinesRow{"OnlyBreaks", "\r\n\r\n", "\n\n", Lines{"", ""}},
                    LinesRow{"Empty", "", "", Lines{}},
                    LinesRow{"ANulIsACharacter", std::string("a\0b\r\nc", 6),
                             std::string("a\0b\nc", 5), Lines{std::string("a\0b", 3), "c"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Memo, TheProgramGivesTheSystemNewlinesOnly) {
    conductors->SetText("a\r\nb\rc");
    EXPECT_EQ(peer(*conductors).caption, "a\nb\nc");
    conductors->SetLines({"x", "", "y"});
    EXPECT_EQ(peer(*conductors).caption, "x\n\ny");
    EXPECT_EQ(conductors->Caption(), "x\n\ny");
    conductors->SetLines({});
    EXPECT_EQ(conductors->Text(), "");
}

TEST_F(Memo, AReadOnlyOrDisabledBoxTakesNoTypingButTheProgramsText) {
    book->SetLines({"计算书", "hx = 10 m"});
    recording::Type(book->Peer(), "typed");
    EXPECT_EQ(book->Lines(), (Lines{"计算书", "hx = 10 m"}));

    book->SetReadOnly(false);
    EXPECT_FALSE(peer(*book).readOnly);
    recording::Type(book->Peer(), "typed\r\nagain");
    EXPECT_EQ(book->Lines(), (Lines{"typed", "again"}));

    conductors->SetEnabled(false);
    recording::Type(conductors->Peer(), "x");
    EXPECT_EQ(conductors->Lines(), kRods);
}

} // namespace
