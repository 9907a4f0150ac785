// What the page and the calculation book say about a Result. Every number printed here is
// one the calculation kept (Result's quantities and Steps); nothing is worked out again.

#include "calc/strike_count.h"

#include "calc/measure_text.h"

#include <charconv>
#include <functional>
#include <utility>

namespace strike_count {

namespace {

// A value closer to a bound than this many decimals tell is printed at this many anyway;
// two different doubles near the bounds used here differ well before.
constexpr int kMostDecimals = 30;

// How many decimals give value (above 0) six significant digits.
int sixSignificant(double value) {
    // Seventeen decimals leave room for leading zeros of a small value; the text is used only to
    // find where the point and the first non-zero digit stand.
    const std::string text = measure::Fixed(value, 17);
    const auto point = static_cast<int>(text.find('.'));
    const auto first = static_cast<int>(text.find_first_not_of("0."));
    // With digits before the point, those count towards the six: 100 has its point at 3 and first
    // digit at 0, so 6 - 3 = 3 decimals, "100.000". Otherwise each zero after the point adds one:
    // 0.05 has them at 1 and 3, so 5 + 2 = 7 decimals, "0.0500000". A value of 0 has no first
    // digit to find, hence the precondition.
    return first < point ? 6 - (point - first) : 5 + (first - point);
}

// value with decimals; where that reads as bound, which value is not, with six significant
// digits, or more until it reads otherwise. A value printed beside a bound it was weighed
// against must not seem to fall on the other side.
std::string apart(double value, int decimals, double bound) {
    std::string text = measure::Fixed(value, decimals);
    // A value exactly on the bound keeps the plain form, since reading as the bound is then true.
    // The second test sends on only values that rounding has merged with the bound.
    if (value == bound || text != measure::Fixed(bound, decimals))
        return text;
    // The count starts from the bound's digits, not the value's. For 99.999 against 100 at 2
    // decimals both read "100.00"; the loop starts at 3 and stops at once with "99.999". If
    // nothing separates them, text keeps the form with kMostDecimals.
    for (decimals = sixSignificant(bound); decimals <= kMostDecimals; ++decimals) {
        text = measure::Fixed(value, decimals);
        if (text != measure::Fixed(bound, decimals))
            break;
    }
    return text;
}

// How the book writes each quantity, in the order of Quantity.
struct Written {
    // Views of string literals, so a Written may be copied and returned freely. An empty unit
    // means the quantity is a bare number.
    std::string_view symbol, unit;
};
// Indexed by the enumerator's value, so a change in the order of Quantity must be made here too;
// otherwise the book prints a wrong symbol and unit without any error.
constexpr std::array<Written, 12> kWritten{{{"L", "m"},
                                            {"W", "m"},
                                            {"H", "m"},
                                            {"Td", "d/a"},
                                            {"k", ""},
                                            {"Ng", "次/(km²·a)"},
                                            {"Ae", "km²"},
                                            {"N", "次/a"},
                                            {"D", "m"},
                                            {"Ll", "m"},
                                            {"Lt", "m"},
                                            {"A", "m²"}}};

// A quantity past the end of the table yields empty symbol and unit rather than a read outside the
// array. The unsigned cast lets the one comparison cover negative values as well.
Written writtenOf(Quantity quantity) {
    const auto index = static_cast<std::size_t>(quantity);
    return index < kWritten.size() ? kWritten[index] : Written{};
}

// value with its unit, where it has one.
std::string withUnit(Quantity quantity, double value, const TFormatSettings &settings) {
    // The unit is looked up apart from the number because FormatQuantity returns digits only;
    // skipping the space for an empty unit keeps k from ending in a blank.
    const std::string_view unit = writtenOf(quantity).unit;
    const std::string text = FormatQuantity(quantity, value, settings);
    return unit.empty() ? text : text + " " + std::string(unit);
}

// step.substituted with each "{i}" replaced by operand i as its quantity is printed, and the
// formula's own decimal constants ("0.1") in settings' separator.
std::string substitute(const Step &step, const TFormatSettings &settings) {
    const std::string_view pattern = step.substituted;
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Starting at operands.size() marks "no operand". from_chars leaves index alone when it
        // cannot read a number, so a brace without a closing partner, without digits or with too
        // large an index falls through and is copied as ordinary text.
        std::size_t index = step.operands.size();
        const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string_view::npos;
        if (close != std::string_view::npos)
            std::from_chars(pattern.data() + i + 1, pattern.data() + close, index);
        if (index < step.operands.size()) {
            const Operand &operand = step.operands[index];
            text += FormatQuantity(operand.quantity, operand.value, settings);
            // Jumps to the closing brace; the loop's own increment then moves past it.
            i = close;
        } else {
            // The pattern is copied byte by byte, which keeps signs such as "×" and "²" whole
            // because their UTF-8 bytes are appended in order and none of them equals an ASCII
            // point. Operands do not pass through here: FormatQuantity has already given them the
            // separator.
            text += measure::Localised(pattern.substr(i, 1), settings);
        }
    }
    return text;
}

// "Ng = 0.1 × Td = 0.1 × 76.00 = 7.60 次/(km²·a)".
std::string worked(const Result &r, Quantity quantity, const TFormatSettings &settings) {
    // A quantity without a step gives an empty string, not a half-filled formula. BookOf hands the
    // result to line without testing it, so the quantities it asks for should have steps.
    const Step *step = r.StepOf(quantity);
    if (!step)
        return {};
    // The unit stands only after the final value; the operands within the formula are printed
    // bare. The symbolic formula is localised too, so that its constants match those in the
    // substituted one.
    return std::string(writtenOf(quantity).symbol) + " = " +
           measure::Localised(step->formula, settings) + " = " + substitute(*step, settings) +
           " = " + withUnit(quantity, step->value, settings);
}

std::string_view classText(ProtectionClass kind) {
    switch (kind) {
    case ProtectionClass::Second:
        return "第二类";
    case ProtectionClass::Third:
        return "第三类";
    case ProtectionClass::Neither:
        break;
    }
    // Reached for Neither and for any value that is not an enumerator, so the function returns a
    // text in every case.
    return "按 N 不属第二、三类";
}

// The clause that places a building of this use in this class by its N.
std::string_view clauseOf(ProtectionClass kind, Use use) {
    // Any kind other than Second is answered with a clause of 3.0.4, so the function must not be
    // asked about Neither; classSentence calls it only in the Second and Third branches.
    const bool important = use == Use::ImportantOrCrowded;
    if (kind == ProtectionClass::Second)
        return important ? "第 3.0.3 条第 9 款" : "第 3.0.3 条第 10 款";
    return important ? "第 3.0.4 条第 2 款" : "第 3.0.4 条第 3 款";
}

// The comparison that gave the class, the use and the class, as one sentence of the book.
std::string classSentence(const Result &r, const TFormatSettings &settings) {
    // The bounds depend on the use, so they are fetched for the use stored in the Result; taking
    // another would print a comparison that does not match the class.
    const Thresholds at = ThresholdsOf(r.choices.use);
    // FormatN, not a plain rounding, keeps the sentence true: with a bound of 0.05, an N of
    // 0.05001 reads "0.0500100 > 0.05" and not "0.0500 > 0.05".
    const std::string n = "N = " + FormatN(r.N, settings);
    const std::string use = "，建筑物性质为" + TextOf(r.choices.use).whole;
    const auto bound = [&](double value) { return FloatToStr(value, settings); };
    // The class is taken from the Result, and each branch only writes out the comparison belonging
    // to it. An N equal to either bound belongs to the third class, hence "≤" on both sides there
    // and strict signs in the other two sentences.
    switch (r.kind) {
    case ProtectionClass::Second:
        return n + " > " + bound(at.second) + use + "，属第二类防雷建筑物（" +
               std::string(clauseOf(r.kind, r.choices.use)) + "）。";
    case ProtectionClass::Third:
        return bound(at.third) + " ≤ " + n + " ≤ " + bound(at.second) + use +
               "，属第三类防雷建筑物（" + std::string(clauseOf(r.kind, r.choices.use)) + "）。";
    case ProtectionClass::Neither:
        break;
    }
    // The sentence denies the class only as far as N decides it, and leaves the standard's other
    // conditions open.
    return n + " < " + bound(at.third) + use +
           "，按年预计雷击次数不属第二类、第三类防雷建筑物；是否因规范的其他条件而属防雷建筑物，"
           "另行判定。";
}

// The text after the factor in each form of a choice of k, in the order of Correction.
struct CorrectionWords {
    // brief goes in brackets after the factor, whole after a colon; TextOf builds both.
    std::string_view brief, whole;
};
// Indexed by the enumerator's value like kWritten, so entries must follow the order of Correction.
constexpr std::array<CorrectionWords, 4> kCorrectionWords{{
    {"一般情况", "一般情况"},
    {"河边、湖边等", "位于河边、湖边、山坡下或山地中土壤电阻率较小处、地下水露头处、土山顶部、"
                     "山谷风口等处的建筑物，以及特别潮湿的建筑物"},
    {"金属屋面砖木结构", "金属屋面没有接地的砖木结构建筑物"},
    {"山顶或旷野孤立建筑物", "位于山顶上或旷野的孤立建筑物"},
}};

} // namespace

