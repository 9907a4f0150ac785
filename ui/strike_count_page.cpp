#include "ui/strike_count_page.h"

#include <algorithm>
#include <array>
#include <string>
#include <variant>

#include "platform/application.h"
#include "ui/book_print.h"
#include "ui/strike_count_plan.h"

namespace {

template <typename Choice, std::size_t N, typename Texts>
std::vector<TComboItem> itemsOf(const std::array<Choice, N> &choices, Texts textOf) {
    std::vector<TComboItem> items;
    for (Choice choice : choices) {
        strike_count::ChoiceText text = textOf(choice);
        items.push_back({std::move(text.brief), std::move(text.whole)});
    }
    return items;
}

// The choice a list shows, or the calculation's own where it shows none.
template <typename Choice, std::size_t N>
Choice chosen(const TComboBox &list, const std::array<Choice, N> &choices, Choice otherwise) {
    const int index = list.ItemIndex();
    return index >= 0 && static_cast<std::size_t>(index) < N ? choices[static_cast<std::size_t>(index)]
                                                              : otherwise;
}

} // namespace

StrikeCountPage::StrikeCountPage(TTabSheet &sheet)
    : CalculationPage(sheet,
                      {"StrikeCalculateButton", "StrikeCopyBookButton", "StrikePrintBookButton"}),
      LengthEdit(Control<TEdit>("StrikeLengthEdit")), WidthEdit(Control<TEdit>("StrikeWidthEdit")),
      HeightEdit(Control<TEdit>("StrikeHeightEdit")),
      ThunderDaysEdit(Control<TEdit>("StrikeThunderDaysEdit")),
      CorrectionCombo(Control<TComboBox>("StrikeCorrectionCombo")),
      UseCombo(Control<TComboBox>("StrikeUseCombo")),
      SurroundingsCombo(Control<TComboBox>("StrikeSurroundingsCombo")),
      LowerLengthEdit(Control<TEdit>("StrikeLowerLengthEdit")),
      TallerLengthEdit(Control<TEdit>("StrikeTallerLengthEdit")),
      PartsMemo(Control<TMemo>("StrikePartsMemo")), Plan(Control<TImage>("StrikePlan")),
      UseRadiusButton(Control<TButton>("StrikeUseRadiusButton")),
      GroundDensityEdit(Control<TEdit>("StrikeNgEdit")), AreaEdit(Control<TEdit>("StrikeAeEdit")),
      StrikesEdit(Control<TEdit>("StrikeNEdit")), ClassEdit(Control<TEdit>("StrikeClassEdit")),
      RadiusEdit(Control<TEdit>("StrikeRadiusEdit")),
      NoteLabel(Control<TLabel>("StrikeNoteLabel")) {
    // The lists' texts are the calculation's, so that the book names each choice as the list
    // does; the calculation's own starting choices are selected.
    const strike_count::Choices start;
    CorrectionCombo->SetItems(itemsOf(strike_count::kCorrections, [](strike_count::Correction k) {
        return strike_count::TextOf(k);
    }));
    UseCombo->SetItems(itemsOf(strike_count::kUses,
                               [](strike_count::Use use) { return strike_count::TextOf(use); }));
    SurroundingsCombo->SetItems(
        itemsOf(strike_count::kSurroundings,
                [](strike_count::Surroundings around) { return strike_count::TextOf(around); }));
    for (std::size_t i = 0; i < strike_count::kCorrections.size(); ++i)
        if (strike_count::kCorrections[i] == start.k)
            CorrectionCombo->SetItemIndex(static_cast<int>(i));
    for (std::size_t i = 0; i < strike_count::kUses.size(); ++i)
        if (strike_count::kUses[i] == start.use)
            UseCombo->SetItemIndex(static_cast<int>(i));
    for (std::size_t i = 0; i < strike_count::kSurroundings.size(); ++i)
        if (strike_count::kSurroundings[i] == start.around)
            SurroundingsCombo->SetItemIndex(static_cast<int>(i));
    NoteLabel->SetCaption(strike_count::ResultNote());
    Plan->SetAccessibleName(kStrikePlanName);
    enableNeighbours(false);

    SurroundingsCombo->OnChange = [this](TObject *sender) { SurroundingsChange(sender); };
    UseRadiusButton->OnClick = [this](TObject *sender) { UseRadiusClick(sender); };
}

std::array<TEdit *, strike_count::kNumberCount> StrikeCountPage::InputEdits() const {
    return {LengthEdit, WidthEdit, HeightEdit, ThunderDaysEdit, LowerLengthEdit, TallerLengthEdit};
}

void StrikeCountPage::SurroundingsChange(TObject *) {
    enableNeighbours(false);
}

void StrikeCountPage::enableNeighbours(bool parts) {
    const strike_count::Surroundings around =
        chosen(*SurroundingsCombo, strike_count::kSurroundings, strike_count::Choices{}.around);
    SurroundingsCombo->SetEnabled(!parts);
    const bool lengths = !parts && around == strike_count::Surroundings::Some;
    LowerLengthEdit->SetEnabled(lengths);
    TallerLengthEdit->SetEnabled(lengths);
}

std::string StrikeCountPage::bookText(const strike_count::Result &result) const {
    return strike_count::CalculationBook(result, FormatSettings);
}

TPrintDocument StrikeCountPage::printedBook(const strike_count::Result &result) const {
    return PrintedBook(strike_count::BookOf(result, FormatSettings));
}

void StrikeCountPage::UseRadiusClick(TObject *) {
    if (radius_ && OnSphereRadiusFound)
        OnSphereRadiusFound(*radius_);
}

std::variant<strike_count::Result, calc::Fault> StrikeCountPage::compute() {
    const strike_count::Choices start;
    const strike_count::Choices choices{
        chosen(*CorrectionCombo, strike_count::kCorrections, start.k),
        chosen(*UseCombo, strike_count::kUses, start.use),
        chosen(*SurroundingsCombo, strike_count::kSurroundings, start.around)};
    std::array<std::string, strike_count::kInputCount> texts;
    const std::array<std::string, strike_count::kNumberCount> numbers = TextsOf(InputEdits());
    std::copy(numbers.begin(), numbers.end(), texts.begin());
    texts[static_cast<std::size_t>(strike_count::Input::Parts)] = PartsMemo->Text();
    auto inputs = ParseTexts(texts, [&](const auto &views, const auto &settings) {
        return strike_count::ParseInputs(views, settings, choices.around);
    });
    if (auto *fault = std::get_if<calc::Fault>(&inputs))
        return std::move(*fault);
    return strike_count::Compute(std::get<strike_count::Inputs>(inputs), choices);
}

void StrikeCountPage::show(const strike_count::Result &result) {
    const strike_count::ResultTexts texts = strike_count::TextsOf(result, FormatSettings);
    GroundDensityEdit->SetText(texts.Ng);
    AreaEdit->SetText(texts.Ae);
    StrikesEdit->SetText(texts.N);
    ClassEdit->SetText(texts.kind);
    RadiusEdit->SetText(texts.hr);
    NoteLabel->SetCaption(strike_count::ResultNote(result));
    enableNeighbours(!result.inputs.parts.empty());
    DrawStrikePlan(Plan->Canvas(), Plan->Width(), Plan->Height(), result, FormatSettings);
    Plan->SetAccessibleName(StrikePlanDescription(result, FormatSettings));
    const std::optional<double> hr = strike_count::SphereRadius(result.kind);
    radius_ = hr ? std::optional<int>(static_cast<int>(*hr)) : std::nullopt;
    UseRadiusButton->SetEnabled(radius_.has_value());
}
