#include "ui/strike_count_page.h"

#include <array>
#include <string>
#include <variant>

#include "platform/application.h"
#include "platform/dialogs.h"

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
    : FormPage(sheet), LengthEdit(Control<TEdit>("StrikeLengthEdit")),
      WidthEdit(Control<TEdit>("StrikeWidthEdit")), HeightEdit(Control<TEdit>("StrikeHeightEdit")),
      ThunderDaysEdit(Control<TEdit>("StrikeThunderDaysEdit")),
      CorrectionCombo(Control<TComboBox>("StrikeCorrectionCombo")),
      UseCombo(Control<TComboBox>("StrikeUseCombo")),
      CalculateButton(Control<TButton>("StrikeCalculateButton")),
      CopyBookButton(Control<TButton>("StrikeCopyBookButton")),
      UseRadiusButton(Control<TButton>("StrikeUseRadiusButton")),
      GroundDensityEdit(Control<TEdit>("StrikeNgEdit")), AreaEdit(Control<TEdit>("StrikeAeEdit")),
      StrikesEdit(Control<TEdit>("StrikeNEdit")), ClassEdit(Control<TEdit>("StrikeClassEdit")),
      RadiusEdit(Control<TEdit>("StrikeRadiusEdit")), NoteLabel(Control<TLabel>("StrikeNoteLabel")) {
    // The lists' texts are the calculation's, so that the book names each choice as the list
    // does; the calculation's own starting choices are selected.
    const strike_count::Choices start;
    CorrectionCombo->SetItems(itemsOf(strike_count::kCorrections, [](strike_count::Correction k) {
        return strike_count::TextOf(k);
    }));
    UseCombo->SetItems(itemsOf(strike_count::kUses,
                               [](strike_count::Use use) { return strike_count::TextOf(use); }));
    for (std::size_t i = 0; i < strike_count::kCorrections.size(); ++i)
        if (strike_count::kCorrections[i] == start.k)
            CorrectionCombo->SetItemIndex(static_cast<int>(i));
    for (std::size_t i = 0; i < strike_count::kUses.size(); ++i)
        if (strike_count::kUses[i] == start.use)
            UseCombo->SetItemIndex(static_cast<int>(i));
    NoteLabel->SetCaption(std::string(strike_count::ResultNote()));

    CalculateButton->OnClick = [this](TObject *sender) { CalculateClick(sender); };
    CopyBookButton->OnClick = [this](TObject *sender) { CopyBookClick(sender); };
    UseRadiusButton->OnClick = [this](TObject *sender) { UseRadiusClick(sender); };
}

std::array<TEdit *, strike_count::kInputCount> StrikeCountPage::InputEdits() const {
    return {LengthEdit, WidthEdit, HeightEdit, ThunderDaysEdit};
}

void StrikeCountPage::CalculateClick(TObject *) {
    calculate();
}

void StrikeCountPage::CopyBookClick(TObject *) {
    if (const std::optional<strike_count::Result> result = calculate())
        CopyBook(*CopyBookButton, strike_count::CalculationBook(*result, FormatSettings));
}

void StrikeCountPage::UseRadiusClick(TObject *) {
    if (radius_ && ShareSphereRadius)
        ShareSphereRadius(*radius_);
}

std::optional<strike_count::Result> StrikeCountPage::calculate() {
    const auto inputs = ReadInputs(InputEdits(), [](const auto &texts, const auto &settings) {
        return strike_count::ParseInputs(texts, settings);
    });
    if (!inputs)
        return std::nullopt;
    const strike_count::Choices start;
    const strike_count::Choices choices{
        chosen(*CorrectionCombo, strike_count::kCorrections, start.k),
        chosen(*UseCombo, strike_count::kUses, start.use)};
    const strike_count::Result result =
        strike_count::Calculate(*inputs, choices);
    show(result);
    return result;
}

void StrikeCountPage::show(const strike_count::Result &result) {
    const strike_count::ResultTexts texts = strike_count::TextsOf(result, FormatSettings);
    GroundDensityEdit->SetText(texts.Ng);
    AreaEdit->SetText(texts.Ae);
    StrikesEdit->SetText(texts.N);
    ClassEdit->SetText(texts.kind);
    RadiusEdit->SetText(texts.hr);
    ShowResultIsNew(*CopyBookButton);
    const std::optional<double> hr = strike_count::SphereRadius(result.kind);
    radius_ = hr ? std::optional<int>(static_cast<int>(*hr)) : std::nullopt;
    UseRadiusButton->SetEnabled(radius_.has_value());
}