ChoiceText TextOf(Correction k, const TFormatSettings &settings) {
    const auto index = static_cast<std::size_t>(k);
    // An index outside the table leaves the words empty; the factor is still printed.
    const CorrectionWords words =
        index < kCorrectionWords.size() ? kCorrectionWords[index] : CorrectionWords{};
    // The number comes from Factor, so the wording table holds no copy of it that could drift from
    // the one used elsewhere.
    const std::string factor = FloatToStr(Factor(k), settings);
    return {factor + "（" + std::string(words.brief) + "）",
            factor + "：" + std::string(words.whole)};
}

ChoiceText TextOf(Surroundings around) {
    switch (around) {
    case Surroundings::Some:
        return {"部分方向有周边建筑物", "部分方向有周边建筑物"};
    case Surroundings::AllLowerOrEqual:
        return {"四周都有等高或较低的建筑物", "四周都有等高或较低的建筑物"};
    case Surroundings::AllTaller:
        return {"四周都有较高的建筑物", "四周都有较高的建筑物"};
    case Surroundings::None:
        break;
    }
    // None and any value without a case of its own share this text, which claims no neighbours.
    return {"不计周边建筑物", "不计周边建筑物"};
}

ChoiceText TextOf(Use use) {
    if (use == Use::ImportantOrCrowded)
        return {"重要或人员密集的公共建筑物等",
                "部、省级办公建筑物和其他重要或人员密集的公共建筑物以及火灾危险场所"};
    return {"住宅、办公楼等一般性建筑物", "住宅、办公楼等一般性民用建筑物或一般性工业建筑物"};
}

