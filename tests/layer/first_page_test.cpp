#include <string>
#include <vector>

#include "recorded_window.h"

// The first page's one command, on every build: which texts give which result, message or
// error box. The desktop suites add what only a window system shows (the box's place, its
// modality, the pixels of the sketch).

namespace {

class FirstPage : public RecordedWindow {
  protected:
    std::vector<recording::Box> calculate(const char *rx, const char *hx, const char *hr,
                                          const char *building) {
        type(form->Edit1, rx);
        type(form->Edit2, hx);
        type(form->Edit3, hr);
        type(form->Edit4, building);
        return click(form->Button1);
    }
};

TEST_F(FirstPage, StartsWithTheLayoutsTextsOnTheFirstPage) {
    std::vector<std::string> texts;
    for (TEdit *box : {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5, form->Edit6})
        texts.push_back(box->Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "0", "60", "0", "0", "0"}));
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet1);
    EXPECT_EQ(recording::PeerOf(form->Image1->Peer()).pictureSets, 0);
}

TEST_F(FirstPage, WorkedExampleShowsBothTextsAndTheSketch) {
    EXPECT_TRUE(calculate("10", "5", "60", "20").empty());
    EXPECT_EQ(form->Edit5->Text(), "21");
    EXPECT_EQ(form->Edit6->Text(), "1384.74");
    const display::List &picture = recording::PeerOf(form->Image1->Peer()).picture;
    ASSERT_EQ(picture.size(), 2u);
    const auto &ellipse = std::get<display::Box>(picture[0]);
    const auto &bar = std::get<display::Box>(picture[1]);
    EXPECT_EQ(ellipse.kind, display::Box::Ellipse);
    EXPECT_EQ((std::vector{ellipse.x1, ellipse.y1, ellipse.x2, ellipse.y2}),
              (std::vector{100, 250, 300, 350}));
    EXPECT_EQ(bar.kind, display::Box::Rectangle);
    EXPECT_EQ((std::vector{bar.x1, bar.y1, bar.x2, bar.y2}), (std::vector{200, 100, 210, 300}));
}

TEST_F(FirstPage, TheSameSketchAgainIsNotHandedToTheBackendAgain) {
    calculate("10", "5", "60", "20");
    calculate("12", "5", "60", "20");
    EXPECT_EQ(recording::PeerOf(form->Image1->Peer()).pictureSets, 1);
}

struct BoxRow {
    const char *name;
    const char *rx, *hx, *hr, *building;
    std::string text;
    TMsgDlgType type;
};

class FirstPageBoxes : public FirstPage, public testing::WithParamInterface<BoxRow> {};

TEST_P(FirstPageBoxes, ShowTheBoxAndChangeNothing) {
    const BoxRow &row = GetParam();
    calculate("10", "5", "60", "20");
    const std::vector<recording::Box> boxes = calculate(row.rx, row.hx, row.hr, row.building);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "避雷针计算");
    EXPECT_EQ(boxes[0].text, row.text);
    EXPECT_EQ(boxes[0].type, row.type);
    EXPECT_EQ(form->Edit5->Text(), "21");
    EXPECT_EQ(form->Edit6->Text(), "1384.74");
    EXPECT_EQ(recording::PeerOf(form->Image1->Peer()).pictureSets, 1);
}

constexpr TMsgDlgType kMessage = TMsgDlgType::mtCustom;
constexpr TMsgDlgType kError = TMsgDlgType::mtError;

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FirstPageBoxes,
    testing::Values(
        BoxRow{"StartupTexts", "0", "0", "60", "0", std::string(single_rod::kRequiredRadiusEmpty),
               kMessage},
        BoxRow{"SurfaceEmpty", "10", "", "", "20", std::string(single_rod::kSurfaceHeightEmpty),
               kMessage},
        BoxRow{"SphereZero", "10", "5", "0", "20", std::string(single_rod::kSphereRadiusEmpty),
               kMessage},
        BoxRow{"BuildingEmpty", "10", "5", "60", "", std::string(single_rod::kBuildingHeightEmpty),
               kMessage},
        BoxRow{"TooLarge", "30", "5", "60", "20", std::string(single_rod::kRadiusTooLarge),
               kMessage},
        // Whole numbers only, as typed: the first page reads no full-width digits.
        BoxRow{"FullWidthDigits", "１０", "5", "60", "20",
               "'１０' is not a valid integer value.", kError},
        BoxRow{"NotAnInteger", "10", "5", "abc", "20", "'abc' is not a valid integer value.",
               kError},
        BoxRow{"RightToLeftOverride", "10", "5", "\u202Eabc", "20",
               "'\u2068\u202Eabc\u2069' is not a valid integer value.", kError},
        BoxRow{"NoRealRoot", "1", "-5", "60", "20", std::string(single_rod::kNoRealRoot), kError},
        BoxRow{"Overflow", "1", "5", "60", "2147483647", std::string(single_rod::kOverflow),
               kError}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FirstPage, QuantitiesAreKeptBetweenClicks) {
    calculate("10", "5", "60", "20");
    calculate("10", "7", "xyz", "20");
    EXPECT_EQ(form->quantities.surfaceHeight, 7);
    EXPECT_EQ(form->quantities.sphereRadius, 60);
    EXPECT_EQ(form->quantities.reachRadius, 21);
}

TEST_F(FirstPage, AnyExceptionFromAHandlerIsShownNotSwallowed) {
    form->Button1->OnClick = [](TObject *) { throw std::runtime_error("disk on fire"); };
    const std::vector<recording::Box> boxes = click(form->Button1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "disk on fire.");
    EXPECT_EQ(boxes[0].type, kError);
}

} // namespace
