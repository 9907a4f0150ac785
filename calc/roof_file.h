#pragma once

// The roof page's arrangement as a file a person can read and edit: the page's six boxes,
// exactly as typed, in UTF-8 JSON without a byte-order mark and with LF line ends:
//   {
//     "format": "lightning-rod-calculator/roof",
//     "version": 1,
//     "滚球半径 hr": "60",
//     …
//     "其他保护面": "面 14 12 8 18 12\n面 4 30 0 40 0 40 10 35 15 30 10"
//   }
// each box's text under its label (InputLabel), escaped as JSON escapes it. A file's content
// only ever becomes text in the boxes: the page reads the boxes as it reads typing.
// Reading refuses, naming the file: a file larger than kLargestArrangementFile, one that is
// not UTF-8, one that is not this program's (not JSON, no such format), one of a newer
// version, one without a box's text. Keys it does not know are passed over, so that a
// person's additions do no harm.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/fault.h"
#include "calc/roof.h"

namespace roof {

inline constexpr std::string_view kArrangementFormat = "lightning-rod-calculator/roof";
inline constexpr int kArrangementVersion = 1;
inline constexpr std::string_view kArrangementExtension = ".lrc.json";
inline constexpr std::size_t kLargestArrangementFile = 1024 * 1024;

using BoxTexts = std::array<std::string, kInputCount>; // in the order of Input

// A file that cannot be read or written (calc/fault.h): the message names it, and quotes its
// name as the fault's text; no box holds it.
using FileFault = calc::Fault;

// The file's bytes.
std::string ArrangementFile(const BoxTexts &texts);

// The boxes' texts from a file's bytes; fileName is what the message calls the file.
std::variant<BoxTexts, FileFault> ReadArrangement(std::string_view bytes,
                                                  std::string_view fileName);

// The message for a file the system would not let be read or written, in its own words:
// "无法打开“name”：reason", "无法保存“name”：reason". name may be a whole path: the message
// names the file by its last part.
FileFault CannotOpen(std::string_view name, std::string_view reason);
// What a file larger than kLargestArrangementFile gets, as ReadArrangement says it.
FileFault TooLargeToOpen(std::string_view name);
FileFault CannotSave(std::string_view name, std::string_view reason);

} // namespace roof