// Returns the number without its unit; withUnit adds that. Lengths, days, Ng and the area A fall
// to the default of two decimals.
std::string FormatQuantity(Quantity quantity, double value, const TFormatSettings &settings) {
    switch (quantity) {
    case Quantity::k:
        // k is a chosen factor, not a measured result, so it is not padded to a fixed number of
        // decimals.
        return FloatToStr(value, settings);
    case Quantity::Ae:
        // In km² two decimals would lose most buildings: 2000 m² is 0.002 km² and would read
        // "0.00". Six decimals resolve 1 m².
        return measure::Localised(measure::Fixed(value, 6), settings);
    case Quantity::N:
        return FormatN(value, settings);
    default:
        return measure::Localised(measure::Fixed(value, 2), settings);
    }
}

std::string FormatN(double n, const TFormatSettings &settings) {
    constexpr int decimals = 4;
    // The bounds of every use in kUses are tried, because the function is not told the building's
    // use. The same N therefore reads alike wherever it is printed.
    for (const Use use : kUses) {
        const Thresholds at = ThresholdsOf(use);
        // Only a bound that N reads as at four decimals matters. For a bound of 0.05, 0.04999996
        // reads "0.0500"; at seven decimals it is still "0.0500000", so apart goes on to eight and
        // gives "0.04999996". An N exactly on the bound stays "0.0500".
        for (const double bound : {at.third, at.second})
            if (measure::Fixed(n, decimals) == measure::Fixed(bound, decimals))
                return measure::Localised(apart(n, decimals, bound), settings);
    }
    return measure::Localised(measure::Fixed(n, decimals), settings);
}

