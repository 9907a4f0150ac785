#pragma once

// How every page and book writes a length or an area: a fixed number of decimals, the
// user's decimal separator, and "—" for a quantity that does not apply.

#include <optional>
#include <string>
#include <string_view>

#include "sysutils/sysutils.h"

namespace measure {

// value in fixed notation with decimals decimals and '.', correctly rounded.
std::string Fixed(double value, int decimals);

// text with each '.' in settings' separator: a number, or a formula's constants ("0.1 × Td").
std::string Localised(std::string_view text, const TFormatSettings &settings);

// Metres with two decimals and settings' separator, or "—" for an empty quantity. A rounding
// error just below 0 reads 0.00, never a negative length.
std::string Length(std::optional<double> metres,
                   const TFormatSettings &settings = TFormatSettings{});

// Square metres, as Length writes them.
std::string Area(double squareMetres, const TFormatSettings &settings = TFormatSettings{});

} // namespace measure