ResultTexts TextsOf(const Result &r, const TFormatSettings &settings) {
    // Empty where the class has no sphere radius; the last text is then a dash, not a number.
    const std::optional<double> hr = SphereRadius(r.kind);
    return {FormatQuantity(Quantity::Ng, r.Ng, settings),
            FormatQuantity(Quantity::Ae, r.Ae, settings), FormatN(r.N, settings),
            std::string(classText(r.kind)), hr ? FloatToStr(*hr, settings) : "—"};
}

std::string ResultNote(const Result &r) {
    // The same limit chooses the items of A.0.3 quoted below: 2 and 3 for lower buildings, 5 and 6
    // from kTallFrom up.
    const bool tall = r.inputs.H >= kTallFrom;
    // Parts are tested first because they exclude the neighbours: with parts present, whatever
    // r.choices.around holds is not reported.
    std::string counted;
    if (!r.inputs.parts.empty())
        counted = "按建筑物各部分计算（第 A.0.3 条第 7 款，不用 L、W、H），未计周边建筑物的影响";
    else if (r.choices.around == Surroundings::Some)
        counted = std::string("已计部分方向周边建筑物的影响（第 A.0.3 条第 ") +
                  (tall ? "5、6" : "2、3") + " 款）";
    else if (r.choices.around == Surroundings::AllLowerOrEqual)
        counted = std::string("四周都有等高或较低的建筑物（第 A.0.3 条第 ") + (tall ? "5" : "2") +
                  " 款）";
    else if (r.choices.around == Surroundings::AllTaller)
        counted = std::string("四周都有较高的建筑物（第 A.0.3 条第 ") + (tall ? "6" : "3") + " 款）";
    else
        counted = "按孤立建筑物计算，未计周边建筑物的影响";
    // Added to every variant, because the class given here rests on N alone while the listed
    // clauses classify a building whatever its N.
    return counted + "；类别按年预计雷击次数判定，符合第 3.0.2 条、第 3.0.3 条第 1～8 款或"
                     "第 3.0.4 条第 1、4 款的建筑物不论 N 多少按该条分类。";
}

// Uses the full function on a default Result, so the wording before any calculation cannot differ
// from the one after it.
std::string ResultNote() {
    return ResultNote(Result{});
}

namespace {

// A length of the plan as the book writes a coordinate: as typed, with settings' separator.
std::string coordinate(double value, const TFormatSettings &settings) {
    return FloatToStr(value, settings);
}

// "矩形 (0, 0)–(60, 40)" or "多边形 (0, 0) (40, 0) …".
std::string outlineText(const Part &part, const TFormatSettings &settings) {
    const auto point = [&](const Vertex &v) {
        return "(" + coordinate(v.x, settings) + ", " + coordinate(v.y, settings) + ")";
    };
    // Corners 0 and 2 are opposite when the outline runs round the rectangle, as in (0, 0) (60, 0)
    // (60, 40) (0, 40), so two points describe it. A part marked rectangle must have at least
    // three vertices here.
    if (part.rectangle)
        return "矩形 " + point(part.outline[0]) + "–" + point(part.outline[2]);
    std::string text = "多边形";
    for (const Vertex &v : part.outline)
        text += " " + point(v);
    return text;
}

// The clause of Appendix A's A.0.3 for a rule, below 100 m and from there.
std::string item(bool tall, int below, int from) {
    // Callers pass both item numbers and let the height pick; the same number twice, as in
    // item(false, 7, 7), means the clause does not depend on height.
    return "第 A.0.3 条第 " + std::to_string(tall ? from : below) + " 款";
}

// How the neighbours were taken, before the formula that takes them.
void neighbourLines(const Result &r, const TFormatSettings &settings,
                    const std::function<void(const std::string &)> &line) {
    // Height settles the range, the sphere and the clause numbers together, so all three come from
    // this one test and cannot disagree.
    const bool tall = r.inputs.H >= kTallFrom;
    const std::string range = tall ? "2H" : "2D";
    const std::string sphere = tall ? FloatToStr(r.inputs.H, settings) + " m（取建筑物高 H）"
                                    : FloatToStr(kTallFrom, settings) + " m";
    // The blank after "m" is added only for the low building; in the tall case a full-width
    // bracket already closes the phrase.
    const std::string condition =
        "周边建筑物不在本建筑物 hr = " + sphere + (tall ? "" : " ") + "的保护范围内";
    // The sentences end in a colon because the Ae formula comes next, so this must be called just
    // before that line. None writes nothing.
    switch (r.choices.around) {
    case Surroundings::Some:
        line("周边 " + range + " 范围内部分方向有其他建筑物：等高或较低的建筑物（" +
             item(tall, 2, 5) + "，" + condition + "），等效面积减去 (D/2) × 其平行边长 Ll；"
             "较高的建筑物（" + item(tall, 3, 6) + "），减去 D × 其平行边长 Lt：");
        return;
    case Surroundings::AllLowerOrEqual:
        line("周边 " + range + " 范围内四周都有等高或较低的建筑物（" + item(tall, 2, 5) + "，" +
             condition + "）：");
        return;
    case Surroundings::AllTaller:
        line("周边 " + range + " 范围内四周都有较高的建筑物（" + item(tall, 3, 6) + "）：");
        return;
    case Surroundings::None:
        break;
    }
}

} // namespace

book::Book BookOf(const Result &r, const TFormatSettings &settings) {
    const Inputs &in = r.inputs;
    const bool parts = !in.parts.empty();
    // A single rectangular part is worked like a plain building: the book then prints L, W and H
    // from the inputs and skips the part-by-part widths. This relies on in.L, in.W and in.H
    // holding that part's size.
    const bool rectangle = parts && in.parts.size() == 1 && in.parts[0].rectangle;
    book::Book out;
    // Wraps the book's line method so that the same callable can also be handed to neighbourLines.
    auto line = [&](std::string text) { out.line(std::move(text)); };

    out.title("年预计雷击次数计算书");
    out.heading("一、计算依据");
    line("《建筑物防雷设计规范》GB 50057-2010 附录 A（建筑物年预计雷击次数），"
         "防雷类别按第 3.0.3 条、第 3.0.4 条。");
    if (parts)
        line("按建筑物各部分计算等效面积（第 A.0.3 条第 7 款），未计周边建筑物的影响。");
    else if (r.choices.around == Surroundings::None)
        line("按孤立建筑物计算，未计周边建筑物的影响。");
    else
        line("计入周边建筑物的影响（第 A.0.3 条）。");

    out.heading("二、已知条件");
    const auto given = [&](Input input, Quantity quantity, double value) {
        line(std::string(InputLabel(input)) + " = " + withUnit(quantity, value, settings));
    };
    if (parts) {
        line(std::string(InputLabel(Input::Parts)) + "（高度自地面算起）：");
        for (std::size_t i = 0; i < in.parts.size(); ++i) {
            // Numbered from 1, and the number becomes part of the symbol (H1, H2); the calculation
            // section below refers to the same symbols.
            const std::string n = std::to_string(i + 1);
            line("部分 " + n + "（第 " + std::to_string(in.parts[i].line) + " 行）：H" + n +
                 " = " + withUnit(Quantity::H, in.parts[i].H, settings) + "，" +
                 outlineText(in.parts[i], settings));
        }
        if (rectangle)
            line("只有一个矩形部分：L = " + withUnit(Quantity::L, in.L, settings) +
                 "，W = " + withUnit(Quantity::W, in.W, settings) + "，H = " +
                 withUnit(Quantity::H, in.H, settings));
    } else {
        given(Input::Length, Quantity::L, in.L);
        given(Input::Width, Quantity::W, in.W);
        given(Input::Height, Quantity::H, in.H);
    }
    given(Input::ThunderstormDays, Quantity::Td, in.Td);
    line(std::string(kCorrectionLabel) + " = " + TextOf(r.choices.k, settings).whole);
    line(std::string(kUseLabel) + "：" + TextOf(r.choices.use).whole);
    if (parts)
        line(std::string(kSurroundingsLabel) + "：有建筑物各部分时不计");
    else
        line(std::string(kSurroundingsLabel) + "：" + TextOf(r.choices.around).whole);
    // The two lengths are listed only where the Ae formula subtracts them, which is the Some case;
    // in the other cases they would be given values that nothing uses.
    if (NeighboursApplied(r) && r.choices.around == Surroundings::Some) {
        line(std::string(InputLabel(Input::LowerLength)) + " Ll = " +
             withUnit(Quantity::Ll, in.lower, settings));
        line(std::string(InputLabel(Input::TallerLength)) + " Lt = " +
             withUnit(Quantity::Lt, in.taller, settings));
    }

    out.heading("三、计算过程");
    out.subheading("（1）雷击大地的年平均密度");
    line(worked(r, Quantity::Ng, settings));
    out.subheading("（2）建筑物的等效面积");
    const std::string tall = FloatToStr(kTallFrom, settings) + " m";
    if (parts && !rectangle) {
        line("各部分的高不同或平面不是矩形，沿建筑物周边逐点取各部分最大的扩大宽度 D（" +
             item(false, 7, 7) + "）：");
        // widths must run parallel to in.parts, since H1 and D1 are formed from the position
        // alone.
        for (std::size_t i = 0; i < r.widths.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            const std::string h = "H" + n, d = "D" + n;
            const std::string dText = FormatQuantity(Quantity::D, r.widths[i].D, settings);
            // For H1 = 60 the line reads √(60.00 × (200 − 60.00)) = 91.65 m. At 100 m the formula
            // gives √(100 × 100) = 100, equal to the H used from there on, so the two rules meet
            // without a jump.
            if (r.widths[i].H < kTallFrom)
                line(d + " = √(" + h + "(200 − " + h + ")) = √(" +
                     FormatQuantity(Quantity::H, r.widths[i].H, settings) + " × (200 − " +
                     FormatQuantity(Quantity::H, r.widths[i].H, settings) + ")) = " + dText +
                     " m");
            else
                line(h + " = " + measure::Localised(apart(r.widths[i].H, 2, kTallFrom), settings) +
                     " m ≥ " + tall + "，" + d + " 取 " + h + "：" + dText + " m");
        }
        line("各部分平面按各自的 D 向外扩大（凸角处为圆弧），各最大扩大宽度外端的连线所包围的"
             "面积（其中围合的空地计入）为");
        // The enclosed area is shown in m² before the Ae line below restates the result in km².
        line("A = " + withUnit(Quantity::A, r.enclosure.area, settings));
    } else {
        // Keeps the height on its own side of the limit: 99.999 m prints as "99.999 m < 100 m"
        // where two decimals would show 100.00.
        const std::string h = measure::Localised(apart(in.H, 2, kTallFrom), settings) + " m";
        line(in.H < kTallFrom ? "H = " + h + " < " + tall + "，每边扩大宽度取 √(H(200 − H))："
                              : "H = " + h + " ≥ " + tall + "，每边扩大宽度取 H：");
        if (NeighboursApplied(r)) {
            // From 100 m D is H itself: stated, there is nothing to work out.
            if (const Step *d = r.StepOf(Quantity::D); d && in.H >= kTallFrom)
                line("D = " + withUnit(Quantity::D, d->value, settings));
            else
                line(worked(r, Quantity::D, settings));
            neighbourLines(r, settings, line);
        }
    }
    // Common to both branches: which formula appears depends on the step the calculation stored,
    // not on a choice made here.
    line(worked(r, Quantity::Ae, settings));
    out.subheading("（3）年预计雷击次数");
    line(worked(r, Quantity::N, settings));

    out.heading("四、计算结果");
    line("年预计雷击次数 N = " + withUnit(Quantity::N, r.N, settings));
    line(classSentence(r, settings));
    // The dash in the other branch matches the one TextsOf puts on the page for a class without a
    // radius.
    if (const std::optional<double> hr = SphereRadius(r.kind))
        line("滚球半径 hr = " + FloatToStr(*hr, settings) + " m（表 5.2.12）");
    else
        line("滚球半径 hr：—（按 N 不属第二、三类）");
    line("说明：" + ResultNote(r));
    return out;
}

std::string CalculationBook(const Result &result, const TFormatSettings &settings) {
    return book::PlainText(BookOf(result, settings));
}

} // namespace strike_count
